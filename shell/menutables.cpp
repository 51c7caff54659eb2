/*
 * Holds the main menu bar, the accelerator keys and the menu icons as constant tables and hands
 * out views of them. Command ids alone tie the tables together: a menu row, an accelerator and an
 * icon record belong to the same command when their numbers match. The spans point at static
 * arrays, so they stay valid for the whole run and callers own nothing. MenuIconIndex searches the
 * icon records and settles what a ticked item shows.
 */
#include "shell/menutables.h"

#include <iterator>

namespace {

// Null text and id 0 mark a separator; no accelerator or icon record has id 0, so a search by id
// matches none of them.
constexpr MenuRow kSep{nullptr, nullptr, 0};

// The ampersand stands before the letter that picks an item from the keyboard. The shortcut text
// is data of its own: nothing here derives it from kAccelerators, so changing a key means editing
// both tables.
constexpr MenuRow kFile[] = {
    {"&New deck", "Ctrl+N", 57600},
    {"&Open...", "Ctrl+O", 57601},
    {"&Save", "Ctrl+S", 57603},
    {"Save &as...", nullptr, 57604},
    {"Decks are opened as &lists", nullptr, 32949},
    kSep,
    {"&Close", nullptr, 57602},
    kSep,
    {"Ne&w project...", nullptr, 32776},
    {"Open &project...", "Ctrl+Q", 32779},
    {"Close pr&oject", nullptr, 32782},
    {"Sa&ve all", nullptr, 32799},
    kSep,
    {"&Import...", nullptr, 32785},
    {"&Export...", nullptr, 32786},
    {"I&mport/export options...", nullptr, 32787},
    kSep,
    {"Prin&t...", "Ctrl+P", 57607},
    {"P&rint preview", nullptr, 57609},
    {"Printer set&up...", nullptr, 57606},
    kSep,
    {"E&xit", nullptr, 57665},
    kSep,
    {"Previous file", nullptr, 57616},
    kSep,
    {"Previous project", nullptr, 32963},
};

// The marked letters U, R, C, Y, P, E, F, A, I, L, B and J occur once each in this popup; a new
// item needs another letter to stay reachable with a single key.
constexpr MenuRow kEdit[] = {
    {"&Undo", "Ctrl+Z", 57643},
    {"&Redo", "Ctrl+Y", 57644},
    kSep,
    {"&Cut", "Ctrl+X", 57635},
    {"Cop&y", "Ctrl+C", 57634},
    {"&Paste", "Ctrl+V", 57637},
    {"Past&e special...", nullptr, 57639},
    kSep,
    {"&Font...", nullptr, 57696},
    kSep,
    {"Select &all", "Ctrl+E", 57642},
    kSep,
    {"&Insert object...", nullptr, 57856},
    {"&Links...", nullptr, 57857},
    kSep,
    {"O&bject properties...", nullptr, 57860},
    {"Ob&ject...", nullptr, 57872},
};

constexpr MenuRow kView[] = {
    {"&Standard toolbar", nullptr, 59392},
    {"S&tatus bar", nullptr, 59393},
    {"&Project bar", nullptr, 32909},
    {"&Background image", nullptr, 32910},
    kSep,
    {"&Formatting toolbar", nullptr, 33103},
    {"&Virtual keyboard bar", nullptr, 32940},
    {"Character &Map...", nullptr, 33419},
};

// Id 32911 also stands in kProject, so a change of its state by id concerns both rows.
constexpr MenuRow kCompose[] = {
    {"Compose this card in its d&eck", "Ctrl+H", 32778},
    {"Insert &comment", "Ctrl+K", 33416},
    {"Insert another &solution", "Ctrl+M", 33013},
    kSep,
    {"&New cards are added to the project automatically", nullptr, 32911},
    {"Add this &deck to the project", nullptr, 32962},
    {"Change &font on all cards...", nullptr, 33500},
    {"&Swap fronts and backs", nullptr, 33417},
    kSep,
    {"Deck &properties...", nullptr, 34400},
};

// Ids 32996 and 32793 return in kList with the same texts: one command offered in two popups.
constexpr MenuRow kReview[] = {
    {"Review in this &box", nullptr, 1002},
    {"Choose a bo&x...", nullptr, 32996},
    kSep,
    {"&Filter this deck into the project", nullptr, 33401},
    kSep,
    {"T&iming...", nullptr, 32917},
    {"Review &options...", nullptr, 32788},
    {"&Answer check options...", nullptr, 32784},
    {"Feedback &messages...", nullptr, 32968},
    {"&Comments are displayed automatically", nullptr, 32998},
    kSep,
    {"&Start a slideshow...", nullptr, 32967},
    {"S&lideshow options...", nullptr, 2041},
    kSep,
    {"Sh&uffle cards", nullptr, 32793},
};

constexpr MenuRow kList[] = {
    {"List for this &document", "Ctrl+L", 32775},
    {"Choose a bo&x...", nullptr, 32996},
    {"Display another &list", nullptr, 33415},
    kSep,
    {"Sort &alphabetically...", nullptr, 32791},
    {"Sort by &mastery...", nullptr, 32924},
    {"Sort by &number of reviews...", nullptr, 32920},
    {"Sh&uffle cards", nullptr, 32793},
    kSep,
    {"&Find...", "Ctrl+F", 32804},
    kSep,
    {"&Hide one side...", nullptr, 32803},
    {"&Cell size...", nullptr, 32802},
    kSep,
    {"Display mas&tery", nullptr, 32923},
    {"Display number of &reviews", nullptr, 32921},
    {"Automatic &scrolling", nullptr, 32926},
};

constexpr MenuRow kProject[] = {
    {"Add &decks...", nullptr, 32777},
    {"Delete duplicate &cards", nullptr, 32930},
    {"&New cards are added to the project automatically", nullptr, 32911},
    kSep,
    {"Move cards from &pool into box 1...", nullptr, 33403},
    kSep,
    {"Review &schedule...", nullptr, 32994},
    {"Project structur&e...", nullptr, 32780},
};

constexpr MenuRow kStatistics[] = {
    {"&Today...", nullptr, 32789},
    {"&Mastery...", nullptr, 32925},
    {"&Number of reviews...", nullptr, 32922},
    {"Current &card...", nullptr, 32790},
    kSep,
    {"&Reset statistics", nullptr, 32929},
};

constexpr MenuRow kTools[] = {
    {"&Working directory...", nullptr, 32919},
    {"&Shortcuts...", nullptr, 32942},
    {"Ctrl+&Enter inserts new line", nullptr, 33418},
    {"&Background image...", nullptr, 32943},
};

constexpr MenuRow kWindow[] = {
    {"&Cascade", nullptr, 57650},
    {"&Horizontal tile", nullptr, 57651},
    {"&Vertical tile", nullptr, 57652},
    {"&Arrange minimized windows", nullptr, 57649},
    kSep,
    {"&Restore all", nullptr, 32798},
    {"&Minimize all", nullptr, 32797},
    {"Clos&e all", nullptr, 32796},
    kSep,
    {"&Load layout", nullptr, 32794},
    {"&Save layout", nullptr, 32795},
};

constexpr MenuRow kHelp[] = {
    {"&Contents", nullptr, 57666},
    {"Video &tutorial", nullptr, 32988},
    {"&Display a tip now", nullptr, 32990},
    kSep,
    {"Tips are displayed on &startup", nullptr, 2042},
    {"Restart &Quick Help", nullptr, 32991},
    kSep,
    {"About &Kadrix...", nullptr, 57664},
    kSep,
    {"Kadrix on the &web...", nullptr, 32997},
};

// The order here is the order of the popups. Each span takes its length from its array, so a row
// added to a table above needs no change here, while a new popup needs an entry.
const MenuTable kMenus[] = {
    {"&File", kFile},       {"&Edit", kEdit},       {"&View", kView},         {"&Compose", kCompose},
    {"&Review", kReview},   {"&List", kList},       {"&Project", kProject},   {"&Statistics", kStatistics},
    {"&Tools", kTools},     {"&Window", kWindow},   {"&Help", kHelp},
};

// Several keys may lead to one command: 57634 has Ctrl+C and Ctrl+Ins, 57643 has Ctrl+Z and
// Alt+Backspace. Some ids, such as 57670 on F1, stand in no menu table.
constexpr AcceleratorRow kAccelerators[] = {
    {"Ctrl+Shift+B", 33406}, {"Ctrl+C", 57634},       {"Ctrl+Shift+C", 33409}, {"Ctrl+P", 57607},
    {"Ctrl+E", 57642},       {"Ctrl+F", 32804},       {"Ctrl+Shift+F", 32956}, {"Ctrl+H", 32778},
    {"Ctrl+K", 1068},        {"Ctrl+Shift+K", 33407}, {"Ctrl+L", 32775},       {"Ctrl+N", 57600},
    {"Ctrl+O", 57601},       {"Ctrl+Q", 32779},       {"Ctrl+S", 57603},       {"Ctrl+Shift+S", 32958},
    {"Ctrl+Shift+U", 33408}, {"Ctrl+V", 57637},       {"Alt+Backspace", 57643}, {"Shift+Del", 57635},
    {"F1", 57670},           {"Shift+F1", 57669},     {"F6", 57680},           {"Shift+F6", 57681},
    {"Ctrl+Ins", 57634},     {"Shift+Ins", 57637},    {"Ctrl+X", 57635},       {"Ctrl+Z", 57643},
};

// The record with id -1 must stay first, because MenuIconIndex returns at the first match and
// knows only the default it has met by then. Commands may share an image, as 32962 and 32777 do
// with 20.
constexpr MenuIconRecord kIcons[] = {
    {-1, -1, 0},     {57600, 1, -1},  {57601, 2, -1},  {32776, 3, -1},  {32779, 4, -1},  {32799, 5, -1},
    {57609, 6, -1},  {57643, 7, -1},  {57644, 8, -1},  {57635, 9, -1},  {57634, 10, -1}, {57637, 11, -1},
    {57639, 12, -1}, {57696, 13, -1}, {57856, 14, -1}, {32940, 15, 15}, {33419, 16, -1}, {32778, 17, -1},
    {33416, 18, -1}, {32911, 19, 19}, {32962, 20, -1}, {33500, 21, -1}, {1002, 22, -1},  {32967, 23, -1},
    {32793, 24, -1}, {32775, 25, -1}, {32791, 26, -1}, {32804, 27, -1}, {32777, 20, -1}, {33403, 28, -1},
    {32789, 29, -1}, {57650, 30, -1}, {57651, 31, -1}, {57652, 32, -1}, {57666, 33, -1}, {32988, 34, -1},
    {57664, 35, -1},
};

} // namespace

std::span<const MenuTable> MainMenuTables() { return kMenus; }
std::span<const AcceleratorRow> MainAccelerators() { return kAccelerators; }
std::span<const MenuIconRecord> MenuIconRecords() { return kIcons; }

// For 32940 ticked the result is 15. 57600 gives 1 unticked, and ticked the default 0, having no
// ticked image of its own. 32909 has no record and gives -1 unticked, 0 ticked.
int MenuIconIndex(unsigned id, bool ticked)
{
    int tickedDefault = -1;
    for (const MenuIconRecord& r : kIcons) {
        // Handled before the comparison below, where -1 cast to unsigned would match the largest
        // id.
        if (r.id == -1) {
            tickedDefault = r.tickedIndex;
            continue;
        }
        if (unsigned(r.id) != id)
            continue;
        // Index 0 is a real image, so the test is for a negative value, not for zero.
        if (ticked)
            return r.tickedIndex >= 0 ? r.tickedIndex : tickedDefault;
        return r.index;
    }
    return ticked ? tickedDefault : -1;
}
