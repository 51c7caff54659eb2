/*
 * Holds the installed host as one plain pointer, null until SetDeckHost runs.
 */
#include "cards/boxlinks.h"

namespace {
CDeckHost* g_host = nullptr;
}

CDeckHost* GetDeckHost() { return g_host; }
void SetDeckHost(CDeckHost* host) { g_host = host; }
