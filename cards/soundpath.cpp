/*
 * Picks the path a card uses from its stored sound path, by the record's version and, for version
 * 24 decks, the folder the deck was saved in.
 */
#include "cards/soundpath.h"

#include "cards/versionarchive.h"
#include "shell/paths.h"

QString ReadSoundPath(const QString& stored, int version, const CardOwner* owner)
{
    if (stored.isEmpty() || stored.endsWith(u'\\') || stored.endsWith(u'/'))
        return QString();
    if (version < 16)
        return MakeWorkPath(stored);
    if (version >= 24 && owner) {
        const QString saved = owner->GetSavedPath();
        if (!saved.isEmpty())
            return RelocatePath(owner->GetCurrentPath(), saved, stored);
    }
    return stored;
}
