/*
 * Builds two settings pages, one choosing a keyboard layout and one a key set file for the fronts
 * and backs. Each page takes its values from its string members and fills its controls when it is
 * first shown. EnumKeyboardLayouts has to run before that, because the combos are filled once from
 * its lists. The layout page writes its members back in OnOK, whereas the keys page changes them
 * as soon as a file is chosen.
 */
#include "keyboard/ui/keyboardpages.h"

#include "keyboard/keyboardids.h"
#include "keyboard/keyproperties.h"
#include "shell/paths.h"
#include "platform/layouts.h"
#include "platform/message.h"
#include "platform/strings.h"
#include "platform/windowservices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

const QString kStandard = QStringLiteral("standard");

// Makes a one-line display field for a path; the text is set by code and cannot be edited. The
// object name is the control's id as text, so the control can be looked up by it.
QTextEdit* makePathField(unsigned id, QWidget* parent)
{
    auto* field = new QTextEdit(parent);
    field->setObjectName(QString::number(id));
    field->setReadOnly(true);
    field->setEnabled(false);
    field->setLineWrapMode(QTextEdit::NoWrap);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One line of text in the field's own font plus 10 pixels for frame and margins.
    field->setFixedHeight(field->fontMetrics().height() + 10);
    return field;
}

QPushButton* makeBrowse(unsigned id, QWidget* parent)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QString::number(id));
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 20);
    return b;
}

} // namespace

CKadroKeyboardLayoutPage::CKadroKeyboardLayoutPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::number(IDD_KEYBOARD_LAYOUT_PAGE));
    setWindowTitle(Caption());
    m_pFront = new QComboBox(this);
    m_pFront->setObjectName(QString::number(IDC_FRONT_LAYOUT));
    m_pBack = new QComboBox(this);
    m_pBack->setObjectName(QString::number(IDC_BACK_LAYOUT));
    m_pHelp = new QPushButton(QStringLiteral("&Help"), this);
    m_pHelp->setObjectName(QStringLiteral("9"));
    m_pHelp->hide(); // the sheet's Help button calls OnHelp
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Fronts:"), this), 0, 0);
    grid->addWidget(m_pFront, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Backs:"), this), 2, 0);
    grid->addWidget(m_pBack, 3, 0);
    // The empty row below takes the spare height and keeps the controls at the top.
    grid->setRowStretch(4, 1);
    // The activated signal comes from the user's choice only, not from setCurrentIndex, so
    // SelectLayout does not set these flags. Picking the entry already shown counts as a choice
    // too.
    connect(m_pFront, &QComboBox::activated, this, [this] { m_bFrontPicked = true; });
    connect(m_pBack, &QComboBox::activated, this, [this] { m_bBackPicked = true; });
    connect(m_pHelp, &QPushButton::clicked, this, &CKadroKeyboardLayoutPage::OnHelp);
}

// Fills two parallel lists: the name at index k belongs to the id at index k, and both stand for
// combo entry k + 1. Changing the order of one list alone would store the wrong layout. A call
// after the page is initialised does not refill the combos.
void CKadroKeyboardLayoutPage::EnumKeyboardLayouts()
{
    m_layoutIds.clear();
    m_layoutNames.clear();
    for (const KeyboardLayoutInfo& l : ListKeyboardLayouts(GetKeyboardLayoutService())) {
        m_layoutIds.append(l.id);
        m_layoutNames.append(l.name);
    }
}

void CKadroKeyboardLayoutPage::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Showing the page again must not refill the combos, or the user's picks would be lost.
    if (!m_bInitialised)
        OnInitDialog();
}

void CKadroKeyboardLayoutPage::OnInitDialog()
{
    if (m_bInitialised)
        return;
    // Set before the combos are filled, so that another call during a message from SelectLayout
    // returns at once.
    m_bInitialised = true;
    for (QComboBox* combo : {m_pFront, m_pBack}) {
        combo->clear();
        // The standard entry has to come first, as LayoutEntryFor and LayoutIdAfterOk count it as
        // entry 0.
        combo->addItem(kStandard);
        combo->addItems(m_layoutNames);
    }
    SelectLayout(m_pFront, m_strFrontLayout);
    SelectLayout(m_pBack, m_strBackLayout);
}

// Shows the layout with this id in the combo. An unknown id falls back to the standard entry and
// gives false, but the stored id is not touched. The warning can appear once for each side.
bool CKadroKeyboardLayoutPage::SelectLayout(QComboBox* combo, const QString& id)
{
    const int entry = LayoutEntryFor(m_layoutIds, id);
    if (entry < 0) {
        // Without a layout service no layout can be listed: nothing to warn about.
        if (GetKeyboardLayoutService().IsAvailable())
            AfxMessageBox(IDS_LAYOUT_UNKNOWN, MB_OK | MB_ICONEXCLAMATION);
        combo->setCurrentIndex(0);
        return false;
    }
    combo->setCurrentIndex(entry);
    return true;
}

void CKadroKeyboardLayoutPage::OnOK()
{
    if (!m_bInitialised)
        return; // never shown: the fields stay as they were set
    // An id that is not listed shows as "standard"; if the user leaves the combo alone the id
    // survives OK, and if the user picks "standard" it becomes empty.
    m_strFrontLayout = LayoutIdAfterOk(m_layoutIds, m_pFront->currentIndex(), m_strFrontLayout, !m_bFrontPicked);
    m_strBackLayout = LayoutIdAfterOk(m_layoutIds, m_pBack->currentIndex(), m_strBackLayout, !m_bBackPicked);
}

void CKadroKeyboardLayoutPage::OnHelp() { GetWindowServices().ShowHelp(HID_KEYBOARD_LAYOUT_PAGE); }

CKadroKeysPage::CKadroKeysPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::number(IDD_KEYS_PAGE));
    setWindowTitle(Caption());
    m_pFrontPath = makePathField(IDC_FRONT_KEYS, this);
    m_pBackPath = makePathField(IDC_BACK_KEYS, this);
    m_pFrontBrowse = makeBrowse(IDC_FRONT_KEYS_BROWSE, this);
    m_pBackBrowse = makeBrowse(IDC_BACK_KEYS_BROWSE, this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Fronts:"), this), 0, 0, 1, 2);
    grid->addWidget(m_pFrontPath, 1, 0);
    grid->addWidget(m_pFrontBrowse, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Backs:"), this), 2, 0, 1, 2);
    grid->addWidget(m_pBackPath, 3, 0);
    grid->addWidget(m_pBackBrowse, 3, 1);
    grid->setRowStretch(4, 1);
    connect(m_pFrontBrowse, &QPushButton::clicked, this, [this] { ChooseKeySet(0); });
    connect(m_pBackBrowse, &QPushButton::clicked, this, [this] { ChooseKeySet(1); });
}

void CKadroKeysPage::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_bInitialised)
        OnInitDialog();
}

void CKadroKeysPage::OnInitDialog()
{
    m_bInitialised = true;
    showPaths();
}

// Copies both members into their fields; it has to be called after each change, since the fields
// do not follow the members on their own.
void CKadroKeysPage::showPaths()
{
    m_pFrontPath->setPlainText(m_strFrontKeys);
    m_pBackPath->setPlainText(m_strBackKeys);
}

// Side 0 sets the front's path, any other value the back's. An empty path from the file choice
// leaves both paths as they were.
void CKadroKeysPage::ChooseKeySet(int side)
{
    const FileRequest request = OpenFileRequest(QStringLiteral("key"), IDS_KEYSET_FILTER, IDS_KEYSET_OPEN_TITLE);
    const QString path = GetWindowServices().ChooseFile(request);
    if (path.isEmpty())
        return;
    (side == 0 ? m_strFrontKeys : m_strBackKeys) = path;
    showPaths();
}
