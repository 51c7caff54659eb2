// The keyboard-layout service on the X keyboard extension. The layouts it can
// use are the groups the X server is configured with (the layout list of the
// server's rules names); activating a layout locks its group.
#include "platform/backends/backends.h"
#include "platform/layouts.h"

#include <QByteArray>
#include <QStringList>

#ifdef KADRIX_HAVE_XKB
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// One keyboard group of the server; `variant` is empty for the plain layout.
struct Group {
    QString layout;
    QString variant;
};

// "de(nodeadkeys)" -> "de" and "nodeadkeys".
Group splitLayoutName(const QString& name)
{
    const qsizetype paren = name.indexOf('(');
    if (paren < 0)
        return {name, QString()};
    QString variant = name.mid(paren + 1);
    // A missing closing bracket is tolerated: "de(neo" still gives the variant "neo".
    if (variant.endsWith(')'))
        variant.chop(1);
    return {name.left(paren), variant};
}

// Owns the display connection and closes it at the end; a copy would close it a second time. The
// group list is not cached but read from the server for each query, so indexes follow the current
// configuration.
class XkbLayoutService : public CKeyboardLayoutService {
public:
    explicit XkbLayoutService(Display* display) : m_display(display) {}
    ~XkbLayoutService() override { XCloseDisplay(m_display); }
    XkbLayoutService(const XkbLayoutService&) = delete;
    XkbLayoutService& operator=(const XkbLayoutService&) = delete;

    bool IsAvailable() const override { return true; }

    // Returns an empty string when the state cannot be read, the active group lies beyond the
    // list, or the layout has no id.
    QString GetCurrentLayoutName() override
    {
        XkbStateRec state{};
        if (XkbGetState(m_display, XkbUseCoreKbd, &state) != Success)
            return QString();
        const QList<Group> groups = readGroups();
        if (state.group >= groups.size())
            return QString();
        const Group& g = groups[state.group];
        QString id = LayoutIdForXkbLayout(g.layout, g.variant);
        // A variant without an id of its own is reported under the id of its plain layout.
        return id.isEmpty() ? LayoutIdForXkbLayout(g.layout) : id;
    }

    // Loads nothing: it succeeds when the server already has a group for this layout.
    bool LoadLayout(const QString& id) override { return groupOf(id) >= 0; }

    bool ActivateLayout(const QString& id) override
    {
        const int group = groupOf(id);
        if (group < 0)
            return false;
        if (!XkbLockGroup(m_display, XkbUseCoreKbd, unsigned(group)))
            return false;
        // XkbLockGroup only puts the request in Xlib's output buffer. Without the flush the switch
        // could wait until some later call sends it.
        XFlush(m_display);
        return true;
    }

    QList<KeyboardLayoutInfo> GetLayouts() override
    {
        const QList<Group> groups = readGroups();
        const QStringList names = groupNames();
        QList<KeyboardLayoutInfo> layouts;
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const Group& g = groups[i];
            QString id = LayoutIdForXkbLayout(g.layout, g.variant);
            // The same fallback as in GetCurrentLayoutName, so the active layout and its list
            // entry carry the same id. Two variants of one layout can therefore appear under one
            // id.
            if (id.isEmpty() && !g.variant.isEmpty())
                id = LayoutIdForXkbLayout(g.layout);
            if (id.isEmpty())
                continue; // a layout without an id cannot be stored
            // Names and groups come from separate queries and are matched by index. Where a name
            // is missing, one is built from the group, such as "de (nodeadkeys)".
            QString name = i < names.size() ? names[i] : QString();
            if (name.isEmpty())
                name = g.variant.isEmpty() ? g.layout : g.layout + " (" + g.variant + ')';
            layouts.append({id, name});
        }
        return layouts;
    }

    quint32 UnshiftedKeysym(quint32 scanCode) override
    {
        // X keycodes run from 8 to 255. KeyCode is a single byte, so without this check 300 would
        // wrap to 44 and name another key.
        if (scanCode < 8 || scanCode > 255)
            return 0;
        XkbStateRec state{};
        if (XkbGetState(m_display, XkbUseCoreKbd, &state) != Success)
            return 0;
        // Level 0 is the unshifted one, looked up in the group active now. A key without a symbol
        // gives 0, the same as a failure.
        return quint32(XkbKeycodeToKeysym(m_display, KeyCode(scanCode), state.group, 0));
    }

private:
    // The display names of the keymap's groups ("German", "English (US)").
    QStringList groupNames() const
    {
        QStringList names;
        XkbDescPtr desc = XkbGetKeyboard(m_display, XkbNamesMask, XkbUseCoreKbd);
        if (!desc)
            return names;
        if (desc->names) {
            for (int g = 0; g < XkbNumKbdGroups; ++g) {
                QString name;
                if (desc->names->groups[g]) {
                    if (char* text = XGetAtomName(m_display, desc->names->groups[g])) {
                        name = QString::fromUtf8(text);
                        XFree(text);
                    }
                }
                // Added even when empty, so that an index in this list stays equal to the group
                // number.
                names.append(name);
            }
        }
        // True frees the whole description, whatever the component mask says.
        XkbFreeKeyboard(desc, 0, True);
        return names;
    }

    // The server's groups: from the symbols the keymap was compiled from
    // ("pc+us+de(nodeadkeys):2+inet(evdev)"), or, when those tell none, from the
    // layout list of the "_XKB_RULES_NAMES" property of the root window (rules,
    // model, layouts, variants and options, each NUL-terminated).
    QList<Group> readGroups() const
    {
        QList<Group> groups = groupsFromSymbols();
        return groups.isEmpty() ? groupsFromRulesNames() : groups;
    }

    QList<Group> groupsFromRulesNames() const
    {
        QList<Group> groups;
        // True asks for an existing atom only, so a server without this property gives 0 and no
        // new atom is created.
        const Atom atom = XInternAtom(m_display, "_XKB_RULES_NAMES", True);
        if (atom == 0)
            return groups;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so at most 4096 bytes are read.
        if (XGetWindowProperty(m_display, DefaultRootWindow(m_display), atom, 0, 1024, False, XA_STRING, &type,
                               &format, &count, &after, &data) != Success)
            return groups;
        QByteArray bytes;
        // Format 8 means that `count` is in bytes; data in another format is ignored but still
        // freed below.
        if (data && format == 8)
            bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(count));
        if (data)
            XFree(data);
        const QList<QByteArray> fields = bytes.split('\0');
        if (fields.size() < 3 || fields[2].isEmpty())
            return groups;
        const QStringList layouts = QString::fromLatin1(fields[2]).split(',');
        const QStringList variants = fields.size() > 3 ? QString::fromLatin1(fields[3]).split(',') : QStringList();
        // Layouts and variants are parallel lists. "us,de" with ",nodeadkeys" gives us without a
        // variant and de with nodeadkeys; a shorter variant list leaves the rest plain.
        for (qsizetype i = 0; i < layouts.size(); ++i)
            groups.append({layouts[i].trimmed(), i < variants.size() ? variants[i].trimmed() : QString()});
        return groups;
    }

    QList<Group> groupsFromSymbols() const
    {
        QList<Group> groups;
        XkbDescPtr desc = XkbGetKeyboard(m_display, XkbNamesMask, XkbUseCoreKbd);
        if (!desc)
            return groups;
        QString symbols;
        if (desc->names && desc->names->symbols) {
            if (char* name = XGetAtomName(m_display, desc->names->symbols)) {
                symbols = QString::fromLatin1(name);
                XFree(name);
            }
        }
        // `symbols` holds its own copy of the text, so the description can go before the names are
        // split.
        XkbFreeKeyboard(desc, 0, True);
        for (const QString& name : XkbGroupsFromSymbols(symbols))
            groups.append(splitLayoutName(name));
        return groups;
    }

    // The group that offers the layout of an id: its exact variant when the id
    // names one, else the first group of that layout.
    int groupOf(const QString& id) const
    {
        const QString xkb = XkbLayoutForLayoutId(id);
        // An id without an X layout has no group; callers take any negative result as not
        // available.
        if (xkb.isEmpty())
            return -1;
        const auto [layout, variant] = splitLayoutName(xkb);
        const QList<Group> groups = readGroups();
        int sameLayout = -1;
        for (qsizetype i = 0; i < groups.size(); ++i) {
            if (groups[i].layout != layout)
                continue;
            if (groups[i].variant == variant)
                return int(i);
            // Remembered only when the id names no variant, while the search goes on for an exact
            // match. With groups "us" and "de(nodeadkeys)", plain "de" gives 1; a later plain "de"
            // group would win over it. An id that names a variant not configured gives -1, never
            // another variant.
            if (sameLayout < 0 && variant.isEmpty())
                sameLayout = int(i);
        }
        return sameLayout;
    }

    Display* m_display;
};

} // namespace

std::unique_ptr<CKeyboardLayoutService> CreateXkbLayoutService()
{
    // The version numbers go in as those of the headers built against, and XkbOpenDisplay checks
    // them against the library and the server. A null name selects the display from the DISPLAY
    // environment variable.
    int major = XkbMajorVersion, minor = XkbMinorVersion, event = 0, error = 0, reason = 0;
    Display* display = XkbOpenDisplay(nullptr, &event, &error, &major, &minor, &reason);
    if (!display)
        return nullptr;
    // The connection passes to the service, whose destructor closes it.
    return std::make_unique<XkbLayoutService>(display);
}

#else

std::unique_ptr<CKeyboardLayoutService> CreateXkbLayoutService() { return nullptr; }

#endif
