/*
 * Two option sheets, one for checking answers and one for the course of a review, built from pages
 * that hold plain members beside their controls. Load copies the stored options into the page
 * members, UpdateData moves values between members and controls, and Store copies the members back
 * once the sheet is accepted. Colours and styles go straight into the members when picked, and the
 * comment and markup pages redraw a preview from those members. Colour picks pass through one
 * replaceable popup function shared by both pages.
 */
#include "review/ui/optionsheets.h"

#include "platform/strings.h"
#include "platform/ui/intfield.h"
#include "review/checker.h"
#include "review/reviewids.h"
#include "richedit/richeditids.h"
#include "richedit/ui/colormenu.h"
#include "shell/appsettings.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

using reviewui::Named;

namespace {

// Style list position to effect bits.
constexpr int kStyleBits[8] = {0, CFE_UNDERLINE, CFE_BOLD, CFE_ITALIC, CFE_UNDERLINE | CFE_BOLD,
                               CFE_UNDERLINE | CFE_ITALIC, CFE_BOLD | CFE_ITALIC,
                               CFE_UNDERLINE | CFE_BOLD | CFE_ITALIC};


// Runs the menu below the button and returns the picked entry's command id, or 0 when it was
// dismissed; the callers take 0 as no choice.
unsigned popColorMenu(QPushButton* button)
{
    CColorMenu menu(button);
    // The pick belongs to the sheet: the menu's entries must not also reach a
    // window's own colour command.
    for (QAction* action : menu.actions())
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    QAction* chosen = menu.exec(ColorMenuPosition(button));
    return chosen ? chosen->data().toUInt() : 0;
}

// Shared by the comment and markup pages and never null, because SetColorMenuPopup replaces null
// with the built-in menu; the pages call it without a test.
ColorMenuPopup g_popup = &popColorMenu;

// A colour button shows its colour as a small swatch.
void showColor(QPushButton* button, COLORREF color)
{
    QPixmap pm(16, 12);
    pm.fill(ToQColor(color));
    QPainter p(&pm);
    p.setPen(Qt::black);
    // One less in each direction, since a one-pixel outline is drawn on the far edge too; the full
    // size would put it outside the pixmap.
    p.drawRect(0, 0, pm.width() - 1, pm.height() - 1);
    p.end();
    button->setIcon(QIcon(pm));
}

QCheckBox* check(QWidget* page, unsigned textId, int id)
{
    return Named(new QCheckBox(LoadString(textId), page), id);
}

// The option members are ints, so a ticked box is stored as 1 and a clear one as 0.
int checked(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

QTextEdit* preview(QWidget* page)
{
    auto* edit = Named(new QTextEdit(page), 1162);
    edit->setReadOnly(true);
    edit->setFixedHeight(48);
    return edit;
}

// A text edit for seconds with its unit after it.
QLineEdit* secondsField(QWidget* page, QGridLayout* grid, int row, int id)
{
    // The edit and its unit go into column 1 of the row; the caller puts the matching check box
    // into column 0.
    auto* edit = Named(new QLineEdit(page), id);
    edit->setMaximumWidth(60);
    auto* box = new QHBoxLayout;
    box->addWidget(edit);
    box->addWidget(new QLabel(LoadString(IDS_SECONDS), page));
    box->addStretch(1);
    grid->addLayout(box, row, 1);
    return edit;
}

} // namespace

// Looks for an exact match of the whole bit set: CFE_UNDERLINE | CFE_BOLD is position 4. A set
// that is not in the table, for instance one with a further effect bit, falls back to position 0,
// the plain style.
int StyleToPosition(int effects)
{
    for (int i = 0; i < 8; ++i)
        if (kStyleBits[i] == effects)
            return i;
    return 0;
}

// The reverse of StyleToPosition. The range check also covers -1, which a combo box reports when
// nothing is selected, and turns it into no effects.
int PositionToStyle(int position) { return position >= 0 && position < 8 ? kStyleBits[position] : 0; }

// Passing null restores the built-in menu. The previous function comes back so that the caller can
// reinstate it afterwards.
ColorMenuPopup SetColorMenuPopup(ColorMenuPopup popup)
{
    ColorMenuPopup previous = g_popup;
    g_popup = popup ? popup : &popColorMenu;
    return previous;
}

QPoint ColorMenuPosition(const QPushButton* button)
{
    return button->mapToGlobal(QPoint(0, button->height()));
}

// ---------------------------------------------------------------------------
// General

CCompareBasicPage::CCompareBasicPage(QWidget* parent) : CPropertyPage(kTemplate, IDS_PAGE_GENERAL, parent)
{
    auto* layout = new QVBoxLayout(this);
    m_pIgnoreCase = check(this, IDS_NOT_CASE_SENSITIVE, 1020);
    layout->addWidget(m_pIgnoreCase);
    // Both buttons are children of the page, and radio buttons with the same parent exclude each
    // other without a QButtonGroup.
    m_pExact = Named(new QRadioButton(LoadString(IDS_EXACT_MATCH), this), 1022);
    m_pAnyOrder = Named(new QRadioButton(LoadString(IDS_IGNORE_WORD_ORDER), this), 1023);
    layout->addWidget(m_pExact);
    layout->addWidget(m_pAnyOrder);
    auto* group = new QGroupBox(LoadString(IDS_IGNORE_CHARACTERS), this);
    auto* grid = new QGridLayout(group);
    m_pIgnore1 = Named(new QLineEdit(group), 1019);
    m_pIgnore2 = Named(new QLineEdit(group), 1027);
    auto* l1 = new QLabel(LoadString(IDS_FRONTS), group);
    auto* l2 = new QLabel(LoadString(IDS_BACKS), group);
    l1->setBuddy(m_pIgnore1);
    l2->setBuddy(m_pIgnore2);
    grid->addWidget(l1, 0, 0);
    grid->addWidget(m_pIgnore1, 0, 1);
    grid->addWidget(l2, 1, 0);
    grid->addWidget(m_pIgnore2, 1, 1);
    layout->addWidget(group);
    layout->addStretch(1);
}

// With save true the controls are read into the members, with false the members are shown in the
// controls. The other pages follow the same convention; a false result, which this page never
// gives, means that a field could not be read.
bool CCompareBasicPage::UpdateData(bool save)
{
    if (save) {
        m_bIgnoreCase = checked(m_pIgnoreCase);
        // -1 stands for neither button chosen. Such a value checks neither button when a new page
        // is filled, so it comes back as -1 unless the user picks one.
        m_nWordCheck = m_pExact->isChecked() ? 0 : m_pAnyOrder->isChecked() ? 1 : -1;
        m_strIgnore1 = m_pIgnore1->text();
        m_strIgnore2 = m_pIgnore2->text();
        return true;
    }
    m_pIgnoreCase->setChecked(m_bIgnoreCase != 0);
    m_pExact->setChecked(m_nWordCheck == 0);
    m_pAnyOrder->setChecked(m_nWordCheck == 1);
    m_pIgnore1->setText(m_strIgnore1);
    m_pIgnore2->setText(m_strIgnore2);
    return true;
}

// ---------------------------------------------------------------------------
// Comments

CCompareCommentPage::CCompareCommentPage(QWidget* parent) : CPropertyPage(kTemplate, IDS_PAGE_COMMENTS, parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* delimiters = new QGroupBox(LoadString(IDS_COMMENT_DELIMITERS), this);
    auto* grid = new QGridLayout(delimiters);
    m_pStart = Named(new QLineEdit(delimiters), 1026);
    m_pEnd = Named(new QLineEdit(delimiters), 1025);
    auto* ls = new QLabel(LoadString(IDS_COMMENT_START), delimiters);
    auto* le = new QLabel(LoadString(IDS_COMMENT_END), delimiters);
    ls->setBuddy(m_pStart);
    le->setBuddy(m_pEnd);
    grid->addWidget(ls, 0, 0);
    grid->addWidget(m_pStart, 0, 1);
    grid->addWidget(le, 1, 0);
    grid->addWidget(m_pEnd, 1, 1);
    m_pColor1 = Named(new QPushButton(LoadString(IDS_COLOR1), delimiters), 1164);
    m_pColor2 = Named(new QPushButton(LoadString(IDS_COLOR2), delimiters), 2023);
    grid->addWidget(m_pColor1, 0, 2);
    grid->addWidget(m_pColor2, 1, 2);
    layout->addWidget(delimiters);
    m_pPreview = preview(this);
    layout->addWidget(m_pPreview);
    auto* compose = new QGroupBox(LoadString(IDS_COMPOSE_MODE), this);
    auto* row = new QHBoxLayout(compose);
    m_pString = Named(new QLineEdit(compose), 1027);
    auto* li = new QLabel(LoadString(IDS_INSERT_THIS), compose);
    li->setBuddy(m_pString);
    row->addWidget(li);
    row->addWidget(m_pString);
    layout->addWidget(compose);
    layout->addStretch(1);

    connect(m_pColor1, &QPushButton::clicked, this, [this] { OnColorButton(0); });
    connect(m_pColor2, &QPushButton::clicked, this, [this] { OnColorButton(1); });
    // textChanged fires for typing and for a setText that changes the text, so the member and the
    // preview follow the field in both cases.
    connect(m_pStart, &QLineEdit::textChanged, this, [this] {
        m_strCommentStart = m_pStart->text();
        RefreshPreview();
    });
    connect(m_pEnd, &QLineEdit::textChanged, this, [this] {
        m_strCommentEnd = m_pEnd->text();
        RefreshPreview();
    });
}

bool CCompareCommentPage::UpdateData(bool save)
{
    if (save) {
        // The two colours need no reading back, because OnColorCommand writes them to the members
        // as soon as they are picked.
        m_strCommentStart = m_pStart->text();
        m_strCommentEnd = m_pEnd->text();
        m_strCommentString = m_pString->text();
        return true;
    }
    // The fields are set first: each text change refreshes the preview from them.
    const QString start = m_strCommentStart, end = m_strCommentEnd;
    // This call may already run the textChanged handler, which draws the preview with
    // m_strCommentEnd from the member, so the members must be complete before it.
    m_pStart->setText(start);
    m_pEnd->setText(end);
    m_pString->setText(m_strCommentString);
    showColor(m_pColor1, m_crColor1);
    showColor(m_pColor2, m_crColor2);
    return true;
}

// setText with an unchanged text raises no signal, so loaded colours alone would not reach the
// preview; drawing on activation covers that.
void CCompareCommentPage::OnSetActive() { RefreshPreview(); }

void CCompareCommentPage::OnColorButton(int which)
{
    // Stored before the menu opens, because OnColorCommand takes the target from this member and
    // not from an argument.
    m_nWhichColor = which;
    if (const unsigned id = g_popup(which == 0 ? m_pColor1 : m_pColor2))
        OnColorCommand(id);
}

void CCompareCommentPage::OnColorCommand(unsigned id)
{
    // The bounds are inclusive, so the automatic entry counts as a colour. Any other id leaves
    // colour, swatch and preview alone.
    if (id < ID_COLOR_FIRST || id > ID_COLOR_AUTOMATIC)
        return;
    const COLORREF color = CColorMenu::GetColor(id);
    if (m_nWhichColor == 0) {
        m_crColor1 = color;
        showColor(m_pColor1, color);
    } else {
        m_crColor2 = color;
        showColor(m_pColor2, color);
    }
    RefreshPreview();
}

// Rebuilds the sample from nothing: start delimiter, sample comment, end delimiter. Each insertion
// names its format, which keeps the first colour on the delimiters and the second on the text
// between; an empty delimiter simply adds nothing.
void CCompareCommentPage::RefreshPreview()
{
    m_pPreview->clear();
    QTextCursor cursor(m_pPreview->document());
    QTextCharFormat delimiter, word;
    delimiter.setForeground(ToQColor(m_crColor1));
    word.setForeground(ToQColor(m_crColor2));
    cursor.insertText(m_strCommentStart, delimiter);
    cursor.insertText(LoadString(IDS_PREVIEW_COMMENT), word);
    cursor.insertText(m_strCommentEnd, delimiter);
}

// ---------------------------------------------------------------------------
// Markup

CCompareHighlightingPage::CCompareHighlightingPage(QWidget* parent)
    : CPropertyPage(kTemplate, IDS_PAGE_MARKUP, parent)
{
    auto* layout = new QVBoxLayout(this);
    m_pMarkAnswer = check(this, IDS_MARK_RESPONSE, 1157);
    m_pMarkSolution = check(this, IDS_MARK_SOLUTION, 1156);
    layout->addWidget(m_pMarkAnswer);
    layout->addWidget(m_pMarkSolution);
    // Builds a style list and a colour button in one titled box. The two pointers are passed by
    // reference so that the lambda can set the page's members.
    auto group = [this, layout](unsigned title, int listId, unsigned buttonText, int buttonId, QComboBox*& list,
                                QPushButton*& button) {
        auto* box = new QGroupBox(LoadString(title), this);
        auto* row = new QHBoxLayout(box);
        list = Named(new QComboBox(box), listId);
        button = Named(new QPushButton(LoadString(buttonText), box), buttonId);
        row->addWidget(list, 1);
        row->addWidget(button);
        layout->addWidget(box);
    };
    group(IDS_MISSPELLED_WORDS, 1158, IDS_WORD_COLOR, 1160, m_pWordStyle, m_pWordColor);
    group(IDS_MISTAKE_LOCATION, 1161, IDS_SPAN_COLOR, 1163, m_pSpanStyle, m_pSpanColor);
    m_pPreview = preview(this);
    layout->addWidget(m_pPreview);
    layout->addStretch(1);

    // The names must stand in the order of kStyleBits, since a list position is all that links a
    // name to its effect bits.
    const QStringList names = LoadString(IDS_STYLE_NAMES).split(QLatin1Char('|'));
    m_pWordStyle->addItems(names);
    m_pSpanStyle->addItems(names);
    // activated comes from the user's choice and not from setCurrentIndex. With
    // currentIndexChanged, the first call in OnSetActive could run OnStyleChosen and overwrite
    // m_nSpanStyle with the list's old position.
    connect(m_pWordStyle, &QComboBox::activated, this, [this] { OnStyleChosen(); });
    connect(m_pSpanStyle, &QComboBox::activated, this, [this] { OnStyleChosen(); });
    connect(m_pWordColor, &QPushButton::clicked, this, [this] { OnColorButton(0); });
    connect(m_pSpanColor, &QPushButton::clicked, this, [this] { OnColorButton(1); });
}

bool CCompareHighlightingPage::UpdateData(bool save)
{
    if (save) {
        m_bMarkAnswer = checked(m_pMarkAnswer);
        m_bMarkSolution = checked(m_pMarkSolution);
        m_nWordStyle = PositionToStyle(m_pWordStyle->currentIndex());
        m_nSpanStyle = PositionToStyle(m_pSpanStyle->currentIndex());
        return true;
    }
    m_pMarkAnswer->setChecked(m_bMarkAnswer != 0);
    m_pMarkSolution->setChecked(m_bMarkSolution != 0);
    // The colours have no counterpart in the save branch; OnColorCommand sets them and
    // m_nColorTarget at the pick.
    showColor(m_pWordColor, m_crWordColor);
    showColor(m_pSpanColor, m_crSpanColor);
    return true;
}

void CCompareHighlightingPage::OnSetActive()
{
    m_pWordStyle->setCurrentIndex(StyleToPosition(m_nWordStyle));
    m_pSpanStyle->setCurrentIndex(StyleToPosition(m_nSpanStyle));
    RefreshPreview();
}

void CCompareHighlightingPage::OnStyleChosen()
{
    // Both lists are read whichever one was used; the untouched one gives the style it shows.
    m_nWordStyle = PositionToStyle(m_pWordStyle->currentIndex());
    m_nSpanStyle = PositionToStyle(m_pSpanStyle->currentIndex());
    RefreshPreview();
}

void CCompareHighlightingPage::OnColorButton(int which)
{
    m_nWhichColor = which;
    if (const unsigned id = g_popup(which == 0 ? m_pWordColor : m_pSpanColor))
        OnColorCommand(id);
}

void CCompareHighlightingPage::OnColorCommand(unsigned id)
{
    if (id < ID_COLOR_FIRST || id > ID_COLOR_AUTOMATIC)
        return;
    const COLORREF color = CColorMenu::GetColor(id);
    // The colour picked last decides what the checker colours.
    if (m_nWhichColor == 0) {
        m_crWordColor = color;
        m_nColorTarget = 1;
        showColor(m_pWordColor, color);
    } else {
        m_crSpanColor = color;
        m_nColorTarget = 0;
        showColor(m_pSpanColor, color);
    }
    RefreshPreview();
}

void CCompareHighlightingPage::RefreshPreview()
{
    // A temporary checker compares two sample texts. It gets this page's styles and colours, while
    // the matching options are set to fixed values, so nothing chosen on the General or Comments
    // page can alter the sample.
    CChecker checker;
    checker.m_bIgnoreCase = 0;
    checker.m_nWordCheck = 0;
    checker.m_strIgnore[0].clear();
    checker.m_strIgnore[1].clear();
    checker.m_strCommentStart.clear();
    checker.m_strCommentEnd.clear();
    checker.m_nSide = 0;
    checker.m_nWordStyle = m_nWordStyle;
    checker.m_crWordColor = m_crWordColor;
    checker.m_nSpanStyle = m_nSpanStyle;
    checker.m_crSpanColor = m_crSpanColor;
    checker.m_nColorTarget = m_nColorTarget;
    // Fixed to 1 and not taken from the check boxes, so ticking those has no effect on the
    // preview.
    checker.m_bMarkAnswer = 1;
    checker.m_bMarkSolution = 1;
    checker.m_strOrTag.clear();
    const QString answer = LoadString(IDS_PREVIEW_ANSWER);
    // The comparison comes first, then the document receives the same answer text, and MarkAnswer
    // works on that document last.
    checker.Compare(answer, LoadString(IDS_PREVIEW_SOLUTION));
    m_pPreview->setPlainText(answer);
    checker.MarkAnswer(m_pPreview->document());
}

// ---------------------------------------------------------------------------
// The answer-check sheet

CCompareOptions::CCompareOptions(QWidget* parent) : CPropertySheet(IDS_ANSWER_CHECK_OPTIONS, parent)
{
    // The pages are members of the sheet and are added by address, so they live as long as it
    // does. The help list below names their templates in the same order.
    AddPage(&m_basic);
    AddPage(&m_comment);
    AddPage(&m_highlighting);
    AddHelp({CCompareBasicPage::kTemplate, CCompareCommentPage::kTemplate, CCompareHighlightingPage::kTemplate});
}

// Fills the page members and leaves the controls alone, so it belongs before exec(). There are two
// sources: the checker holds the matching and marking options, while the inserted string and both
// comment colours come from the settings.
void CCompareOptions::Load(const CChecker& c, const CAppSettings& s)
{
    m_basic.m_bIgnoreCase = c.m_bIgnoreCase;
    m_basic.m_nWordCheck = c.m_nWordCheck;
    m_basic.m_strIgnore1 = c.m_strIgnore[0];
    m_basic.m_strIgnore2 = c.m_strIgnore[1];
    m_comment.m_strCommentStart = c.m_strCommentStart;
    m_comment.m_strCommentEnd = c.m_strCommentEnd;
    m_comment.m_strCommentString = s.m_strCommentString;
    m_comment.m_crColor1 = s.m_crComment;
    m_comment.m_crColor2 = s.m_crCommentText;
    m_highlighting.m_nWordStyle = c.m_nWordStyle;
    m_highlighting.m_nSpanStyle = c.m_nSpanStyle;
    m_highlighting.m_crWordColor = c.m_crWordColor;
    m_highlighting.m_crSpanColor = c.m_crSpanColor;
    m_highlighting.m_nColorTarget = c.m_nColorTarget;
    m_highlighting.m_bMarkAnswer = c.m_bMarkAnswer;
    m_highlighting.m_bMarkSolution = c.m_bMarkSolution;
}

// The mirror of Load, field by field. An option added to a page needs a line in both, or it is
// shown without its stored value or lost after OK.
void CCompareOptions::Store(CChecker& c, CAppSettings& s) const
{
    c.m_bIgnoreCase = m_basic.m_bIgnoreCase;
    c.m_nWordCheck = m_basic.m_nWordCheck;
    c.m_strIgnore[0] = m_basic.m_strIgnore1;
    c.m_strIgnore[1] = m_basic.m_strIgnore2;
    c.m_strCommentStart = m_comment.m_strCommentStart;
    c.m_strCommentEnd = m_comment.m_strCommentEnd;
    s.m_strCommentString = m_comment.m_strCommentString;
    s.m_crComment = m_comment.m_crColor1;
    s.m_crCommentText = m_comment.m_crColor2;
    c.m_nWordStyle = m_highlighting.m_nWordStyle;
    c.m_nSpanStyle = m_highlighting.m_nSpanStyle;
    c.m_crWordColor = m_highlighting.m_crWordColor;
    c.m_crSpanColor = m_highlighting.m_crSpanColor;
    c.m_nColorTarget = m_highlighting.m_nColorTarget;
    c.m_bMarkAnswer = m_highlighting.m_bMarkAnswer;
    c.m_bMarkSolution = m_highlighting.m_bMarkSolution;
}

bool RunAnswerCheckOptions(QWidget* parent, CChecker& checker, CAppSettings& settings)
{
    CCompareOptions sheet(parent);
    sheet.Load(checker, settings);
    // Any result other than Accepted returns before Store, so checker and settings keep their
    // values.
    if (sheet.exec() != QDialog::Accepted)
        return false;
    sheet.Store(checker, settings);
    return true;
}

// ---------------------------------------------------------------------------
// Answer checks

CQuestBehaviourComparePage::CQuestBehaviourComparePage(QWidget* parent)
    : CPropertyPage(kTemplate, IDS_PAGE_ANSWER_CHECKS, parent)
{
    auto* grid = new QGridLayout(this);
    m_pAutoUp = check(this, IDS_AUTO_UP, 1034);
    m_pShownFirstBox = check(this, IDS_SHOWN_FIRST_BOX, 1036);
    m_pAutoDown = check(this, IDS_AUTO_DOWN, 1035);
    m_pTimeLimited = check(this, IDS_TIMEOUT_AFTER, 1047);
    grid->addWidget(m_pAutoUp, 0, 0, 1, 2);
    grid->addWidget(m_pShownFirstBox, 1, 0, 1, 2);
    grid->setColumnMinimumWidth(0, 0);
    m_pShownFirstBox->setContentsMargins(20, 0, 0, 0);
    grid->addWidget(m_pAutoDown, 2, 0, 1, 2);
    grid->addWidget(m_pTimeLimited, 3, 0);
    // Row 3 again, so the number stands beside the time limit's check box; the other boxes span
    // both columns.
    m_pWrongAfter = secondsField(this, grid, 3, 1027);
    grid->setRowStretch(4, 1);
    // clicked is raised by the user and not by setChecked, which is why UpdateData calls
    // UpdateEnabling itself after filling the boxes.
    connect(m_pAutoUp, &QCheckBox::clicked, this, &CQuestBehaviourComparePage::UpdateEnabling);
    connect(m_pTimeLimited, &QCheckBox::clicked, this, &CQuestBehaviourComparePage::UpdateEnabling);
}

bool CQuestBehaviourComparePage::UpdateData(bool save)
{
    if (save) {
        // The number is read first and into a local: if that fails, the page returns false with
        // every member unchanged. It is read even when the time limit is off.
        int wrongAfter = m_nWrongAfter;
        if (!GetIntField(m_pWrongAfter, wrongAfter))
            return false;
        m_nWrongAfter = wrongAfter;
        m_bAutoUp = checked(m_pAutoUp);
        m_bOnAnswerShownFirstBox = checked(m_pShownFirstBox);
        m_bAutoDown = checked(m_pAutoDown);
        m_bTimeLimited = checked(m_pTimeLimited);
        return true;
    }
    m_pAutoUp->setChecked(m_bAutoUp != 0);
    m_pShownFirstBox->setChecked(m_bOnAnswerShownFirstBox != 0);
    m_pAutoDown->setChecked(m_bAutoDown != 0);
    m_pTimeLimited->setChecked(m_bTimeLimited != 0);
    SetIntField(m_pWrongAfter, m_nWrongAfter);
    UpdateEnabling();
    return true;
}

void CQuestBehaviourComparePage::UpdateEnabling()
{
    // Disabling changes no value: a ticked box that is greyed out is still stored as 1.
    m_pShownFirstBox->setEnabled(m_pAutoUp->isChecked());
    m_pWrongAfter->setEnabled(m_pTimeLimited->isChecked());
}

// ---------------------------------------------------------------------------
// Automation

CQuestBehaviourAutoPage::CQuestBehaviourAutoPage(QWidget* parent)
    : CPropertyPage(kTemplate, IDS_PAGE_AUTOMATION, parent)
{
    auto* grid = new QGridLayout(this);
    m_pAutoShuffle = check(this, IDS_AUTO_SHUFFLE, 2038);
    m_pAutoSolve = check(this, IDS_AUTO_SOLVE, 1036);
    m_pKeepInLastBox = check(this, IDS_KEEP_IN_LAST_BOX, 1204);
    m_pShowComments = check(this, IDS_COMMENTS_AUTOMATIC, 1205);
    m_pAutoDeleteDisp = check(this, IDS_AUTO_DELETE_DISP, 1037);
    grid->addWidget(m_pAutoShuffle, 0, 0, 1, 2);
    grid->addWidget(m_pAutoSolve, 1, 0);
    m_pAutoSolveTime = secondsField(this, grid, 1, 1028);
    grid->addWidget(m_pKeepInLastBox, 2, 0, 1, 2);
    grid->addWidget(m_pShowComments, 3, 0, 1, 2);
    grid->addWidget(m_pAutoDeleteDisp, 4, 0);
    m_pDeleteDispAfter = secondsField(this, grid, 4, 1038);
    grid->setRowStretch(5, 1);
    connect(m_pAutoSolve, &QCheckBox::clicked, this, &CQuestBehaviourAutoPage::UpdateEnabling);
    connect(m_pAutoDeleteDisp, &QCheckBox::clicked, this, &CQuestBehaviourAutoPage::UpdateEnabling);
}

bool CQuestBehaviourAutoPage::UpdateData(bool save)
{
    if (save) {
        // Both numbers must be readable before any member is written, so a failure in the second
        // does not leave the first one changed.
        int solveTime = m_nAutoSolveTime, deleteAfter = m_nDeleteDispAfter;
        if (!GetIntField(m_pAutoSolveTime, solveTime) || !GetIntField(m_pDeleteDispAfter, deleteAfter))
            return false;
        m_nAutoSolveTime = solveTime;
        m_nDeleteDispAfter = deleteAfter;
        m_bAutoShuffle = checked(m_pAutoShuffle);
        m_bAutoSolve = checked(m_pAutoSolve);
        m_bKeepInLastBox = checked(m_pKeepInLastBox);
        m_bShowComments = checked(m_pShowComments);
        m_bAutoDeleteDisp = checked(m_pAutoDeleteDisp);
        return true;
    }
    m_pAutoShuffle->setChecked(m_bAutoShuffle != 0);
    m_pAutoSolve->setChecked(m_bAutoSolve != 0);
    SetIntField(m_pAutoSolveTime, m_nAutoSolveTime);
    m_pKeepInLastBox->setChecked(m_bKeepInLastBox != 0);
    m_pShowComments->setChecked(m_bShowComments != 0);
    m_pAutoDeleteDisp->setChecked(m_bAutoDeleteDisp != 0);
    SetIntField(m_pDeleteDispAfter, m_nDeleteDispAfter);
    // Comes after the setChecked calls, because the enabling is derived from the boxes and not
    // from the members.
    UpdateEnabling();
    return true;
}

void CQuestBehaviourAutoPage::UpdateEnabling()
{
    m_pAutoSolveTime->setEnabled(m_pAutoSolve->isChecked());
    m_pDeleteDispAfter->setEnabled(m_pAutoDeleteDisp->isChecked());
}

// ---------------------------------------------------------------------------
// Multimedia

CQuestBehaviourMultimediaPage::CQuestBehaviourMultimediaPage(QWidget* parent)
    : CPropertyPage(kTemplate, IDS_PAGE_MULTIMEDIA, parent)
{
    auto* layout = new QVBoxLayout(this);
    m_pWaveAutoPlay = check(this, IDS_WAVE_AUTO_PLAY, 2034);
    m_pOleAutoPlay = check(this, IDS_OLE_AUTO_PLAY, 2035);
    m_pPlaySound = check(this, IDS_PLAY_SOUND, 1220);
    layout->addWidget(m_pWaveAutoPlay);
    layout->addWidget(m_pOleAutoPlay);
    layout->addWidget(m_pPlaySound);
    layout->addStretch(1);
}

bool CQuestBehaviourMultimediaPage::UpdateData(bool save)
{
    // There are no number fields on this page, so saving cannot fail.
    if (save) {
        m_bWaveAutoPlay = checked(m_pWaveAutoPlay);
        m_bOleAutoPlay = checked(m_pOleAutoPlay);
        m_bPlaySound = checked(m_pPlaySound);
        return true;
    }
    m_pWaveAutoPlay->setChecked(m_bWaveAutoPlay != 0);
    m_pOleAutoPlay->setChecked(m_bOleAutoPlay != 0);
    m_pPlaySound->setChecked(m_bPlaySound != 0);
    return true;
}

// ---------------------------------------------------------------------------
// The review sheet

CQuestBehaviour::CQuestBehaviour(QWidget* parent) : CPropertySheet(IDS_REVIEW_OPTIONS, parent)
{
    AddPage(&m_compare);
    AddPage(&m_auto);
    AddPage(&m_multimedia);
}

void CQuestBehaviour::Load(const CAppSettings& s)
{
    m_compare.m_bAutoUp = s.m_bAutoUp;
    m_compare.m_bOnAnswerShownFirstBox = s.m_bOnAnswerShownFirstBox;
    m_compare.m_bAutoDown = s.m_bAutoDown;
    m_compare.m_bTimeLimited = s.m_bTimeLimited;
    m_compare.m_nWrongAfter = s.m_nWrongAfter;
    m_auto.m_bAutoShuffle = s.m_bAutoShuffle;
    m_auto.m_bAutoSolve = s.m_bAutoSolve;
    m_auto.m_nAutoSolveTime = s.m_nAutoSolveTime;
    m_auto.m_bKeepInLastBox = s.m_bKeepInLastBox;
    // The setting says no comments, the check box says show them, so the value is inverted here
    // and again in Store: m_bNoComments 1 gives a clear box, which is stored as 1 again.
    m_auto.m_bShowComments = s.m_bNoComments ? 0 : 1;
    m_auto.m_bAutoDeleteDisp = s.m_bAutoDeleteDisp;
    m_auto.m_nDeleteDispAfter = s.m_nDeleteDispAfter;
    m_multimedia.m_bWaveAutoPlay = s.m_bWaveAutoPlay;
    m_multimedia.m_bOleAutoPlay = s.m_bOleAutoPlay;
    m_multimedia.m_bPlaySound = s.m_bPlaySound;
}

// Writes each member that Load filled, including those of controls that are disabled. It reads
// page members and not controls, so edits reach the settings only after UpdateData(true) has taken
// them over.
void CQuestBehaviour::Store(CAppSettings& s) const
{
    s.m_bAutoUp = m_compare.m_bAutoUp;
    s.m_bOnAnswerShownFirstBox = m_compare.m_bOnAnswerShownFirstBox;
    s.m_bAutoDown = m_compare.m_bAutoDown;
    s.m_bTimeLimited = m_compare.m_bTimeLimited;
    s.m_nWrongAfter = m_compare.m_nWrongAfter;
    s.m_bAutoShuffle = m_auto.m_bAutoShuffle;
    s.m_bAutoSolve = m_auto.m_bAutoSolve;
    s.m_nAutoSolveTime = m_auto.m_nAutoSolveTime;
    s.m_bKeepInLastBox = m_auto.m_bKeepInLastBox;
    s.m_bNoComments = m_auto.m_bShowComments ? 0 : 1;
    s.m_bAutoDeleteDisp = m_auto.m_bAutoDeleteDisp;
    s.m_nDeleteDispAfter = m_auto.m_nDeleteDispAfter;
    s.m_bWaveAutoPlay = m_multimedia.m_bWaveAutoPlay;
    s.m_bOleAutoPlay = m_multimedia.m_bOleAutoPlay;
    s.m_bPlaySound = m_multimedia.m_bPlaySound;
}

// The sheet works on copies of the settings, so Cancel needs no undoing; the caller learns from
// the result whether anything was stored.
bool RunReviewOptionsSheet(QWidget* parent, CAppSettings& settings)
{
    CQuestBehaviour sheet(parent);
    sheet.Load(settings);
    if (sheet.exec() != QDialog::Accepted)
        return false;
    sheet.Store(settings);
    return true;
}
