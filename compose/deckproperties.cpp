/*
 * Copies the per-side settings of a deck into a plain struct and writes such a struct back to the
 * deck and the application settings. The struct is a snapshot, so edits to it change nothing until
 * it is applied. Applying runs one loop per kind of setting, so that both sides' key sets and
 * paths are in place before the main keyboard is refreshed once.
 */
#include "compose/deckproperties.h"

#include "cards/vokdoc.h"
#include "keyboard/keyboardtarget.h"
#include "keyboard/keystorage.h"
#include "platform/windowservices.h"
#include "shell/appsettings.h"
#include "shell/fonts.h"
#include "shell/keyboards.h"

DeckProperties ReadDeckProperties(CVokDoc& deck)
{
    DeckProperties p;
    for (int side = 0; side < 2; ++side) {
        p.wordWrap[side] = deck.GetWordWrap(side);
        // A side without a key set leaves its path empty, which ApplyDeckProperties takes as "keep
        // what the deck has".
        if (CKeyStorage* keys = deck.GetKeyboard(side))
            p.keyPath[side] = keys->GetPathName();
        p.prompt[side] = deck.GetPrompt(side);
        p.layoutId[side] = deck.GetLayoutId(side);
        p.format[side] = deck.GetCharFormat(side);
    }
    return p;
}

void ApplyDeckProperties(CVokDoc& deck, const DeckProperties& p, CAppSettings& settings)
{
    for (int side = 0; side < 2; ++side)
        deck.SetWordWrap(side, p.wordWrap[side]);
    for (int side = 0; side < 2; ++side) {
        // The side's own set stays when its path is unchanged (an inline set of
        // the deck that was never saved has none); any other path comes from the
        // key-set cache.
        CKeyStorage* current = deck.GetKeyboard(side);
        if (p.keyPath[side].isEmpty() || (current && current->GetPathName() == p.keyPath[side]))
            continue;
        deck.SetKeyboard(side, GetKeyboard(p.keyPath[side], false));
    }
    settings.m_strKeyFilename1 = p.keyPath[0];
    settings.m_strKeyFilename2 = p.keyPath[1];
    if (CKeyboard* keyboard = GetWindowServices().MainKeyboard())
        keyboard->Refresh();
    for (int side = 0; side < 2; ++side)
        deck.SetPrompt(side, p.prompt[side]);
    // An empty id leaves the settings' layout alone, while the loop below gives it to the deck all
    // the same.
    if (!p.layoutId[0].isEmpty())
        settings.m_strKeyboardLeft = p.layoutId[0];
    if (!p.layoutId[1].isEmpty())
        settings.m_strKeyboardRight = p.layoutId[1];
    for (int side = 0; side < 2; ++side)
        deck.SetLayoutId(side, p.layoutId[side]);
    deck.SetModifiedFlag(true);
    settings.m_cfStdLeft = p.format[0];
    settings.m_cfStdRight = p.format[1];
    for (int side = 0; side < 2; ++side) {
        // Font and character format come from the same value, so the two agree.
        deck.SetSideFont(side, CharFormatToLogFont(p.format[side]));
        deck.SetSideCharFormat(side, p.format[side]);
    }
}
