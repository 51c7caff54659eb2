#pragma once
// The keyboard-layout service: tells which layout is active, whether a layout
// can be used, and switches layouts. Layouts are named by the 8-hex-digit ids
// that settings and deck files store ("00000407" German, "00000409" US English);
// a back end maps them to what the system offers. The null back end is used
// wherever there is no such system (the offscreen platform, no X server): it
// knows no layout and changes nothing.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// A layout the system offers: its id and its display name.
struct KeyboardLayoutInfo {
    QString id;
    QString name;
    bool operator==(const KeyboardLayoutInfo&) const = default;
};

class CKeyboardLayoutService {
public:
    virtual ~CKeyboardLayoutService() = default;

    // False for the null back end: layouts can neither be told nor changed.
    virtual bool IsAvailable() const = 0;
    // The id of the active layout, or "" when it cannot be told or has no id.
    virtual QString GetCurrentLayoutName() = 0;
    // Whether the layout can be used on this system; does not activate it.
    virtual bool LoadLayout(const QString& id) = 0;
    // Makes the layout the active one; false when it cannot be used.
    virtual bool ActivateLayout(const QString& id) = 0;
    // The usable layouts in the system's order (xkb: the keymap's groups), each
    // with an id; switches nothing. None for the null back end.
    virtual QList<KeyboardLayoutInfo> GetLayouts() { return {}; }
    // The keysym the layout active now puts on the key of an X keycode without
    // any modifier; 0 when unknown.
    virtual quint32 UnshiftedKeysym(quint32 scanCode) { return 0; }
};

// The layouts in the order a walk through them from the active one meets them:
// the one after the active layout first, round to the active one last. A second
// entry of an id is left out; an active id that is not listed keeps the order.
QList<KeyboardLayoutInfo> OrderLayoutsFromActive(const QList<KeyboardLayoutInfo>& layouts, const QString& activeId);
// The service's layouts in that order; switches nothing.
QList<KeyboardLayoutInfo> ListKeyboardLayouts(CKeyboardLayoutService& service);

// The service in use: the one installed with SetKeyboardLayoutService, else the
// back end for the running platform (the program installs the X11 keyboard
// extension's on the xcb platform, platform/backends; otherwise the null one).
CKeyboardLayoutService& GetKeyboardLayoutService();
// Installs a service (not owned) and returns the previous one; null goes back to
// the platform's own back end.
CKeyboardLayoutService* SetKeyboardLayoutService(CKeyboardLayoutService* service);

std::unique_ptr<CKeyboardLayoutService> CreateNullLayoutService();
// Sets the running platform's back end (null: the null one).
void SetPlatformLayoutService(std::unique_ptr<CKeyboardLayoutService> service);

// True for eight hexadecimal digits.
bool IsLayoutId(const QString& id);
// The X keyboard layout of a layout id, as "layout" or "layout(variant)"; "" for
// an id that has none.
QString XkbLayoutForLayoutId(const QString& id);
// The layout id of an X keyboard layout and variant (empty variant: the layout's
// basic form), in upper-case hexadecimal; "" when none matches.
QString LayoutIdForXkbLayout(const QString& layout, const QString& variant = QString());
// The layouts of the groups of an X keymap, from the symbols it was compiled
// from: "pc+us+de(nodeadkeys):2+inet(evdev)" gives "us" and "de(nodeadkeys)".
QStringList XkbGroupsFromSymbols(const QString& symbols);
