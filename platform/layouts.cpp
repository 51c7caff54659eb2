/*
 * Chooses the keyboard-layout service in use and translates between layout ids, X layout names and
 * keymap symbols. Callers reach a service through GetKeyboardLayoutService, which prefers the
 * installed pointer and otherwise uses the platform slot, filled with a null service on demand.
 * Both are shared by the whole process. One table serves the id translation in both directions, so
 * the order of its entries matters. The remaining functions work on their arguments alone: one
 * splits a symbols string into groups, another rotates a layout list around the active id.
 */
#include "platform/layouts.h"

#include <algorithm>


namespace {

// Overrides just the pure virtual methods. The base class supplies the rest: an empty layout list
// and keysym 0, which makes KeyEventToShortcut fall back on the event's own key code.
class NullLayoutService : public CKeyboardLayoutService {
public:
    bool IsAvailable() const override { return false; }
    QString GetCurrentLayoutName() override { return QString(); }
    bool LoadLayout(const QString&) override { return false; }
    bool ActivateLayout(const QString&) override { return false; }
};

// Not owned: whoever installs a service keeps it alive until another one, or null, takes its
// place.
CKeyboardLayoutService* g_installed = nullptr;

// A function-local static is built on the first call, so the slot exists whether the setter or the
// getter runs first.
std::unique_ptr<CKeyboardLayoutService>& platformSlot()
{
    static std::unique_ptr<CKeyboardLayoutService> service;
    return service;
}

CKeyboardLayoutService& platformService()
{
    std::unique_ptr<CKeyboardLayoutService>& slot = platformSlot();
    // An empty slot is refilled at each use, not just at the start, so a null passed to
    // SetPlatformLayoutService is replaced here and the dereference below holds.
    if (!slot)
        slot = CreateNullLayoutService();
    return *slot;
}

struct LayoutName {
    const char* id;
    const char* xkb;
};

// Layout ids and their X keyboard layouts; the first entry of a layout is the one
// its id is told by.
const LayoutName kLayouts[] = {
    {"00000409", "us"},           {"00020409", "us(intl)"},     {"00010409", "us(dvorak)"},
    {"00000809", "gb"},           {"00000407", "de"},           {"00000807", "ch"},
    {"0000100C", "ch(fr)"},       {"0000040C", "fr"},           {"0000080C", "be"},
    {"00000813", "be"},           {"00000C0C", "ca"},           {"00001009", "ca(multix)"},
    {"00000410", "it"},           {"0000040A", "es"},           {"0000080A", "latam"},
    {"00000816", "pt"},           {"00000416", "br"},           {"00000413", "nl"},
    {"00000406", "dk"},           {"00000414", "no"},           {"0000041D", "se"},
    {"0000040B", "fi"},           {"0000040F", "is"},           {"00000425", "ee"},
    {"00000426", "lv"},           {"00000427", "lt"},           {"00000415", "pl"},
    {"00000405", "cz"},           {"0000041B", "sk"},           {"0000040E", "hu"},
    {"00000424", "si"},           {"0000041A", "hr"},           {"00000418", "ro"},
    {"00000402", "bg"},           {"00000419", "ru"},           {"00000422", "ua"},
    {"00000423", "by"},           {"00000408", "gr"},           {"0000041F", "tr"},
    {"0000040D", "il"},           {"00000401", "ara"},          {"00000429", "ir"},
    {"00000411", "jp"},           {"00000412", "kr"},           {"00000804", "cn"},
    {"00000404", "tw"},           {"0000042A", "vn"},           {"0000041E", "th"},
    {"00000439", "in"},           {"0000043F", "kz"},           {"0000042F", "mk"},
    {"00000C1A", "rs"},           {"0000081A", "rs(latin)"},    {"0000041C", "al"},
};

} // namespace

CKeyboardLayoutService& GetKeyboardLayoutService() { return g_installed ? *g_installed : platformService(); }

CKeyboardLayoutService* SetKeyboardLayoutService(CKeyboardLayoutService* service)
{
    CKeyboardLayoutService* previous = g_installed;
    g_installed = service;
    return previous;
}

std::unique_ptr<CKeyboardLayoutService> CreateNullLayoutService() { return std::make_unique<NullLayoutService>(); }

void SetPlatformLayoutService(std::unique_ptr<CKeyboardLayoutService> service)
{
    // The former back end is destroyed here, so a reference to it from GetKeyboardLayoutService
    // must not be used afterwards.
    platformSlot() = std::move(service);
}

bool IsLayoutId(const QString& id)
{
    if (id.size() != 8)
        return false;
    for (QChar c : id) {
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    }
    return true;
}

QString XkbLayoutForLayoutId(const QString& id)
{
    if (!IsLayoutId(id))
        return QString();
    for (const LayoutName& l : kLayouts) {
        // Case is ignored because ids may come in lower case: "0000040c" finds "fr" just as
        // "0000040C" does. A well-formed id that is not in the table ends in the empty string
        // below.
        if (id.compare(QLatin1String(l.id), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(l.xkb);
    }
    return QString();
}

QString LayoutIdForXkbLayout(const QString& layout, const QString& variant)
{
    if (layout.isEmpty())
        return QString();
    const QString full = variant.isEmpty() ? layout : layout + '(' + variant + ')';
    // The first match wins: "be" gives "0000080C", as that entry stands before "00000813". The
    // variant is part of the name compared, so "de" with "nodeadkeys" finds nothing and does not
    // fall back to plain "de".
    for (const LayoutName& l : kLayouts) {
        if (full == QLatin1String(l.xkb))
            return QString::fromLatin1(l.id);
    }
    return QString();
}

QStringList XkbGroupsFromSymbols(const QString& symbols)
{
    // Parts that are not layouts of their own.
    static const QStringList kNotLayouts = {"pc",     "inet",     "group",     "ctrl",   "compose", "level3", "level5",
                                            "srvr_ctrl", "keypad", "altwin",   "capslock", "terminate", "eurosign",
                                            "lv3",    "lv5",      "nbsp",      "shift",  "kpdl",    "evdev"};
    QStringList groups;
    for (const QString& part : symbols.split('+', Qt::SkipEmptyParts)) {
        QString name = part;
        int group = 1;
        const qsizetype colon = part.indexOf(':');
        if (colon >= 0) {
            // A suffix that is no number gives 0, which the range check below drops along with the
            // part.
            group = part.mid(colon + 1).toInt();
            name = part.left(colon);
        }
        // Without a parenthesis indexOf gives -1, and left(-1) returns the whole name. Only this
        // bare name is checked against the list; the variant stays in the result.
        const QString layout = name.left(name.indexOf('('));
        if (kNotLayouts.contains(layout) || group < 1 || group > 4)
            continue;
        // The first layout is group 1; later parts without a group add to it.
        if (colon < 0 && !groups.isEmpty())
            continue;
        // Keeps each group at index group - 1: "us+de:3" gives "us", "" and "de", the empty entry
        // marking a group for which no layout was named.
        while (groups.size() < group)
            groups.append(QString());
        // The first layout named for a group stays; a later part with the same number is ignored.
        if (groups[group - 1].isEmpty())
            groups[group - 1] = name;
    }
    return groups;
}

QList<KeyboardLayoutInfo> OrderLayoutsFromActive(const QList<KeyboardLayoutInfo>& layouts, const QString& activeId)
{
    QList<KeyboardLayoutInfo> unique;
    for (const KeyboardLayoutInfo& l : layouts) {
        // An entry without an id could not be activated or matched later, so it is dropped.
        if (l.id.isEmpty())
            continue;
        const bool seen = std::any_of(unique.cbegin(), unique.cend(),
                                      [&](const KeyboardLayoutInfo& u) { return u.id == l.id; });
        if (!seen)
            unique.append(l);
    }
    qsizetype active = -1;
    for (qsizetype i = 0; i < unique.size(); ++i) {
        if (unique[i].id.compare(activeId, Qt::CaseInsensitive) == 0) {
            active = i;
            break;
        }
    }
    // Also the way out for an empty list, so the modulo below never divides by zero.
    if (active < 0)
        return unique;
    QList<KeyboardLayoutInfo> ordered;
    // Starting at 1 and ending at the size puts the active layout last: with A, B, C and B active
    // (index 1), the indexes are 2, 0, 1, giving C, A, B.
    for (qsizetype k = 1; k <= unique.size(); ++k)
        ordered.append(unique[(active + k) % unique.size()]);
    return ordered;
}

QList<KeyboardLayoutInfo> ListKeyboardLayouts(CKeyboardLayoutService& service)
{
    if (!service.IsAvailable())
        return {};
    return OrderLayoutsFromActive(service.GetLayouts(), service.GetCurrentLayoutName());
}
