/*
 * Shows notes whose flag is clear; the flags live in the caller's array, which must outlast its
 * registration.
 */
#include "shell/cluecards.h"

#include "platform/strings.h"
#include "platform/windowservices.h"

namespace {

std::span<qint32>& clueCardFlags()
{
    static std::span<qint32> flags;
    return flags;
}

} // namespace

void SetClueCardFlags(std::span<qint32> flags) { clueCardFlags() = flags; }
std::span<qint32> GetClueCardFlags() { return clueCardFlags(); }
void ShowClueCard(unsigned id)
{
    if (id < kFirstClueCard || id > kLastClueCard)
        return;
    const std::span<qint32> flags = clueCardFlags();
    const size_t index = id - kFirstClueCard;
    if (index >= flags.size() || flags[index] != 0)
        return;
    // A false result leaves the flag clear, so the note can come up later.
    if (GetWindowServices().ShowClueCardWindow(LoadString(id)))
        flags[index] = 1;
}
