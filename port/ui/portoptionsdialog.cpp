/*
 * Edits the delimiter characters and two switches of the import/export text form on a copy of the
 * settings. Values travel from the settings record into the dialog's fields, from there into the
 * controls on the first show, and back the same way after Ok. While the dialog is open, each user
 * edit reads the controls into the fields, converts the edited half of its pair into the other
 * half and writes the fields out again. m_nCode is what gets stored; m_strChar is derived from it
 * on the first show and is not saved.
 */
#include "port/ui/portoptionsdialog.h"

#include "platform/message.h"
#include "platform/windowservices.h"
#include "port/portids.h"
#include "port/portoptions.h"
#include "shell/appsettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The label is only marked for translation here, since tr() can run only once the dialog is built.
// The two ids become the object names of the edits.
struct PairControls {
    const char* label;
    unsigned charId;
    unsigned codeId;
};

// The order must match enum Pair, because the same index selects the fields, the edits and the
// grid cell.
const PairControls kPairs[4] = {
    {QT_TRANSLATE_NOOP("CPortOptionsDialog", "End of &front:"), IDC_END_OF_FRONT_CHAR, IDC_END_OF_FRONT_CODE},
    {QT_TRANSLATE_NOOP("CPortOptionsDialog", "End of &back:"), IDC_END_OF_BACK_CHAR, IDC_END_OF_BACK_CODE},
    {QT_TRANSLATE_NOOP("CPortOptionsDialog", "&Start tag:"), IDC_START_TAG_CHAR, IDC_START_TAG_CODE},
    {QT_TRANSLATE_NOOP("CPortOptionsDialog", "&End tag:"), IDC_END_TAG_CHAR, IDC_END_TAG_CODE},
};

} // namespace

CPortOptionsDialog::CPortOptionsDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Import/export options"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_pPortFilenames = new QCheckBox(tr("&Include links to attached sounds"), this);
    m_pPortFilenames->setObjectName(QString::number(IDC_PORT_FILENAMES));
    m_pTrim = new QCheckBox(tr("&Trim whitespace characters"), this);
    m_pTrim->setObjectName(QString::number(IDC_COLLECT_SEPERATORS));
    left->addWidget(m_pPortFilenames);
    left->addWidget(m_pTrim);

    QGroupBox* groups[2] = {new QGroupBox(tr("Delimiters"), this),
                            new QGroupBox(tr("Links to attached sounds"), this)};
    QGridLayout* grids[2] = {new QGridLayout(groups[0]), new QGridLayout(groups[1])};
    QLabel* labels[4] = {};
    // Pairs 0 and 1 fill the two rows of the first group, pairs 2 and 3 those of the second: pair
    // 3 gives grid 3 / 2 = 1 and row 3 % 2 = 1.
    for (int pair = 0; pair < 4; ++pair) {
        QGridLayout* grid = grids[pair / 2];
        const int row = pair % 2;
        auto* label = labels[pair] = new QLabel(tr(kPairs[pair].label), this);
        m_pChar[pair] = new QLineEdit(this);
        m_pChar[pair]->setMaxLength(1);
        m_pChar[pair]->setObjectName(QString::number(kPairs[pair].charId));
        m_pChar[pair]->setFixedWidth(m_pChar[pair]->fontMetrics().horizontalAdvance(u'W') * 3);
        m_pChar[pair]->setAlignment(Qt::AlignCenter);
        label->setBuddy(m_pChar[pair]);
        m_pCode[pair] = new QLineEdit(this);
        m_pCode[pair]->setObjectName(QString::number(kPairs[pair].codeId));
        m_pCode[pair]->setFixedWidth(m_pCode[pair]->fontMetrics().horizontalAdvance(u'0') * 9);
        grid->addWidget(label, row, 0);
        grid->addWidget(m_pChar[pair], row, 1);
        grid->addWidget(new QLabel(QStringLiteral("="), this), row, 2);
        grid->addWidget(m_pCode[pair], row, 3);
        grid->setColumnStretch(4, 1);
        // textEdited reports typing but not setText, so writing one edit from the other's handler
        // cannot start an endless exchange.
        connect(m_pCode[pair], &QLineEdit::textEdited, this, [this, pair] { codeEdited(pair); });
        connect(m_pChar[pair], &QLineEdit::textEdited, this, [this, pair] { charEdited(pair); });
    }
    // The edits of both groups in one column.
    int labelWidth = 0;
    // The two groups have separate grids that know nothing of each other's column widths, so the
    // widest of the four labels sets the minimum for all.
    for (QLabel* label : labels)
        labelWidth = qMax(labelWidth, label->sizeHint().width());
    for (QLabel* label : labels)
        label->setMinimumWidth(labelWidth);
    left->addWidget(groups[0]);
    left->addWidget(groups[1]);
    left->addStretch();
    layout->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    auto* ok = new QPushButton(tr("Ok"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    auto* help = new QPushButton(tr("&Help"), this);
    help->setObjectName(QStringLiteral("57670"));
    for (QPushButton* b : {ok, cancel, help})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CPortOptionsDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [] { GetWindowServices().ShowDialogHelp(IDD_PORT_OPTIONS); });
}

// Fills the fields only. The controls and the characters follow in the first showEvent, so this
// has to run before the dialog is shown.
void CPortOptionsDialog::LoadFrom(const CAppSettings& s)
{
    m_nCode[EndOfFront] = unsigned(s.m_nSeperatorStart);
    m_nCode[EndOfBack] = unsigned(s.m_nSeperatorEnd);
    m_nCode[StartTag] = unsigned(s.m_nVoiceSeperatorStart);
    m_nCode[EndTag] = unsigned(s.m_nVoiceSeperatorEnd);
    m_bPortFilenames = s.m_bPortFilenames != 0;
    m_bTrim = s.m_bCollectSeperators != 0;
}

// Copies the fields, not the controls, so it gives the confirmed values only after accept() has
// read the controls successfully.
void CPortOptionsDialog::StoreTo(CAppSettings& s) const
{
    s.m_nSeperatorStart = int(m_nCode[EndOfFront]);
    s.m_nSeperatorEnd = int(m_nCode[EndOfBack]);
    s.m_nVoiceSeperatorStart = int(m_nCode[StartTag]);
    s.m_nVoiceSeperatorEnd = int(m_nCode[EndTag]);
    s.m_bPortFilenames = m_bPortFilenames ? 1 : 0;
    s.m_bCollectSeperators = m_bTrim ? 1 : 0;
}

// Only the first show fills the controls. A dialog that is hidden and shown again keeps what the
// user has typed.
void CPortOptionsDialog::showEvent(QShowEvent* event)
{
    if (!m_bInitialized) {
        m_bInitialized = true;
        for (int pair = 0; pair < 4; ++pair)
            m_strChar[pair] = PortCodeCharacter(m_nCode[pair]);
        // The code edits are still empty here; with true they would count as emptied by the user
        // and stay blank.
        writeControls(false);
    }
    QDialog::showEvent(event);
}

void CPortOptionsDialog::writeControls(bool keepBlankCodes)
{
    // setText and setChecked report no user edit, so the pairs do not follow
    // these writes.
    m_pPortFilenames->setChecked(m_bPortFilenames);
    m_pTrim->setChecked(m_bTrim);
    for (int pair = 0; pair < 4; ++pair) {
        if (m_pChar[pair]->text() != m_strChar[pair])
            m_pChar[pair]->setText(m_strChar[pair]);
        // A text is replaced only when it differs, because setText moves the cursor to the end and
        // would disturb typing in the middle of a number.
        const QString code = QString::number(m_nCode[pair]);
        if (keepBlankCodes && m_pCode[pair]->text().trimmed().isEmpty())
            continue;
        if (m_pCode[pair]->text() != code)
            m_pCode[pair]->setText(code);
    }
}

// Stops at the first refused code. By then the check boxes, the characters up to this pair and the
// codes of the earlier pairs are already in the fields, while m_nCode of the refused pair keeps
// its last valid number.
bool CPortOptionsDialog::readControls(bool allCodes)
{
    m_bPortFilenames = m_pPortFilenames->isChecked();
    m_bTrim = m_pTrim->isChecked();
    for (int pair = 0; pair < 4; ++pair) {
        m_strChar[pair] = m_pChar[pair]->text().left(1);
        const std::optional<unsigned> code = ParsePortCode(m_pCode[pair]->text());
        if (code) {
            // A blank code is refused only when allCodes is set; otherwise it is passed over and
            // the field keeps its old number.
            m_nCode[pair] = *code;
        } else if (allCodes || !m_pCode[pair]->text().trimmed().isEmpty()) {
            AfxMessageBox(IDS_PARSE_UINT, MB_OK | MB_ICONEXCLAMATION);
            m_pCode[pair]->setFocus();
            m_pCode[pair]->selectAll();
            return false;
        }
    }
    return true;
}

void CPortOptionsDialog::codeEdited(int pair)
{
    // A code edit being emptied on the way to a new number changes nothing yet.
    if (!readControls(false)) {
        writeControls(true); // the refused text gives way to the last code
        return;
    }
    // A blank edit passes readControls(false) without giving a number, so the character changes
    // only once a code can be parsed.
    if (ParsePortCode(m_pCode[pair]->text()))
        m_strChar[pair] = PortCodeCharacter(m_nCode[pair]);
    writeControls(true);
}

void CPortOptionsDialog::charEdited(int pair)
{
    if (!readControls(false)) {
        writeControls(true);
        return;
    }
    // The code is computed after readControls, which has just loaded the old number from the code
    // edit and would otherwise overwrite the new one.
    m_nCode[pair] = PortCharacterCode(m_strChar[pair]);
    writeControls(true);
}

// Here a blank code is refused too. The dialog then stays open with the focus in that edit, so Ok
// ends it only with four valid codes.
void CPortOptionsDialog::accept()
{
    if (!readControls(true))
        return;
    QDialog::accept();
}

bool RunPortOptionsDialog(QWidget* parent)
{
    // The record is written only after Ok, so Cancel leaves it as it was. Without a parent the
    // active window is used, which keeps the dialog in front of it.
    CAppSettings& settings = GetAppSettings();
    CPortOptionsDialog dialog(parent ? parent : QApplication::activeWindow());
    dialog.LoadFrom(settings);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreTo(settings);
    return true;
}
