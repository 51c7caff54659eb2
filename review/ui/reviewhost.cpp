/*
 * Hands out the installed review host, or a default object while none is set.
 */
#include "review/ui/reviewhost.h"

namespace {
CReviewHost g_none;
CReviewHost* g_host = nullptr;
} // namespace

CReviewHost& GetReviewHost()
{
    return g_host ? *g_host : g_none;
}

CReviewHost* SetReviewHost(CReviewHost* host)
{
    CReviewHost* previous = g_host;
    g_host = host;
    return previous;
}
