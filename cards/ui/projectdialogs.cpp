/*
 * Builds and runs the modal dialogs for project upkeep in code, without form files. Callers put
 * data into a dialog's public fields after constructing it; the controls take it over when the
 * dialog is shown or executed, and the answer comes back through the fields and the dialog result.
 * Two functions at the end wrap this for the window services and turn Qt's results into the IDOK
 * and IDCANCEL style of codes the model expects.
 */
#include "cards/ui/projectdialogs.h"

#include "cards/cardids.h"
#include "platform/platformids.h"

#include "platform/message.h"
#include "platform/strings.h"
#include "shell/paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The template id is captured by value because the click comes long after this function has
// returned. The dialog is parent and connection context, so button and connection end with it.
QPushButton* AddHelpButton(QWidget* dialog, QBoxLayout* layout, unsigned templateId)
{
    auto* button = new QPushButton(QObject::tr("&Help"), dialog);
    QObject::connect(button, &QPushButton::clicked, dialog,
                     [templateId] { GetWindowServices().ShowDialogHelp(templateId); });
    layout->addWidget(button);
    return button;
}

// Whichever window is active, which can be another dialog; null when the application has none, and
// the new dialog then has no parent.
QWidget* MainWindow()
{
    return QApplication::activeWindow();
}

} // namespace

// ---------------------------------------------------------------------------

QFont FontFromLogFont(const LOGFONT& lf)
{
    QFont font(lf.FaceName());
    // The height may have either sign: -16 and 16 both give 16 pixels. Zero leaves Qt's default
    // size.
    if (lf.lfHeight != 0)
        font.setPixelSize(qAbs(lf.lfHeight));
    // Qt's bold is a yes or no here: weight 700 is bold, 400 and 500 are not.
    font.setBold(lf.lfWeight >= 600);
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

// ---------------------------------------------------------------------------
// CProjectStructureDialog

CProjectStructureDialog::CProjectStructureDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Project structure"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* label = new QLabel(tr("&Boxes:"), this);
    m_pList = new QListWidget(this);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A label cannot take the focus, so its Alt shortcut goes to the list.
    label->setBuddy(m_pList);
    left->addWidget(label);
    left->addWidget(m_pList);
    layout->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    auto* append = new QPushButton(tr("&Append..."), this);
    auto* insert = new QPushButton(tr("&Insert..."), this);
    auto* detach = new QPushButton(tr("&Detach"), this);
    auto* ok = new QPushButton(tr("Ok"), this);
    ok->setDefault(true);
    for (QPushButton* b : {append, insert, detach, ok})
        buttons->addWidget(b);
    AddHelpButton(this, buttons, kTemplate);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(append, &QPushButton::clicked, this, &CProjectStructureDialog::OnAppend);
    connect(insert, &QPushButton::clicked, this, &CProjectStructureDialog::OnInsert);
    connect(detach, &QPushButton::clicked, this, &CProjectStructureDialog::OnDetach);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// The caller fills m_names after construction, so the list can only be built when the dialog
// appears.
void CProjectStructureDialog::showEvent(QShowEvent* event)
{
    FillList();
    QDialog::showEvent(event);
}

// Rebuilds every row from m_names, which keeps row numbers equal to indexes in m_names; the insert
// and detach steps rely on that. Change m_names first, then call this. The rebuild drops the
// selection. With no names the extent is 0.
void CProjectStructureDialog::FillList()
{
    m_pList->clear();
    m_pList->addItems(m_names);
    const QFontMetrics metrics(m_pList->font());
    int widest = 0;
    for (const QString& name : m_names)
        widest = qMax(widest, metrics.horizontalAdvance(name));
    m_nExtent = widest;
}

// Puts the chosen path before the selected row, or at the end when nothing is selected. With row 1
// of three selected, the new path becomes index 1 and the old one moves to 2. Cancelling the file
// dialog changes nothing.
void CProjectStructureDialog::OnInsert()
{
    FileRequest request = OpenFileRequest(QStringLiteral("box"), IDS_BOX_FILE_FILTER, IDS_CHOOSE_BOX);
    request.mustExist = false; // a new name makes a new box
    const QString path = GetWindowServices().ChooseFile(request);
    if (path.isEmpty())
        return;
    const int row = m_pList->currentRow();
    // A list can have a current row that is not selected, so both are checked; otherwise a row the
    // user sees as unselected would decide the place.
    const bool selected = row >= 0 && m_pList->currentItem() && m_pList->currentItem()->isSelected();
    if (selected && row < m_names.size())
        m_names.insert(row, path);
    else
        m_names.append(path);
    FillList();
}

// Clears selection and current row so that OnInsert takes its append branch. They stay cleared
// when the file dialog is cancelled.
void CProjectStructureDialog::OnAppend()
{
    m_pList->clearSelection();
    m_pList->setCurrentRow(-1);
    OnInsert();
}

// Takes the name out of m_names only; the box file itself is not touched here. Nothing happens
// without a selected row.
void CProjectStructureDialog::OnDetach()
{
    const int row = m_pList->currentRow();
    if (row < 0 || row >= m_names.size() || !m_pList->currentItem() || !m_pList->currentItem()->isSelected())
        return;
    m_names.removeAt(row);
    FillList();
}

// ---------------------------------------------------------------------------
// CDuplicateCardDialog

CDuplicateCardDialog::CDuplicateCardDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Kadrix"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(tr("A duplicate card was found.\nPlease choose:"), this));
    texts->addWidget(new QLabel(
        tr("- 'Ok' to delete the newest dupe\n- 'Don't delete' to keep both copies\n- Cancel to quit"), this));
    m_pMessage = new QLabel(this);
    m_pMessage->setWordWrap(true);
    texts->addWidget(m_pMessage);
    top->addLayout(texts, 1);
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    m_pFront = new QPlainTextEdit(this);
    m_pBack = new QPlainTextEdit(this);
    m_pFront->setReadOnly(true);
    m_pBack->setReadOnly(true);
    grid->addWidget(new QLabel(tr("Front:"), this), 0, 0);
    grid->addWidget(new QLabel(tr("Back:"), this), 0, 1);
    grid->addWidget(m_pFront, 1, 0);
    grid->addWidget(m_pBack, 1, 1);
    layout->addLayout(grid);

    m_pCheck = new QCheckBox(tr("Do not &show this message any more. Delete any new duplicate cards."), this);
    layout->addWidget(m_pCheck);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(tr("Ok"), this);
    auto* keep = new QPushButton(tr("&Don't delete"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(keep);
    buttons->addWidget(cancel);
    AddHelpButton(this, buttons, kTemplate);
    layout->addLayout(buttons);

    // These two buttons end through EndWith, which reads the check box. Cancel goes straight to
    // reject, so m_bDoNotAsk keeps the value it had before the dialog ran.
    connect(ok, &QPushButton::clicked, this, [this] { EndWith(QDialog::Accepted); });
    connect(keep, &QPushButton::clicked, this, [this] { EndWith(kDontDelete); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDuplicateCardDialog::InitDialog()
{
    m_pMessage->setText(m_strMessage);
    m_pFront->setPlainText(m_strFront);
    m_pBack->setPlainText(m_strBack);
    m_pCheck->setChecked(m_bDoNotAsk);
    // Each side is shown in its own card font when the caller gave one. The fonts are copied into
    // the edits here, but the pointers must still be valid at this moment.
    m_pFront->setFont(m_pFrontFont ? *m_pFrontFont : font());
    m_pBack->setFont(m_pBackFont ? *m_pBackFont : font());
}

// The check box has to be read before done() ends the dialog, since callers look at the field and
// not at the control.
void CDuplicateCardDialog::EndWith(int result)
{
    m_bDoNotAsk = m_pCheck->isChecked();
    done(result);
}

// The fields are filled between construction and this call, so the controls are set here and not
// in the constructor.
int CDuplicateCardDialog::exec()
{
    InitDialog();
    return QDialog::exec();
}

// ---------------------------------------------------------------------------
// CPoolToBoxDialog

CPoolToBoxDialog::CPoolToBoxDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Move cards from pool into box 1"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_pEdit = new QLineEdit(this);
    row->addWidget(m_pEdit);
    row->addWidget(new QLabel(tr("cards"), this));
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(tr("Ok"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    AddHelpButton(this, buttons, kTemplate);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CPoolToBoxDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Shows the caller's proposed count, selected so that typing replaces it.
void CPoolToBoxDialog::showEvent(QShowEvent* event)
{
    m_pEdit->setText(QString::number(m_nCount));
    m_pEdit->selectAll();
    QDialog::showEvent(event);
}

// Surrounding blanks are dropped: " 12 " gives 12. An empty text, "abc" or 3000000000, which does
// not fit an int, keeps the dialog open with the text selected for correction.
void CPoolToBoxDialog::accept()
{
    bool ok = false;
    const qint32 value = m_pEdit->text().trimmed().toInt(&ok);
    if (!ok) {
        AfxMessageBox(IDS_ENTER_INTEGER, MB_OK | MB_ICONEXCLAMATION);
        m_pEdit->setFocus();
        m_pEdit->selectAll();
        return;
    }
    // Written only after a successful conversion, so m_nCount keeps the caller's value after
    // Cancel.
    m_nCount = value;
    QDialog::accept();
}

// ---------------------------------------------------------------------------
// CMissingFileDialog

CMissingFileDialog::CMissingFileDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Kadrix"));
    auto* layout = new QVBoxLayout(this);
    m_pMessage = new QLabel(this);
    m_pMessage->setWordWrap(true);
    layout->addWidget(m_pMessage);
    auto* buttons = new QHBoxLayout;
    auto* find = new QPushButton(tr("&Find file..."), this);
    auto* remove = new QPushButton(tr("&Remove link"), this);
    find->setDefault(true);
    buttons->addWidget(find);
    buttons->addWidget(remove);
    AddHelpButton(this, buttons, kTemplate);
    layout->addLayout(buttons);
    // The link is dropped on reject, which is also what Escape and the window's close button
    // produce.
    connect(find, &QPushButton::clicked, this, &QDialog::accept);
    connect(remove, &QPushButton::clicked, this, &QDialog::reject);
}

// The message is a public field set after construction, so it reaches the label only now.
int CMissingFileDialog::exec()
{
    m_pMessage->setText(m_strMessage);
    return QDialog::exec();
}

// ---------------------------------------------------------------------------

int RunDuplicateDialog(DuplicateQuestion& question)
{
    CDuplicateCardDialog dialog(MainWindow());
    dialog.m_strMessage = question.message;
    dialog.m_strFront = question.front;
    dialog.m_strBack = question.back;
    // The dialog keeps bare pointers to these fonts, so they live in this scope until exec has
    // returned. A side without a font leaves its pointer null and gets the dialog's own font.
    std::optional<QFont> front;
    std::optional<QFont> back;
    if (question.frontFont) {
        front = FontFromLogFont(*question.frontFont);
        dialog.m_pFrontFont = &*front;
    }
    if (question.backFont) {
        back = FontFromLogFont(*question.backFont);
        dialog.m_pBackFont = &*back;
    }
    const int result = dialog.exec();
    // The field starts out false and only EndWith changes it, so Cancel always hands back false.
    question.doNotAsk = dialog.m_bDoNotAsk;
    if (result == QDialog::Accepted)
        return IDOK;
    if (result == CDuplicateCardDialog::kDontDelete)
        return CDuplicateCardDialog::kDontDelete;
    return IDCANCEL;
}

int RunMissingFileDialog(const QString& message)
{
    CMissingFileDialog dialog(MainWindow());
    dialog.m_strMessage = message;
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
