/*
 * Keeps one unowned host pointer and answers with a do-nothing default host while it is null.
 */
#include "compose/ui/composehost.h"

namespace {
CComposeHost* g_host = nullptr;
}

CComposeHost& GetComposeHost()
{
    static CComposeHost none;
    return g_host ? *g_host : none;
}

CComposeHost* SetComposeHost(CComposeHost* host)
{
    CComposeHost* previous = g_host;
    g_host = host;
    return previous;
}
