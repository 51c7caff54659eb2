/*
 * Edits one key through pointers handed in by SetKey, which has to come before the first show
 * because onInit fills the fields only then. Font, paste flags and shortcut are written to the key
 * as they change, while the text and the diacritics flag wait in the controls until accept. Two
 * modes steer the input: while m_bCapturing is set, key presses go to TryShortcut instead of the
 * controls, and while m_bWatching is set, clipboard changes reach OnClipboardChanged. Both modes
 * end in done, however the dialog closes.
 */
#include "keyboard/ui/keypropertiesdialog.h"

#include "keyboard/keyboardids.h"
#include "keyboard/keyproperties.h"
#include "keyboard/keystorage.h"
#include "keyboard/ui/keyfont.h"
#include "platform/charformatbridge.h"
#include "platform/commands.h"
#include "platform/keyevents.h"
#include "platform/strings.h"
#include "platform/windowservices.h"
#include "shell/fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <cmath>

namespace {

QPushButton* makeButton(const QString& text, unsigned id, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    // An auto-default button becomes the default one when it gets the focus; with this off, Enter
    // keeps meaning Ok.
    b->setAutoDefault(false);
    return b;
}

QCheckBox* makeCheck(const QString& text, unsigned id, QWidget* parent)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::number(id));
    return c;
}

// A logical font (heights in display pixels) as a QFont and back.
QFont toQFont(const LOGFONT& lf, const QFont& base)
{
    QFont font = FontWithLogFontStyle(lf, base);
    // The sign of the height is dropped and pixels become points: at 96 pixels per inch a height
    // of -16 gives 16 * 72 / 96 = 12 points. A height of 0 keeps the size of the base font.
    if (lf.lfHeight != 0)
        font.setPointSizeF(std::abs(lf.lfHeight) * 72.0 / DisplayLogPixelsY());
    return font;
}

LOGFONT toLogFont(const QFont& font)
{
    LOGFONT lf;
    lf.SetFaceName(font.family());
    // The reverse of toQFont: 12 points at 96 pixels per inch give -16. The minus sign marks a
    // character height, as logical fonts define it, rather than a cell height.
    lf.lfHeight = -qRound(font.pointSizeF() * DisplayLogPixelsY() / 72.0);
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    return lf;
}

CHARFORMAT withoutSize(CHARFORMAT cf)
{
    // Clearing the mask bit is enough: the size value stays in the structure but no longer counts
    // as set. The parameter is a copy, so the key's own format keeps its size.
    cf.dwMask &= ~quint32(CFM_SIZE);
    return cf;
}

// Whether clipboard contents carry a font of their own (plain text does not).
bool carriesFont(const QMimeData& data)
{
    return data.hasHtml() || data.hasFormat(QStringLiteral("text/rtf")) ||
           data.hasFormat(QStringLiteral("application/rtf"));
}

} // namespace

CKeyCharEdit::CKeyCharEdit(QWidget* parent) : QTextEdit(parent)
{
    setObjectName(QString::number(IDC_KEY_CHARS));
    setAcceptRichText(true);
    setLineWrapMode(QTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The field's own size, which the key's format does not change.
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    setFont(f);
    // The document gets the enlarged font as well, so text without a size of its own is laid out
    // at the size the fixed height below is measured for.
    document()->setDefaultFont(f);
    setFixedHeight(fontMetrics().height() + 14);
}

CKeyPropertiesDialog::CKeyPropertiesDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_KEY_PROPERTIES));
    setWindowTitle(QStringLiteral("Properties of the virtual key"));
    setFocusPolicy(Qt::StrongFocus);

    m_pChars = new CKeyCharEdit(this);
    m_pCharMap = makeButton(QStringLiteral("..."), IDC_KEY_CHARMAP, this);
    m_pFontLabel = new QLabel(QStringLiteral("Current Font"), this);
    m_pFontLabel->setObjectName(QString::number(IDC_KEY_FONT_LABEL));
    m_pFontLabel->setFrameShape(QFrame::StyledPanel);
    m_pFontLabel->setMinimumWidth(220);
    m_pFont = makeButton(QStringLiteral("..."), IDC_KEY_FONT, this);
    m_pNoPasteFont = makeCheck(QStringLiteral("Do not paste &font format"), IDC_KEY_NO_PASTE_FONT, this);
    m_pNoPasteSize = makeCheck(QStringLiteral("Do not paste font &size"), IDC_KEY_NO_PASTE_SIZE, this);
    m_pDiacritics = makeCheck(QStringLiteral("Make &diacritics visible"), IDC_KEY_DIACRITICS, this);
    m_pShortcut = new QLineEdit(this);
    m_pShortcut->setObjectName(QString::number(IDC_KEY_SHORTCUT));
    m_pShortcut->setReadOnly(true);
    m_pCapture = makeButton(QStringLiteral("Start captur&e"), IDC_KEY_CAPTURE, this);
    m_pCapture->setCheckable(true);
    m_pReset = makeButton(QStringLiteral("&Reset"), IDC_KEY_RESET, this);
    m_pOk = makeButton(QStringLiteral("Ok"), 1, this);
    m_pOk->setDefault(true);
    m_pCancel = makeButton(QStringLiteral("Cancel"), 2, this);
    m_pHelp = makeButton(QStringLiteral("&Help"), 9, this);
    for (QPushButton* small : {m_pCharMap, m_pFont})
        small->setFixedWidth(small->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 20);

    auto* charsLabel = new QLabel(QStringLiteral("&Character(s):"), this);
    charsLabel->setBuddy(m_pChars);
    auto* shortcutLabel = new QLabel(QStringLiteral("Shortcu&t:"), this);
    shortcutLabel->setBuddy(m_pShortcut);

    auto* grid = new QGridLayout;
    grid->addWidget(charsLabel, 0, 0, 1, 2);
    grid->addWidget(m_pChars, 1, 0);
    grid->addWidget(m_pCharMap, 1, 1, Qt::AlignTop);
    grid->addWidget(m_pFontLabel, 2, 0);
    grid->addWidget(m_pFont, 2, 1);
    grid->addWidget(m_pNoPasteFont, 3, 0, 1, 2);
    grid->addWidget(m_pNoPasteSize, 4, 0, 1, 2);
    grid->addWidget(m_pDiacritics, 5, 0, 1, 2);
    grid->addWidget(shortcutLabel, 6, 0, 1, 2);
    auto* shortcutRow = new QHBoxLayout;
    shortcutRow->addWidget(m_pShortcut, 1);
    shortcutRow->addWidget(m_pCapture);
    shortcutRow->addWidget(m_pReset);
    grid->addLayout(shortcutRow, 7, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    buttons->addWidget(m_pHelp);
    buttons->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(buttons);

    connect(m_pOk, &QPushButton::clicked, this, &CKeyPropertiesDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CKeyPropertiesDialog::reject);
    connect(m_pHelp, &QPushButton::clicked, this, [] { GetWindowServices().ShowHelp(HID_KEY_PROPERTIES); });
    connect(m_pCharMap, &QPushButton::clicked, this, [this] {
        // Forgets the last capture, so that copying the same character again after opening the map
        // is not dropped as a repeat.
        m_strLastCaptured.clear();
        CCommandRouter::Instance().Execute(ID_CHARACTER_MAP);
    });
    connect(m_pFont, &QPushButton::clicked, this, &CKeyPropertiesDialog::ChooseKeyFont);
    // The check boxes are wired to clicked, which setChecked does not emit. UpdateFontLabel and
    // FillCharField can therefore set the boxes without running these handlers again.
    connect(m_pNoPasteFont, &QCheckBox::clicked, this, &CKeyPropertiesDialog::onNoPasteFont);
    connect(m_pNoPasteSize, &QCheckBox::clicked, this, &CKeyPropertiesDialog::onNoPasteSize);
    connect(m_pDiacritics, &QCheckBox::clicked, this, &CKeyPropertiesDialog::onDiacriticsToggled);
    connect(m_pCapture, &QPushButton::clicked, this, [this](bool on) {
        if (on)
            StartCapture();
        else
            endCapture();
    });
    connect(m_pReset, &QPushButton::clicked, this, &CKeyPropertiesDialog::Reset);
    // While capturing, the dialog keeps the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus that lands on a control inside the dialog is pulled back, because the control
        // would receive the keys meant for keyPressEvent. Focus going to another window is left
        // alone.
        if (m_bCapturing && now && now != this && isAncestorOf(now))
            setFocus(Qt::OtherFocusReason);
    });
}

CKeyPropertiesDialog::~CKeyPropertiesDialog() = default;

void CKeyPropertiesDialog::SetKey(CKeyStorage* keys, KeyContent* key, const KeyContent* original)
{
    // The pointers are only borrowed: the dialog does not delete them, so the key and its set must
    // outlive its use. With a null key the handlers leave everything as it is.
    m_pKeys = keys;
    m_pKey = key;
    m_pOriginal = original;
    UpdateFontLabel();
}

QString CKeyPropertiesDialog::FormatShortcut() const
{
    return m_pKey ? ::FormatShortcut(m_pKey->m_nVirtualKey, m_pKey->m_nModifierCode) : QString();
}

void CKeyPropertiesDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Later shows of the same dialog skip this, so the controls are not filled a second time.
    if (!m_bInitialised)
        onInit();
}

void CKeyPropertiesDialog::onInit()
{
    m_bInitialised = true;
    m_strShortcut = FormatShortcut();
    m_pShortcut->setText(m_strShortcut);
    FillCharField();
    UpdateFontLabel();
    // The flag pairs this connection with the disconnect in done; a second connection would handle
    // each clipboard change twice.
    if (!m_bWatching) {
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                &CKeyPropertiesDialog::OnClipboardChanged);
        m_bWatching = true;
    }
    m_pChars->setFocus(Qt::OtherFocusReason);
}

void CKeyPropertiesDialog::applyKeyFormatToField()
{
    if (!m_pKey || !m_pKey->GetCharFormat())
        return;
    // A cursor of its own formats the whole document without disturbing the selection the user
    // sees in the field.
    QTextCursor c(m_pChars->document());
    c.select(QTextCursor::Document);
    ApplyCharFormat(c, withoutSize(*m_pKey->GetCharFormat()));
    // Text typed into an empty field takes the format too.
    m_pChars->setCurrentCharFormat(ToTextCharFormat(withoutSize(*m_pKey->GetCharFormat())));
}

void CKeyPropertiesDialog::FillCharField()
{
    if (!m_pKey)
        return;
    // Plain text drops the formats of the earlier contents, so the key's format has to be applied
    // after it, and the selection made last.
    m_pChars->setPlainText(CharFieldText(m_pKey->GetText(), m_pKey->m_bDiacritics));
    applyKeyFormatToField();
    m_pChars->selectAll();
    m_pDiacritics->setChecked(m_pKey->m_bDiacritics);
}

void CKeyPropertiesDialog::UpdateFontLabel()
{
    if (!m_pKey)
        return;
    const CHARFORMAT* cf = m_pKey->GetCharFormat();
    m_strFont = cf ? DescribeCharFormat(*cf) : LoadString(IDS_NO_FONT_FORMAT);
    m_pFontLabel->setText(m_strFont);
    // The size box matters only when the font is pasted at all, so it is greyed out otherwise.
    m_pNoPasteSize->setEnabled(m_pKey->m_bPasteFont);
    m_pNoPasteFont->setChecked(!m_pKey->m_bPasteFont);
    // A key without a format pastes no size either, so the box shows ticked for it, as it does for
    // a format whose size bit is clear.
    m_pNoPasteSize->setChecked(!cf || !(cf->dwMask & CFM_SIZE));
}

bool CKeyPropertiesDialog::TryShortcut(qint32 vk, qint32 code)
{
    if (!m_pKey)
        return false;
    return ::TryShortcut(*m_pKey, m_pKeys, vk, code, m_pOriginal);
}

void CKeyPropertiesDialog::StartCapture()
{
    m_bCapturing = true;
    m_pCapture->setChecked(true);
    // The dialog itself takes the focus, away from the button just clicked; otherwise a key such
    // as Space would press the button instead of being captured.
    setFocus(Qt::OtherFocusReason);
}

void CKeyPropertiesDialog::endCapture()
{
    m_bCapturing = false;
    m_pCapture->setChecked(false);
    // Read back from the key, so the field shows the new shortcut after a successful capture and
    // the old one after a capture that was broken off.
    m_strShortcut = FormatShortcut();
    m_pShortcut->setText(m_strShortcut);
}

bool CKeyPropertiesDialog::event(QEvent* e)
{
    // While capturing, no shortcut of the program takes a key away from it.
    if (m_bCapturing && e->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the combination as an ordinary key press, which
        // then arrives in keyPressEvent.
        e->accept();
        return true;
    }
    return QDialog::event(e);
}

void CKeyPropertiesDialog::keyPressEvent(QKeyEvent* e)
{
    if (!m_bCapturing) {
        QDialog::keyPressEvent(e);
        return;
    }
    // Every key goes to the capture, Enter and Escape too.
    e->accept();
    qint32 vk = 0, code = 0;
    // A key that makes no shortcut, or one that TryShortcut refuses, leaves the capture running,
    // so the user can simply press another.
    if (!KeyEventToShortcut(*e, vk, code) || !TryShortcut(vk, code))
        return;
    endCapture();
    // This must follow endCapture: while m_bCapturing is still set, the focusChanged handler would
    // send the focus straight back to the dialog.
    m_pCapture->setFocus(Qt::OtherFocusReason);
}

bool CKeyPropertiesDialog::focusNextPrevChild(bool next)
{
    if (m_bCapturing)
        return false; // Tab is a key to capture
    return QDialog::focusNextPrevChild(next);
}

void CKeyPropertiesDialog::Reset()
{
    setFocus(Qt::OtherFocusReason);
    if (m_pKey)
        m_pKey->SetShortcut(0, 0);
    // Called even when no capture is running, because it also refreshes the shortcut field, which
    // is now empty.
    endCapture();
}

bool CKeyPropertiesDialog::RunFontDialog(LOGFONT& font)
{
    bool ok = false;
    // Cancel leaves the caller's font untouched. The field's font serves as the base, so it
    // supplies what the logical font leaves open.
    const QFont chosen = QFontDialog::getFont(&ok, toQFont(font, m_pChars->font()), this);
    if (ok)
        font = toLogFont(chosen);
    return ok;
}

void CKeyPropertiesDialog::ChooseKeyFont()
{
    if (!m_pKey)
        return;
    LOGFONT lf = m_pKey->GetCharFormat() ? CharFormatToLogFont(*m_pKey->GetCharFormat()) : LOGFONT();
    if (!RunFontDialog(lf))
        return;
    const CHARFORMAT cf = LogFontToCharFormat(lf);
    m_pKey->SetCharFormat(&cf);
    // The key now holds the format with its size, but the field takes it without, so a 72-point
    // choice does not outgrow the fixed height.
    applyKeyFormatToField();
    UpdateFontLabel();
}

void CKeyPropertiesDialog::onNoPasteFont(bool on)
{
    if (!m_pKey)
        return;
    // The box is worded as a negative: ticked means the font is not pasted. The refresh afterwards
    // enables or greys the size box to match.
    m_pKey->m_bPasteFont = !on;
    UpdateFontLabel();
}

void CKeyPropertiesDialog::onNoPasteSize(bool on)
{
    // Without a format there is no size flag to change, and UpdateFontLabel then puts the tick
    // back that the user removed.
    if (m_pKey && m_pKey->m_pCharFormat)
        SetPastesSize(*m_pKey->m_pCharFormat, !on);
    UpdateFontLabel();
}

void CKeyPropertiesDialog::onDiacriticsToggled(bool on)
{
    // Put in or take away the blank in front, keeping the field's formats.
    const QString text = m_pChars->toPlainText();
    // Equal texts mean the blank is already as wanted. Otherwise the lengths tell the direction: a
    // longer result needs the blank inserted, a shorter one needs it removed.
    const QString wanted = ToggleDiacriticsBlank(text, on);
    if (wanted == text)
        return;
    QTextCursor c(m_pChars->document());
    c.movePosition(QTextCursor::Start);
    if (wanted.size() > text.size()) {
        c.insertText(QStringLiteral(" "));
    } else {
        // By position, not by character: the blank and a combining accent
        // behind it are one character to the cursor.
        c.setPosition(1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
}

void CKeyPropertiesDialog::OnClipboardChanged()
{
    // Only a copy made while the character map is in front counts; copies from elsewhere leave the
    // key alone.
    if (!m_pKey || !GetWindowServices().IsCharMapInFront())
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Contents without text (a picture) take nothing: the field keeps its text.
    if (!data || !data->hasText())
        return;
    const QString text = data->text();
    // A repeated notification for the same text is dropped, so it cannot undo what the user has
    // changed in the field since.
    if (text.isEmpty() || text == m_strLastCaptured)
        return;
    m_pChars->clear();
    m_strLastCaptured = text;
    if (carriesFont(*data)) {
        m_pChars->PasteMimeData(data);
        // The first character stands for the whole paste: its format, less the size, becomes the
        // key's format. This runs before a blank is put in front, or the blank would be the
        // character examined.
        QTextCursor first(m_pChars->document());
        first.movePosition(QTextCursor::Start);
        first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        const CHARFORMAT cf = withoutSize(SelectionCharFormat(first));
        m_pKey->SetCharFormat(&cf);
    } else {
        // Plain text carries no font: the key keeps its format.
        m_pChars->insertPlainText(text);
        applyKeyFormatToField();
    }
    if (m_pDiacritics->isChecked())
        onDiacriticsToggled(true); // the captured text gets its blank in front
    UpdateFontLabel();
    QTextCursor range(m_pChars->document());
    // Selects backwards from the end by the length of the captured text, which leaves out a blank
    // in front: with " a" in the field only "a" is selected, so the next typing replaces the
    // letter and keeps the blank.
    range.movePosition(QTextCursor::End);
    range.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, int(text.size()));
    m_pChars->setTextCursor(range);
}

void CKeyPropertiesDialog::accept()
{
    if (m_pKey) {
        const bool diacritics = m_pDiacritics->isChecked();
        // Text and diacritics flag are taken from the controls together, since KeyTextFromField
        // needs the flag to interpret the field. The key must be complete before QDialog::accept,
        // which ends the dialog.
        m_pKey->SetText(KeyTextFromField(m_pChars->toPlainText(), diacritics));
        m_pKey->m_bDiacritics = diacritics;
    }
    QDialog::accept();
}

void CKeyPropertiesDialog::done(int result)
{
    // Both accept and reject pass through here, so a closed dialog no longer takes clipboard text,
    // and the focus handler stops pulling the focus back.
    if (m_bWatching) {
        disconnect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                   &CKeyPropertiesDialog::OnClipboardChanged);
        m_bWatching = false;
    }
    m_bCapturing = false;
    QDialog::done(result);
}
