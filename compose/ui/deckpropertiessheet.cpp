/*
 * Shows a deck's properties in a modal sheet of five tabs and writes them back only on OK. The
 * sheet takes a copy of the properties when it is built, fills the pages from it, and gathers the
 * pages into it again when it is accepted. RunDeckProperties then applies that copy to the deck,
 * so Cancel leaves the deck as it was. Three pages use Load and Store; the key and keyboard layout
 * pages exchange strings through their members.
 */
#include "compose/ui/deckpropertiessheet.h"

#include "cards/vokdoc.h"
#include "cards/cardids.h"
#include "compose/composeids.h"
#include "platform/charformatbridge.h"
#include "platform/strings.h"
#include "platform/windowservices.h"
#include "shell/appsettings.h"
#include "shell/fonts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Indexed by side like the other pairs here: 0 is the front, 1 the back.
const char* const kSideLabel[2] = {"Fronts:", "Backs:"};

// Converts the deck's LOGFONT by way of a character format, merged into an empty one so that
// nothing but the side's own font has a say.
QFont fontOfSide(CVokDoc& deck, int side)
{
    QTextCharFormat f;
    MergeCharFormat(f, LogFontToCharFormat(deck.GetLogFont(side)));
    return f.font();
}

} // namespace

// ---- page 1 ----------------------------------------------------------------------------

CKadroQuestionsPage::CKadroQuestionsPage(QWidget* parent) : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    for (int side = 0; side < 2; ++side) {
        l->addWidget(new QLabel(QString::fromLatin1(kSideLabel[side]), this));
        // The page is the Qt parent and deletes the fields, so the plain pointers need no cleanup.
        m_pEdit[side] = new QLineEdit(this);
        m_pEdit[side]->setObjectName(side == 0 ? QStringLiteral("FrontPrompt") : QStringLiteral("BackPrompt"));
        l->addWidget(m_pEdit[side]);
    }
    l->addStretch(1);
}

// Takes the fonts from the deck, not from the edited copy, so a format chosen on the fonts page
// does not change these fields while the sheet is open.
void CKadroQuestionsPage::SetFonts(CVokDoc& deck)
{
    for (int side = 0; side < 2; ++side)
        m_pEdit[side]->setFont(fontOfSide(deck, side));
}

void CKadroQuestionsPage::Load(const DeckProperties& p)
{
    for (int side = 0; side < 2; ++side)
        m_pEdit[side]->setText(p.prompt[side]);
}

void CKadroQuestionsPage::Store(DeckProperties& p) const
{
    for (int side = 0; side < 2; ++side)
        p.prompt[side] = m_pEdit[side]->text();
}

// ---- page 4 ----------------------------------------------------------------------------

CKadroDefaultFontPage::CKadroDefaultFontPage(QWidget* parent) : QWidget(parent)
{
    auto* g = new QGridLayout(this);
    for (int side = 0; side < 2; ++side) {
        // Each side takes two grid rows, the label and below it the sample with its button: rows 0
        // and 1 for the fronts, 2 and 3 for the backs. Row 4 takes up the spare height.
        g->addWidget(new QLabel(QString::fromLatin1(kSideLabel[side]), this), side * 2, 0);
        m_pSample[side] = new QTextEdit(this);
        m_pSample[side]->setObjectName(side == 0 ? QStringLiteral("FrontSample") : QStringLiteral("BackSample"));
        // The sample is for display only; its text comes from UpdateSamples.
        m_pSample[side]->setEnabled(false);
        m_pSample[side]->setFixedHeight(60);
        m_pSample[side]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pSample[side]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->addWidget(m_pSample[side], side * 2 + 1, 0);
        auto* more = new QPushButton(QStringLiteral("..."), this);
        more->setObjectName(side == 0 ? QStringLiteral("FrontFont") : QStringLiteral("BackFont"));
        g->addWidget(more, side * 2 + 1, 1);
        // The side is captured by value, because the loop variable is gone by the time the button
        // is clicked.
        connect(more, &QPushButton::clicked, this, [this, side] { ChooseFormat(side); });
    }
    g->setRowStretch(4, 1);
}

void CKadroDefaultFontPage::Load(const DeckProperties& p)
{
    for (int side = 0; side < 2; ++side)
        m_format[side] = p.format[side];
    // Needs both formats in place, as it redraws the two samples together.
    UpdateSamples();
}

void CKadroDefaultFontPage::Store(DeckProperties& p) const
{
    for (int side = 0; side < 2; ++side)
        p.format[side] = m_format[side];
}

void CKadroDefaultFontPage::UpdateSamples()
{
    for (int side = 0; side < 2; ++side) {
        // Selecting the whole document makes the insertion replace the previous description
        // instead of adding to it.
        QTextCursor all(m_pSample[side]->document());
        all.select(QTextCursor::Document);
        QTextCharFormat f;
        MergeCharFormat(f, m_format[side]);
        all.insertText(DescribeCharFormat(m_format[side]), f);
    }
}

void CKadroDefaultFontPage::ChooseFormat(int side)
{
    // The dialog works on a copy, so cancelling it keeps the side's format.
    CHARFORMAT f = m_format[side];
    if (GetWindowServices().ChooseFont(f, true))
        m_format[side] = f;
    UpdateSamples();
}

// ---- page 5 ----------------------------------------------------------------------------

CKadroOptionsPage::CKadroOptionsPage(QWidget* parent) : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    // The order of the two boxes matters, since Load and Store use the side as the index.
    m_pCheck[0] = new QCheckBox(QStringLiteral("Automatically on &fronts"), this);
    m_pCheck[1] = new QCheckBox(QStringLiteral("Automatically on &backs"), this);
    for (QCheckBox* c : m_pCheck)
        l->addWidget(c);
    l->addStretch(1);
}

void CKadroOptionsPage::Load(const DeckProperties& p)
{
    for (int side = 0; side < 2; ++side)
        m_pCheck[side]->setChecked(p.wordWrap[side]);
}

void CKadroOptionsPage::Store(DeckProperties& p) const
{
    for (int side = 0; side < 2; ++side)
        p.wordWrap[side] = m_pCheck[side]->isChecked();
}

// ---- the sheet ----------------------------------------------------------------------------

CKadroOptions::CKadroOptions(CVokDoc& deck, QWidget* parent) : QDialog(parent), m_props(ReadDeckProperties(deck))
{
    setObjectName(QStringLiteral("DeckProperties"));
    setWindowTitle(LoadString(IDS_DECK_PROPERTIES));
    auto* l = new QVBoxLayout(this);
    m_pTabs = new QTabWidget(this);
    m_pQuestions = new CKadroQuestionsPage(m_pTabs);
    m_pKeys = new CKadroKeysPage(m_pTabs);
    m_pLayouts = new CKadroKeyboardLayoutPage(m_pTabs);
    m_pFonts = new CKadroDefaultFontPage(m_pTabs);
    m_pWrap = new CKadroOptionsPage(m_pTabs);
    m_pTabs->addTab(m_pQuestions, QStringLiteral("Question prompts"));
    m_pTabs->addTab(m_pKeys, m_pKeys->Caption());
    m_pTabs->addTab(m_pLayouts, m_pLayouts->Caption());
    m_pTabs->addTab(m_pFonts, QStringLiteral("Default fonts"));
    m_pTabs->addTab(m_pWrap, QStringLiteral("Word wrap"));
    l->addWidget(m_pTabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so OK ends in this class's override, which gathers the pages before the
    // dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(buttons);

    m_pWrap->Load(m_props);
    m_pQuestions->SetFonts(deck);
    m_pQuestions->Load(m_props);
    m_pFonts->Load(m_props);
    // These two pages have no Load; their starting values go straight into their members.
    m_pKeys->m_strFrontKeys = m_props.keyPath[0];
    m_pKeys->m_strBackKeys = m_props.keyPath[1];
    m_pLayouts->m_strFrontLayout = m_props.layoutId[0];
    m_pLayouts->m_strBackLayout = m_props.layoutId[1];
    // Called after both layout ids are handed over, so the page already has them when it lists the
    // layouts.
    m_pLayouts->EnumKeyboardLayouts();
    m_pTabs->setCurrentIndex(0);
}

void CKadroOptions::StorePages()
{
    m_pQuestions->Store(m_props);
    // OnOK comes before its page's strings are read, here and for the layouts below; keep that
    // order, or the values copied may be the ones from before the edit.
    m_pKeys->OnOK();
    m_props.keyPath[0] = m_pKeys->m_strFrontKeys;
    m_props.keyPath[1] = m_pKeys->m_strBackKeys;
    m_pLayouts->OnOK();
    m_props.layoutId[0] = m_pLayouts->m_strFrontLayout;
    m_props.layoutId[1] = m_pLayouts->m_strBackLayout;
    m_pFonts->Store(m_props);
    m_pWrap->Store(m_props);
}

void CKadroOptions::accept()
{
    StorePages();
    QDialog::accept();
}

// True only after the changes have been applied. Refreshing the open views is left to the caller,
// as OnDeckProperties does.
bool RunDeckProperties(CVokDoc& deck, QWidget* parent)
{
    CKadroOptions sheet(deck, parent);
    if (sheet.exec() != QDialog::Accepted)
        return false;
    // The sheet is a local object and outlives exec, so its copy can still be read after the
    // dialog has closed.
    ApplyDeckProperties(deck, sheet.m_props, GetAppSettings());
    return true;
}
