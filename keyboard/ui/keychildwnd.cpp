/*
 * Shows the key set of a deck side as a grid of buttons and types a key's text into a target pane.
 * Attach stores deck, side and target, builds the buttons and shows the frame; clicks then reach
 * InsertKey through OnCommand, while typed shortcuts go from HandleShortcut to TypeKey. Menu
 * commands also pass through OnCommand, change the set or the deck's choice of set, mark the deck
 * modified and end in Refresh. Deck, key set and target are held as borrowed pointers, so
 * Disconnect or Detach must run before the deck goes away.
 */
#include "keyboard/ui/keychildwnd.h"

#include "cards/vokdoc.h"
#include "keyboard/keyboardgeometry.h"
#include "keyboard/keyboardids.h"
#include "keyboard/ui/keyfont.h"
#include "shell/paths.h"
#include "keyboard/keystorage.h"
#include "keyboard/ui/keyminiframewnd.h"
#include "platform/strings.h"
#include "platform/windowservices.h"
#include "shell/appsettings.h"
#include "shell/bitmaps.h"
#include "shell/fonts.h"
#include "shell/keyboards.h"
#include "shell/loaderrors.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QStatusTipEvent>
#include <QStyleOptionButton>

namespace {

// The keyboard template: an empty child dialog of 37 x 26 units in MS Sans Serif 8.
constexpr unsigned kKeyboardTemplate = IDD_KEYBOARD;
const QSize kKeyboardTemplateSize(37, 26);

QFont templateFont()
{
    // If this face is missing, Qt substitutes another; BaseUnits measures the font really in use,
    // so the layout follows it.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return font;
}


COLORREF buttonFaceColour(const QWidget* w)
{
    return ToColorRef(w->palette().color(QPalette::Button));
}

// Returns a reference to a static image, valid for the rest of the run. A null image is left to
// paintEvent, which draws a style bevel instead.
const QImage& keyBitmap(bool pressed, COLORREF face)
{
    // Loaded once, on the first drawing.
    static const QImage up = LoadTransparentBitmapByName(QStringLiteral("KEYBARU"), face);
    static const QImage down = LoadTransparentBitmapByName(QStringLiteral("KEYBARD"), face);
    return pressed ? down : up;
}

struct MenuItem {
    unsigned id;
    const char* text;
};
// The popup "Keypopup"; id 0 is a separator.
constexpr MenuItem kKeyMenu[] = {
    {ID_KEY_EDIT, "&Edit..."},     {ID_KEY_INSERT, "&Insert..."},     {ID_KEY_DELETE, "&Delete"}, {0, nullptr},
    {ID_KEYSET_LOAD, "&Load..."},  {ID_KEYSET_SAVE_AS, "Save &as..."}, {0, nullptr},
    {ID_KEYBOARD_WIDTH, "&Width..."},
};

} // namespace

// ---------------------------------------------------------------------------
// CDialogChildWnd

CDialogChildWnd::CDialogChildWnd(QWidget* parent) : QWidget(parent)
{
    setFont(templateFont());
}

bool CDialogChildWnd::Create(QWidget* parent, unsigned templateId, unsigned id)
{
    // Checked before anything is touched, so a false result leaves parent, id and size as they
    // were.
    if (templateId != kKeyboardTemplate)
        return false;
    setParent(parent);
    m_nId = id;
    const QSize natural = MapDialogSize(kKeyboardTemplateSize);
    m_nNaturalWidth = natural.width();
    m_nNaturalHeight = natural.height();
    setGeometry(0, 0, 0, 0);
    // setParent hides a widget, so it has to be shown again to appear with its parent.
    show();
    return true;
}

QSize CDialogChildWnd::BaseUnits() const
{
    // Passes the width of all 52 letters together, not of one, with the line height. Both depend
    // on font(), so a font change alters every later mapping.
    const QFontMetrics fm(font());
    return DialogBaseUnits(fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
                           fm.height());
}

QRect CDialogChildWnd::MapDialogRect(const QRect& units) const
{
    return DialogToPixels(units, BaseUnits());
}

QSize CDialogChildWnd::MapDialogSize(const QSize& units) const
{
    return DialogToPixels(units, BaseUnits());
}

// ---------------------------------------------------------------------------
// CKeyButton

CKeyButton::CKeyButton(unsigned id, const QString& text, bool red, QWidget* parent)
    : QAbstractButton(parent), m_nId(id), m_strText(text), m_bRed(red)
{
    setText(text);
    // A click leaves the focus in the pane being typed in.
    setFocusPolicy(Qt::NoFocus);
    setToolTip(LoadString(IDS_KEY_TOOLTIP));
}

void CKeyButton::CreateOwnFont(const CHARFORMAT& format)
{
    // Starts from the parent's font, not the button's current one, so an earlier format leaves no
    // trace.
    const QFont base = parentWidget() ? parentWidget()->font() : font();
    setFont(FontWithLogFontStyle(CharFormatToLogFont(format), base));
    m_bOwnsFont = true;
}

void CKeyButton::UseSharedFont(const QFont& shared)
{
    setFont(shared);
    m_bOwnsFont = false;
}

void CKeyButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool pressed = isDown();
    const QImage& bitmap = keyBitmap(pressed, buttonFaceColour(this));
    if (!bitmap.isNull()) {
        p.drawImage(rect(), bitmap);
    } else {
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);
    }
    // The text area of a 40 x 30 button is 36 x 26, and 32 x 22 while pressed; both are centred
    // alike, so the text stays in place.
    QRect r = rect().adjusted(2, 2, -2, -2);
    if (pressed)
        r.adjust(2, 2, -2, -2);
    p.setFont(font());
    p.setPen(m_bRed ? QColor(255, 0, 0) : palette().color(QPalette::ButtonText));
    // "&" is drawn as it is: no mnemonic.
    p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, m_strText);
}

void CKeyButton::contextMenuEvent(QContextMenuEvent* e)
{
    // Only a button placed directly in a keyboard window has a menu; under any other parent the
    // event does nothing.
    auto* keyboard = qobject_cast<CKeyChildWnd*>(parentWidget());
    if (!keyboard)
        return;
    QMenu* menu = keyboard->MakeContextMenu(this, m_nId);
    menu->exec(e->globalPos());
    // The chosen command is queued on the keyboard window, not on the menu, so deleting the menu
    // here does not lose it.
    delete menu;
}

// ---------------------------------------------------------------------------
// CKeyChildWnd

CKeyChildWnd::CKeyChildWnd(QWidget* parent) : CDialogChildWnd(parent) {}

CKeyChildWnd::~CKeyChildWnd() = default;

// Null until the window is the direct child of a frame, so callers must test the result.
CKeyMiniFrameWnd* CKeyChildWnd::Frame() const
{
    return qobject_cast<CKeyMiniFrameWnd*>(parentWidget());
}

CKeyTarget* CKeyChildWnd::GetTarget() const
{
    // A tracked target's QPointer turns null when its object is destroyed. An untracked target has
    // no such sign, so its owner must disconnect it before it goes.
    if (m_bTargetTracked && !m_targetObject)
        return nullptr; // the pane went away without telling
    return m_pTarget;
}

void CKeyChildWnd::Attach(CVokDoc* deck, int side, CKeyTarget* target)
{
    SetKeyboard(deck, side, target);
    ShowKeyboard();
    // Focus is given last, once the frame has been shown, so that typing goes on in the pane.
    if (CKeyTarget* t = GetTarget())
        t->FocusTarget();
}

void CKeyChildWnd::SetKeyboard(CVokDoc* deck, int side, CKeyTarget* target)
{
    m_pTarget = target;
    m_targetObject = target ? target->TargetObject() : nullptr;
    m_bTargetTracked = !m_targetObject.isNull();
    // Detach also drops the target stored just above.
    if (!deck) {
        Detach();
        return;
    }
    const int s = side == 0 ? 0 : 1;
    // Same deck, side and set: the buttons still fit and only the target changes. Comparing the
    // set as well catches a deck that was given another one since.
    if (deck == m_pDeck && s == m_nSide && deck->GetKeyboard(s) == m_pKeys)
        return;
    m_pDeck = deck;
    m_nSide = s;
    m_pKeys = deck->GetKeyboard(s);
    if (m_pKeys) {
        m_x = m_pKeys->m_x;
        m_y = m_pKeys->m_y;
    }
    DestroyKeys();
    BuildKeys();
    setCaption();
}

void CKeyChildWnd::setCaption()
{
    m_strCaption = m_pKeys ? KeyboardCaption(m_pKeys->GetPathName()) : QString();
    if (CKeyMiniFrameWnd* frame = Frame())
        frame->setWindowTitle(m_strCaption);
}

// Either match is enough to detach: the deck closing or the pane going. Null arguments match
// nothing, and the target is compared by address only, without a call into it.
void CKeyChildWnd::Disconnect(CDocument* document, CKeyTarget* target)
{
    const bool deck = document && static_cast<CDocument*>(m_pDeck) == document;
    const bool pane = target && target == m_pTarget;
    if (deck || pane)
        Detach();
}

void CKeyChildWnd::Detach()
{
    m_pTarget = nullptr;
    m_targetObject = nullptr;
    m_bTargetTracked = false;
    // With no key set left, the ShowKeyboard call below takes its hiding branch.
    m_pKeys = nullptr;
    m_pDeck = nullptr;
    DestroyKeys();
    ShowKeyboard();
}

void CKeyChildWnd::Refresh()
{
    // The deck is asked again because LoadKeySet and SaveKeySetAs may just have given the side
    // another set; both must call SetKeyboard before Refresh.
    if (m_pDeck)
        m_pKeys = m_pDeck->GetKeyboard(m_nSide);
    if (m_pKeys) {
        DestroyKeys();
        BuildKeys();
    }
    if (m_pDeck)
        setCaption();
    ShowKeyboard();
}

void CKeyChildWnd::ShowKeyboard()
{
    CKeyMiniFrameWnd* frame = Frame();
    if (m_pKeys && GetAppSettings().m_bViewKeyBar) {
        // The natural size is updated before Relayout, so that the frame is laid out for the
        // current keys.
        m_nNaturalWidth = m_nKeyboardWidth;
        m_nNaturalHeight = m_nKeyboardHeight;
        if (frame) {
            frame->Relayout();
            frame->show();
        }
    } else if (frame) {
        frame->hide();
    }
}

// Appends to m_buttons without clearing it, so DestroyKeys must run first, as in SetKeyboard and
// Refresh.
void CKeyChildWnd::BuildKeys()
{
    const CAppSettings& settings = GetAppSettings();
    const CHARFORMAT& sideFormat = m_nSide == 0 ? settings.m_cfStdLeft : settings.m_cfStdRight;
    LOGFONT lf = CharFormatToLogFont(sideFormat);
    lf.lfHeight = 0;
    m_sharedFont = FontWithLogFontStyle(lf, font());
    if (!m_pKeys || m_pKeys->IsEmpty())
        return;

    const int count = int(m_pKeys->GetCount());
    // The stored number is passed through UsableKeysPerRow once, and the result serves both the
    // button places and the total size, so the two agree.
    const int perRow = UsableKeysPerRow(m_pKeys->m_nKeysPerRow);
    for (int i = 0; i < count; ++i) {
        const KeyContent* key = m_pKeys->GetKey(i);
        const KeyFace face = KeyButtonFace(*key);
        auto* button = new CKeyButton(IDC_FIRST_KEY + unsigned(i), face.text, face.red, this);
        button->setGeometry(MapDialogRect(KeyButtonDialogRect(i, perRow)));
        if (const CHARFORMAT* own = key->GetCharFormat())
            button->CreateOwnFont(*own);
        else
            button->UseSharedFont(*m_sharedFont);
        // The id is copied into the handler and passed as command and as button. The third key, i
        // = 2, has id IDC_FIRST_KEY + 2, which OnCommand turns back into index 2.
        const unsigned id = button->GetDlgCtrlID();
        connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id, id); });
        button->show();
        m_buttons.push_back(button);
    }
    const QSize size = MapDialogSize(KeyboardDialogSize(count, perRow));
    m_nKeyboardWidth = size.width();
    m_nKeyboardHeight = size.height();
}

void CKeyChildWnd::DestroyKeys()
{
    // A button may be the one whose menu or click is being handled: it goes at
    // the next turn of the event loop, or with the window.
    for (CKeyButton* button : m_buttons) {
        button->hide();
        // Cuts the click connection at once, since the hidden button lives on for a while and its
        // id may soon belong to another key.
        button->disconnect(this);
        button->deleteLater();
    }
    m_buttons.clear();
    m_sharedFont.reset();
}

KeyContent* CKeyChildWnd::KeyAt(unsigned buttonId) const
{
    // Ids below the first key, such as 0 for the window's background, give null; this also keeps
    // the unsigned subtraction from wrapping.
    if (buttonId < IDC_FIRST_KEY || !m_pKeys)
        return nullptr;
    return m_pKeys->GetKey(qsizetype(buttonId - IDC_FIRST_KEY));
}

void CKeyChildWnd::InsertKey(int index)
{
    CKeyTarget* target = GetTarget();
    const KeyContent* key = m_pKeys && index >= 0 ? m_pKeys->GetKey(index) : nullptr;
    if (!target || !key)
        return;
    // The old format is read before the key's own is set, and put back only after the text is in;
    // restored earlier, the text would lose the key's format.
    const CHARFORMAT before = target->GetTargetCharFormat();
    if (key->GetCharFormat() && key->m_bPasteFont)
        target->SetTargetCharFormat(*key->GetCharFormat());
    target->ReplaceTargetSelection(key->GetText());
    target->FocusTarget();
    target->SetTargetCharFormat(before);
}

// Unlike InsertKey, this leaves the key's format set on the target afterwards.
void CKeyChildWnd::TypeKey(const KeyContent& key)
{
    CKeyTarget* target = GetTarget();
    if (!target)
        return;
    if (key.GetCharFormat())
        target->SetTargetCharFormat(*key.GetCharFormat());
    target->ReplaceTargetSelection(key.GetText());
    target->FocusTarget();
}

// The result tells whether a key matched, not whether a target was there to take its text.
bool CKeyChildWnd::HandleShortcut(qint32 virtualKey, qint32 modifierCode)
{
    // Keys without a shortcut hold virtual key 0: that is never a shortcut.
    if (!m_pKeys || virtualKey == 0)
        return false;
    const KeyContent* key = m_pKeys->FindKey(virtualKey, modifierCode);
    if (!key)
        return false;
    TypeKey(*key);
    return true;
}

void CKeyChildWnd::markDeckModified()
{
    if (m_pDeck)
        m_pDeck->SetModifiedFlag(true);
}

void CKeyChildWnd::EditKey(unsigned buttonId)
{
    KeyContent* key = KeyAt(buttonId);
    if (!key || !m_pDeck)
        return;
    // The dialog works on a copy, so cancelling leaves the key in the set untouched.
    KeyContent copy;
    copy.CopyFrom(*key);
    if (!GetWindowServices().EditKey(m_pKeys, copy, key))
        return;
    key->CopyFrom(copy);
    markDeckModified();
    Refresh();
}

void CKeyChildWnd::InsertKeyAt(unsigned buttonId)
{
    if (!m_pKeys || !m_pDeck)
        return;
    KeyContent fresh;
    if (!GetWindowServices().EditKey(m_pKeys, fresh, nullptr))
        return;
    auto* key = new KeyContent;
    key->CopyFrom(fresh);
    // The dialog may have changed the list: the place is looked up afterwards.
    const KeyContent* before = KeyAt(buttonId);
    // With keys A, B, C and the menu opened on B, the new key lands between A and B. From the
    // background there is no key to find, so it goes to the end.
    POSITION pos = before ? m_pKeys->Find(before) : nullptr;
    if (pos)
        m_pKeys->InsertBefore(pos, key);
    else
        m_pKeys->AddTail(key);
    markDeckModified();
    Refresh();
}

void CKeyChildWnd::DeleteKey(unsigned buttonId)
{
    KeyContent* key = KeyAt(buttonId);
    if (!key || !m_pDeck)
        return;
    // The key is taken out of the list before it is deleted, so the list never holds a dangling
    // pointer.
    m_pKeys->RemoveAt(m_pKeys->Find(key));
    delete key;
    markDeckModified();
    Refresh();
}

void CKeyChildWnd::LoadKeySet()
{
    if (!m_pKeys || !m_pDeck)
        return;
    const FileRequest request = OpenFileRequest(QStringLiteral("key"), IDS_KEYSET_FILTER, IDS_KEYSET_OPEN_TITLE);
    const QString path = GetWindowServices().ChooseFile(request);
    if (path.isEmpty())
        return;
    // A file that cannot be read is reported; the deck keeps its key set and
    // nothing enters the cache.
    CKeyStorage* loaded = nullptr;
    try {
        loaded = GetKeyboard(path, true);
    } catch (...) {
        ReportLoadException(path, std::current_exception());
        return;
    }
    if (!loaded)
        return;
    m_pDeck->SetKeyboard(m_nSide, loaded);
    Refresh();
    markDeckModified();
}

void CKeyChildWnd::SaveKeySetAs()
{
    if (!m_pKeys || !m_pDeck)
        return;
    FileRequest request = OpenFileRequest(QStringLiteral("key"), IDS_KEYSET_FILTER, IDS_KEYSET_SAVE_TITLE);
    // A new file name is allowed here, unlike when loading.
    request.mustExist = false;
    request.initialPath = m_pKeys->GetPathName();
    const QString path = GetWindowServices().ChooseSaveFile(request);
    if (path.isEmpty())
        return;
    // The cache hands every user of a path the same set, and decks may point at
    // the set it holds under this path: that set takes the keys in place, so no
    // deck is left with a set that was thrown away.
    CKeySetCache& cache = GetKeySetCache();
    CKeyStorage* saved = cache.Find(path);
    if (saved) {
        // When the side already uses the cached set there is nothing to copy, and clearing it
        // would throw away the very keys to be saved.
        if (saved != m_pKeys) {
            ClearObList(*saved, true);
            saved->CopyFrom(*m_pKeys);
        }
    } else {
        // A clone is cached under the new path, so the set held under the old path stays separate
        // from later edits.
        saved = m_pKeys->Clone();
        cache.Add(path, saved);
    }
    saved->Save(path, false); // a failure is reported; the side uses the set anyway
    m_pDeck->SetKeyboard(m_nSide, saved);
    Refresh();
    markDeckModified();
}

void CKeyChildWnd::EditWidth()
{
    if (!m_pKeys || !m_pDeck)
        return;
    CAppSettings& settings = GetAppSettings();
    // Both values are edited in locals, so a cancelled dialog changes nothing. The width belongs
    // to the key set, the position switch to the application settings.
    int perRow = m_pKeys->m_nKeysPerRow;
    bool storePosition = settings.m_bStoreWinPos != 0;
    if (!GetWindowServices().AskKeyboardWidth(perRow, storePosition))
        return;
    m_pKeys->m_nKeysPerRow = perRow;
    settings.m_bStoreWinPos = storePosition ? 1 : 0;
    markDeckModified();
    Refresh();
}

// Stores the place in the key set and in the window, without marking the deck modified.
void CKeyChildWnd::SetPosition(int x, int y)
{
    if (!m_pKeys)
        return;
    m_pKeys->m_x = x;
    m_pKeys->m_y = y;
    m_x = x;
    m_y = y;
}

void CKeyChildWnd::OnCommand(unsigned commandId, unsigned buttonId)
{
    switch (commandId) {
    case ID_KEY_EDIT: EditKey(buttonId); return;
    case ID_KEY_INSERT: InsertKeyAt(buttonId); return;
    case ID_KEY_DELETE: DeleteKey(buttonId); return;
    case ID_KEYSET_LOAD: LoadKeySet(); return;
    case ID_KEYSET_SAVE_AS: SaveKeySetAs(); return;
    case ID_KEYBOARD_WIDTH: EditWidth(); return;
    default: break;
    }
    // Other commands are key clicks; an id with no key behind it is ignored.
    if (commandId >= IDC_FIRST_KEY && KeyAt(commandId))
        InsertKey(int(commandId - IDC_FIRST_KEY));
}

// The caller runs the menu and deletes it. A buttonId of 0 means no key: Insert then appends.
QMenu* CKeyChildWnd::MakeContextMenu(QWidget* owner, unsigned buttonId)
{
    auto* menu = new QMenu(owner);
    for (const MenuItem& item : kKeyMenu) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(item.text));
        action->setData(item.id);
        action->setStatusTip(LoadString(item.id));
        if (buttonId == 0 && (item.id == ID_KEY_EDIT || item.id == ID_KEY_DELETE))
            action->setEnabled(false);
        const unsigned command = item.id;
        // Run after the menu is gone: the command may rebuild the buttons.
        connect(action, &QAction::triggered, this, [this, command, buttonId] {
            QMetaObject::invokeMethod(this, [this, command, buttonId] { OnCommand(command, buttonId); },
                                      Qt::QueuedConnection);
        });
    }
    // The main frame's status line shows the prompt of the highlighted item.
    connect(menu, &QMenu::hovered, this, [this](QAction* action) {
        // Looked up at each hover, as the window may have no frame, or the frame no parent; then
        // no prompt is sent.
        CKeyMiniFrameWnd* frame = Frame();
        QWidget* main = frame ? frame->parentWidget() : nullptr;
        if (main) {
            QStatusTipEvent tip(action->statusTip());
            QApplication::sendEvent(main->window(), &tip);
        }
    });
    return menu;
}

void CKeyChildWnd::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = MakeContextMenu(this, 0);
    menu->exec(e->globalPos());
    delete menu;
}
