/*
 * Shows the font name and size of the current selection in two editable boxes and sends changes
 * back as CHARFORMAT records. Data comes in through a timer: OnUpdateCmdUI calls SyncToView, which
 * asks for the format with FN_GETFORMAT. It goes out through eventFilter, which turns Tab, Enter
 * or loss of focus into a commit that ends in FN_SETFORMAT. The m_bEdited flag of a box links both
 * paths: typing sets it, syncing or committing clears it. Sizes travel as twips, twenty to the
 * point.
 */
#include "richedit/ui/formatbar.h"

#include "platform/commands.h"
#include "platform/ui/commandbars.h"
#include "platform/message.h"
#include "platform/strings.h"
#include "richedit/richeditids.h"
#include "shell/appsettings.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <numeric>

namespace {

constexpr int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

QFont guiFont()
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

// The 16 x 15 glyph in front of a scalable font's name.
QPixmap scalableGlyph()
{
    // Drawn on the first call and then reused for every row. It cannot be a plain namespace-level
    // object, because a QPixmap needs a running QApplication.
    static QPixmap pm = [] {
        QPixmap p(16, 15);
        p.fill(Qt::transparent);
        QPainter g(&p);
        QFont f = guiFont();
        f.setBold(true);
        f.setPixelSize(11);
        g.setFont(f);
        g.setPen(QColor(0, 0, 128));
        g.drawText(QRect(0, 0, 11, 15), Qt::AlignCenter, QStringLiteral("T"));
        g.setPen(QColor(128, 128, 128));
        g.drawText(QRect(5, 2, 11, 13), Qt::AlignCenter, QStringLiteral("T"));
        return p;
    }();
    return pm;
}

// Draws a font entry: the glyph for scalable and device fonts, the name at 22 pixels.
class FontItemDelegate : public QStyledItemDelegate {
public:
    FontItemDelegate(CFontNameCombo* box) : QStyledItemDelegate(box), m_box(box) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        p->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        // A row without an entry gets no glyph, just its name. The 15 pixel glyph is centred in
        // the row: a row 21 pixels high puts it 3 pixels down.
        if (const CFontEntry* e = m_box->EntryAt(index.row()))
            if (e->m_dwFontType & (CFontNameCombo::kScalable | CFontNameCombo::kDevice))
                p->drawPixmap(option.rect.left(), option.rect.top() + (option.rect.height() - 15) / 2,
                              scalableGlyph());
        p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        p->drawText(option.rect.adjusted(22, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
        if (option.state & QStyle::State_HasFocus)
            p->drawRect(option.rect.adjusted(0, 0, -1, -1));
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // A row must not be lower than the 15 pixel glyph, or the pictures of neighbouring rows
        // would overlap.
        s.setHeight(qMax(15, QFontMetrics(guiFont()).height()));
        return s;
    }

private:
    CFontNameCombo* m_box;
};

QIcon textIcon(const QString& text, bool bold, bool italic, bool underline)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f(QStringLiteral("Serif"));
    f.setPixelSize(13);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.setPen(QApplication::palette().color(QPalette::ButtonText));
    p.drawText(pm.rect(), Qt::AlignCenter, text);
    return QIcon(pm);
}

QIcon colorIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f(QStringLiteral("Serif"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QApplication::palette().color(QPalette::ButtonText));
    p.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("A"));
    p.fillRect(QRect(2, 12, 12, 3), QColor(255, 0, 0));
    return QIcon(pm);
}

QIcon keyboardIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QApplication::palette().color(QPalette::ButtonText));
    p.drawRect(1, 4, 14, 8);
    // The keys are four dots at x = 3, 6, 9 and 12; the line below them is the space bar.
    for (int x = 3; x < 14; x += 3)
        p.drawPoint(x, 7);
    p.drawLine(4, 10, 11, 10);
    return QIcon(pm);
}

} // namespace

// ---- boxes -----------------------------------------------------------------

CLocalComboBox::CLocalComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setFont(guiFont());
    // Qt emits textEdited for typing but not for text set by the program, so SetTheText and
    // SetTwipSize leave the flag alone.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_bEdited = true; });
}

QString CLocalComboBox::GetTheText() const
{
    return currentText();
}

void CLocalComboBox::SetTheText(const QString& text, bool exact)
{
    // Both kinds of match ignore case, and a prefix match takes the first listed item that begins
    // with the text. Empty text is kept out of the search because every item starts with it, so a
    // blank box would turn into the first item. Text without a match is shown as it is, with no
    // item selected.
    const int i = text.isEmpty() ? -1 : findText(text, exact ? Qt::MatchFixedString : Qt::MatchStartsWith);
    if (i >= 0) {
        setCurrentIndex(i);
        setEditText(itemText(i));
    } else {
        setCurrentIndex(-1);
        setEditText(text);
    }
}

CFontNameCombo::CFontNameCombo(QWidget* parent) : CLocalComboBox(parent)
{
    setItemDelegate(new FontItemDelegate(this));
    lineEdit()->setMaxLength(32);
}

CFontNameCombo::~CFontNameCombo()
{
    qDeleteAll(m_entries);
}

const CFontEntry* CFontNameCombo::EntryAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    // The item data is an index into m_entries. The two orders differ: rows are sorted by name,
    // while the entries stay in the order in which they were loaded.
    const int e = itemData(index).toInt();
    return e >= 0 && e < m_entries.size() ? m_entries[e] : nullptr;
}

void CFontNameCombo::FillFontList()
{
    const QString remembered = GetTheText();
    // The rows go before the entries they refer to, so that no row is left pointing to a deleted
    // entry. The caller's text was read first, as clear() also empties the edit field.
    clear();
    qDeleteAll(m_entries);
    m_entries.clear();
    for (const QString& family : QFontDatabase::families()) {
        // Bitmap-only fonts are left out, as are vertical variants.
        if (family.startsWith(u'@') || !QFontDatabase::isScalable(family))
            continue;
        auto* e = new CFontEntry;
        e->m_strName = family;
        // Families with Latin get character set 0, the others 1, which MatchFont accepts for any
        // requested set.
        e->m_nCharSet = QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin) ? 0 : 1;
        e->m_dwFontType = kScalable;
        m_entries.append(e);
    }
    // Sorts indices instead of the entries, so each row can carry its entry's position as item
    // data. The comparison is by character code, which puts capital letters before small ones.
    QList<int> order(m_entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [this](int a, int b) { return m_entries[a]->m_strName < m_entries[b]->m_strName; });
    for (int i : order)
        addItem(m_entries[i]->m_strName, i);
    SetTheText(remembered, false);
}

void CFontNameCombo::MatchFont(const QString& face, int charSet)
{
    const int first = face.isEmpty() ? -1 : findText(face, Qt::MatchStartsWith);
    if (first >= 0) {
        // The search starts at the first row with the right prefix and wraps around, so each row
        // is tried once: with 5 rows and first = 3 the order is 3, 4, 0, 1, 2. A prefix is not
        // enough to be chosen; the whole name must match, including case.
        for (int k = 0; k < count(); ++k) {
            const int i = (first + k) % count();
            if (!itemText(i).startsWith(face, Qt::CaseInsensitive))
                continue;
            const CFontEntry* e = EntryAt(i);
            if (!e || e->m_strName != face)
                continue;
            if (charSet == 1 || e->m_nCharSet == charSet || e->m_nCharSet == 1) {
                if (currentIndex() != i)
                    setCurrentIndex(i);
                setEditText(itemText(i));
                return;
            }
        }
    }
    // Also reached for a font that is not listed: its name is still shown, so the box tells the
    // truth about the text.
    SetTheText(face, true);
}

CFontSizeCombo::CFontSizeCombo(QWidget* parent) : CLocalComboBox(parent)
{
    lineEdit()->setMaxLength(4);
}

int CFontSizeCombo::GetTwipSize() const
{
    // The number is parsed by hand in steps: blanks, sign, digits, blanks, end. Since from_chars
    // ignores the locale, the decimal sign is a point: "12.5" gives 250, while "12,5" stops at the
    // comma and gives -2. The fixed format refuses exponents, so "1e2" gives -2 too.
    const QByteArray text = GetTheText().toLatin1();
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i == text.size())
        return -1;
    const char* begin = text.constData() + i;
    const char* end = text.constData() + text.size();
    bool negative = false;
    if (*begin == '+' || *begin == '-') {
        negative = *begin == '-';
        ++begin;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (ec != std::errc() || ptr == begin)
        return -2;
    const char* rest = ptr;
    while (rest < end && (*rest == ' ' || *rest == '\t'))
        ++rest;
    if (rest != end)
        return -2;
    // A negative size becomes 0, which validSize reports as out of range. Passing it on could be
    // confused with the special answers -1 and -2.
    if (negative && value > 0)
        return 0;
    // Capped before the cast, since converting a double beyond the range of int is undefined. The
    // cap is far above the limit in validSize.
    if (value * 20 > 2e9)
        return 2000000000;
    return int(value * 20);
}

QString CFontSizeCombo::TwipsToPointString(int twips)
{
    if (twips < 0)
        return QString();
    // Rounds to half points, which are 10 twips each: 240 gives 24 and "12", 245 gives 25 and
    // "12.5", 255 gives 26 and "13". Whole points are written without a decimal.
    const long h = (long(twips) + 5) / 10;
    if (h % 2 == 0)
        return QString::number(h / 2);
    return QString::asprintf("%.1f", double(h) * 0.5);
}

void CFontSizeCombo::SetTwipSize(int twips)
{
    // The text is left alone when it already means this size, so "12.0" is not rewritten to "12"
    // on each sync. A size of -1 empties the box.
    if (twips != GetTwipSize())
        SetTheText(TwipsToPointString(twips), true);
    m_nTwipsLast = twips;
}

void CFontSizeCombo::InsertSize(int twips)
{
    const QString text = TwipsToPointString(twips);
    // Compares the displayed text, so two sizes that round to the same half point are listed once.
    if (findText(text, Qt::MatchFixedString) >= 0)
        return;
    // The new size goes before the first larger one, or at the end if there is none, which keeps
    // the list ascending: 220 lands between 200 and 240. This relies on each item holding its
    // twips as data.
    int at = count();
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toInt() > twips) {
            at = i;
            break;
        }
    insertItem(at, text, twips);
}

void CFontSizeCombo::EnumFontSizes(const QString& face)
{
    const QString keep = currentText();
    clear();
    if (!face.isEmpty()) {
        m_nLogVert = logicalDpiY();
        if (QFontDatabase::isScalable(face)) {
            for (int pt : kStandardSizes)
                addItem(QString::asprintf("%d", pt), pt * 20);
        } else {
            for (int pt : QFontDatabase::pointSizes(face))
                InsertSize(pt * 20);
        }
    }
    // Put back last, because clear() empties the edit field and the first item added to an empty
    // list becomes the current one. With an empty face the list stays empty but the text survives.
    setEditText(keep);
}

void CFontSizeCombo::showPopup()
{
    // Runs before the list opens, so that the hook can still replace the items.
    if (m_onDropDown)
        m_onDropDown();
    QComboBox::showPopup();
}

// ---- bar -------------------------------------------------------------------

CFormatBar::CFormatBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("FormatBar"));
    setWindowTitle(LoadString(IDS_FORMATBAR_TITLE));
    const QFontMetrics fm(guiFont());
    const int avg = qMax(1, fm.averageCharWidth());

    m_pFontNameCombo = new CFontNameCombo(this);
    m_pFontNameCombo->setObjectName(QStringLiteral("FontName"));
    m_pFontNameCombo->setFixedWidth(48 * avg);
    // The resource text has two parts split by a line break: the first is the status tip, the rest
    // the tool tip. The buttons below use the same layout.
    m_pFontNameCombo->setToolTip(LoadString(IDC_FONTNAME).section(u'\n', 1));
    m_pFontNameCombo->setStatusTip(LoadString(IDC_FONTNAME).section(u'\n', 0, 0));
    m_pFontSizeCombo = new CFontSizeCombo(this);
    m_pFontSizeCombo->setObjectName(QStringLiteral("FontSize"));
    m_pFontSizeCombo->setFixedWidth(10 * avg + 20);
    m_pFontSizeCombo->setToolTip(LoadString(IDC_FONTSIZE).section(u'\n', 1));
    m_pFontSizeCombo->setStatusTip(LoadString(IDC_FONTSIZE).section(u'\n', 0, 0));
    m_pFontSizeCombo->m_onDropDown = [this] { CCommandRouter::Guard([this] { OnFontSizeDropDown(); }); };

    addWidget(m_pFontNameCombo);
    addSeparator();
    addWidget(m_pFontSizeCombo);
    addSeparator();
    struct Button {
        unsigned id;
        QIcon icon;
        bool checkable;
    };
    const Button buttons[] = {
        {ID_CHAR_BOLD, textIcon(QStringLiteral("B"), true, false, false), true},
        {ID_CHAR_ITALIC, textIcon(QStringLiteral("I"), false, true, false), true},
        {ID_CHAR_UNDERLINE, textIcon(QStringLiteral("U"), false, false, true), true},
        {ID_CHAR_COLOR, colorIcon(), false},
        {0, QIcon(), false},
        {ID_VIEW_VKEYBOARD, keyboardIcon(), false},
    };
    for (const Button& b : buttons) {
        // Id 0 marks a gap between groups, not a command.
        if (!b.id) {
            addSeparator();
            continue;
        }
        const QString tip = LoadString(b.id);
        QAction* a = CCommandBars::AddCommand(this, b.id, tip.section(u'\n', 1));
        a->setIcon(b.icon);
        a->setCheckable(b.checkable);
        a->setToolTip(tip.section(u'\n', 1));
        a->setStatusTip(tip.section(u'\n', 0, 0));
    }
    CCommandBars::ConnectBar(this);

    for (CLocalComboBox* box : {static_cast<CLocalComboBox*>(m_pFontNameCombo),
                                static_cast<CLocalComboBox*>(m_pFontSizeCombo)}) {
        // Events can arrive at the combo box or at its inner line edit, so both are watched;
        // eventFilter maps either one to its box.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        connect(box->view(), &QAbstractItemView::clicked, this, [this] { OnComboCloseUp(); });
    }
    m_pFontNameCombo->FillFontList();
    PositionCombos();

    m_idle = new QTimer(this);
    // The boxes follow the selection by asking four times a second; OnUpdateCmdUI skips the work
    // while the bar is hidden or being typed in.
    m_idle->setInterval(250);
    connect(m_idle, &QTimer::timeout, this, [this] { CCommandRouter::Guard([this] { OnUpdateCmdUI(); }); });
    m_idle->start();
}

CFormatBar::~CFormatBar() = default;

long CFormatBar::Notify(int code, CHARHDR* record)
{
    CHARHDR local;
    if (!record)
        record = &local;
    record->hwndFrom = this;
    record->idFrom = IDC_FORMATBAR;
    record->code = code;
    if (m_owner)
        return m_owner(code, record);
    return CCommandRouter::Instance().Notify(IDC_FORMATBAR, code, record);
}

void CFormatBar::PositionCombos()
{
    const int h = qMax(m_pFontNameCombo->sizeHint().height(), m_pFontSizeCombo->sizeHint().height());
    m_pFontNameCombo->setFixedHeight(h);
    m_pFontSizeCombo->setFixedHeight(h);
}

void CFormatBar::SyncToView()
{
    CHARHDR hdr;
    hdr.cf.cbSize = CHARFORMAT::kSize;
    // An answer of 0 means that no pane supplied a format. The boxes are then disabled but keep
    // their old text.
    if (Notify(FN_GETFORMAT, &hdr) == 0) {
        m_pFontNameCombo->setEnabled(false);
        m_pFontSizeCombo->setEnabled(false);
        return;
    }
    m_pFontNameCombo->setEnabled(true);
    m_pFontSizeCombo->setEnabled(true);
    // A field counts only when its mask bit is set in the answer. Otherwise the box is blanked, as
    // the value cannot be relied on for the selection.
    if ((hdr.cf.dwMask & CFM_FACE) && (hdr.cf.dwMask & CFM_CHARSET))
        m_pFontNameCombo->MatchFont(hdr.cf.FaceName(), hdr.cf.bCharSet);
    else
        m_pFontNameCombo->SetTheText(QString(), true);
    m_pFontSizeCombo->SetTwipSize((hdr.cf.dwMask & CFM_SIZE) ? hdr.cf.yHeight : -1);
    m_pFontNameCombo->m_bEdited = false;
    m_pFontSizeCombo->m_bEdited = false;
}

void CFormatBar::OnUpdateCmdUI()
{
    if (!isVisible())
        return;
    QWidget* focus = QApplication::focusWidget();
    // A sync while the user is typing would overwrite the unfinished text, so it waits until the
    // focus has left both boxes.
    if (focus && (m_pFontNameCombo->isAncestorOf(focus) || focus == m_pFontNameCombo ||
                  m_pFontSizeCombo->isAncestorOf(focus) || focus == m_pFontSizeCombo))
        return;
    SyncToView();
}

void CFormatBar::sendFormat(const CHARFORMAT& cf)
{
    CHARHDR hdr;
    hdr.cf = cf;
    // Set here for both commit paths, so that they fill in just the mask and the fields it names.
    hdr.cf.cbSize = CHARFORMAT::kSize;
    Notify(FN_SETFORMAT, &hdr);
}

void CFormatBar::OnFontNameKillFocus()
{
    m_pFontNameCombo->m_bEdited = false;
    QString text = m_pFontNameCombo->GetTheText();
    // Completes a typed beginning to the first listed name that fits, then reads the result back.
    // An empty name sends nothing and leaves the selection's font as it was.
    m_pFontNameCombo->SetTheText(text, false);
    text = m_pFontNameCombo->GetTheText();
    if (text.isEmpty())
        return;
    CHARFORMAT cf;
    cf.dwMask = CFM_FACE | CFM_CHARSET;
    const int i = m_pFontNameCombo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (const CFontEntry* e = m_pFontNameCombo->EntryAt(i)) {
        cf.SetFaceName(e->m_strName);
        cf.bCharSet = e->m_nCharSet;
        cf.bPitchAndFamily = e->m_nPitchAndFamily;
    } else {
        cf.SetFaceName(text);
        // A name that is not in the list is still sent, with character set 1, the value MatchFont
        // takes as any.
        cf.bCharSet = 1;
        cf.bPitchAndFamily = 0;
    }
    sendFormat(cf);
}

bool CFormatBar::validSize(int twips)
{
    if (twips == -2) {
        AfxMessageBox(IDS_INVALID_NUMBER, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The limits are 1 point (20 twips) and 1638 points (32760 twips). An empty box (-1) passes
    // without a message, so callers must deal with it themselves.
    if ((twips >= 0 && twips < 20) || twips > 32760) {
        AfxMessageBox(IDS_INVALID_FONTSIZE, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

void CFormatBar::OnFontSizeKillFocus()
{
    // Cleared before validSize can open a message box: that box takes the focus, and a FocusOut
    // with the flag still set would start a second commit.
    m_pFontSizeCombo->m_bEdited = false;
    const int twips = m_pFontSizeCombo->GetTwipSize();
    if (!validSize(twips) || twips <= 0)
        return;
    CHARFORMAT cf;
    cf.dwMask = CFM_SIZE;
    cf.yHeight = twips;
    sendFormat(cf);
}

void CFormatBar::OnFontSizeDropDown()
{
    const QString name = m_pFontNameCombo->GetTheText();
    QString face;
    const int i = m_pFontNameCombo->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // A name that is not listed leaves the face empty, and the size list then opens without
    // entries.
    if (const CFontEntry* e = m_pFontNameCombo->EntryAt(i))
        face = e->m_strName;
    int twips = m_pFontSizeCombo->GetTwipSize();
    // After the message, unusable text is replaced by the size last shown: with "abc" in the box
    // and 240 remembered, it returns to "12".
    if (!validSize(twips))
        twips = m_pFontSizeCombo->m_nTwipsLast;
    m_pFontSizeCombo->EnumFontSizes(face);
    m_pFontSizeCombo->SetTwipSize(twips);
}

void CFormatBar::OnComboCloseUp()
{
    Notify(NM_RETURN, nullptr);
}

void CFormatBar::OnClose()
{
    GetAppSettings().m_bViewFormatBar = 0;
}

void CFormatBar::closeEvent(QCloseEvent* event)
{
    OnClose();
    QToolBar::closeEvent(event);
}

bool CFormatBar::eventFilter(QObject* watched, QEvent* event)
{
    CLocalComboBox* box = nullptr;
    if (watched == m_pFontNameCombo || watched == m_pFontNameCombo->lineEdit())
        box = m_pFontNameCombo;
    else if (watched == m_pFontSizeCombo || watched == m_pFontSizeCombo->lineEdit())
        box = m_pFontSizeCombo;
    if (!box)
        return QToolBar::eventFilter(watched, event);

    bool handled = false;
    CCommandRouter::Guard([&] {
        const auto commit = [&] {
            // Without an edit nothing is sent, so passing through a box does not reformat the
            // selection.
            if (!box->m_bEdited)
                return;
            if (box == m_pFontNameCombo)
                OnFontNameKillFocus();
            else
                OnFontSizeKillFocus();
        };
        if (event->type() == QEvent::FocusOut) {
            // The event is not marked as handled, because Qt must still do its own work for the
            // lost focus.
            commit();
            return;
        }
        if (event->type() != QEvent::KeyPress)
            return;
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Committing first clears m_bEdited, so the FocusOut caused by setFocus does not send
            // the format twice. Tab and Backtab do the same here, since there are just two boxes
            // to switch between.
            commit();
            (box == m_pFontNameCombo ? static_cast<QWidget*>(m_pFontSizeCombo) : m_pFontNameCombo)->setFocus(Qt::TabFocusReason);
            handled = true;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            commit();
            Notify(NM_RETURN, nullptr);
            handled = true;
            break;
        case Qt::Key_Escape:
            // When the owner answers, this restores the selection's values and drops the edit, so
            // the focus change that follows does not commit the abandoned text.
            SyncToView();
            Notify(NM_RETURN, nullptr);
            handled = true;
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // A plain arrow opens the closed list instead of stepping to the next item. With Alt
            // or Ctrl held, or the list open, Qt handles the key.
            if (!(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) && !box->view()->isVisible()) {
                box->showPopup();
                handled = true;
            }
            break;
        default: break;
        }
    });
    return handled || QToolBar::eventFilter(watched, event);
}
