/*
 * Holds the program-wide services pointer; while it is null, callers get a shared default object
 * and so need no null check.
 */
#include "platform/windowservices.h"

namespace {
CWindowServices*& installed()
{
    static CWindowServices* services = nullptr;
    return services;
}
} // namespace

CWindowServices& GetWindowServices()
{
    static CWindowServices none;
    return installed() ? *installed() : none;
}

CWindowServices* SetWindowServices(CWindowServices* services)
{
    CWindowServices* previous = installed();
    installed() = services;
    return previous;
}
