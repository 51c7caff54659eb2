/*
 * Builds the new-project form and turns its fields into the full path of a project file. The
 * constructor fills the fields from the members' starting values, and readValues carries the typed
 * text back into them. Both "..." buttons and OK go through readValues first, so a bad box count
 * stops each of them. OK then checks the folder, the name and an existing project file in that
 * order, and a failed check leaves the dialog open with the focus on the field concerned. The
 * caller finds the results in the public members; the project file itself is not written here.
 */
#include "shell/ui/newprojectdialog.h"

#include "cards/cardids.h"
#include "platform/message.h"
#include "platform/platformids.h"
#include "platform/strings.h"
#include "platform/windowservices.h"
#include "shell/framerules.h"
#include "shell/paths.h"
#include "shell/shellids.h"
#include "shell/ui/artwork.h"
#include "shell/ui/frameapplication.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

QString ChooseFolder(QWidget* parent, const QString& initialFolder)
{
    QFileDialog dialog(parent, QStringLiteral("Set the working directory"), initialFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::LookIn,
                        QStringLiteral("Please choose the folder in which Kadrix shall save your documents."));
    // An accepted dialog without a selection counts as cancelled, so first() is not called on an
    // empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

CNewProjectDialog::CNewProjectDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Create a new project"));
    // This must come before the folder field is made, because the field takes its first text from
    // the member.
    m_strFolder = GetWorkingDirectory();
    auto* g = new QGridLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(ShellBitmap(QStringLiteral("349"))));
    // The picture spans the four field rows in column 0; labels, fields and buttons take columns 1
    // to 3.
    g->addWidget(picture, 0, 0, 4, 1, Qt::AlignTop);
    // Lays out one line of the form. The buddy makes the label's underlined letter move the focus
    // to the field; a null button leaves column 3 empty.
    auto row = [&](int r, const QString& text, QWidget* field, QWidget* button) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        g->addWidget(label, r, 1);
        g->addWidget(field, r, 2);
        if (button)
            g->addWidget(button, r, 3);
    };
    m_pName = new QLineEdit(this);
    m_pFolder = new QLineEdit(m_strFolder, this);
    m_pFolder->setMinimumWidth(300);
    m_pBoxes = new QLineEdit(QString::number(m_nBoxes), this);
    m_pDeck = new QLabel(this);
    m_pDeck->setFrameShape(QFrame::Panel);
    m_pDeck->setFrameShadow(QFrame::Sunken);
    // A label takes no focus by default. With this policy the Tab key and the buddy letter reach
    // the deck field, and OnDeckButton can give it the focus.
    m_pDeck->setFocusPolicy(Qt::TabFocus);
    auto* folderButton = new QPushButton(QStringLiteral("..."), this);
    auto* deckButton = new QPushButton(QStringLiteral("..."), this);
    row(0, QStringLiteral("&Name:"), m_pName, nullptr);
    row(1, QStringLiteral("&Directory:"), m_pFolder, folderButton);
    row(2, QStringLiteral("Number of &boxes:"), m_pBoxes, nullptr);
    row(3, QStringLiteral("&Add some decks:"), m_pDeck, deckButton);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    g->addWidget(buttons, 4, 0, 1, 4);
    connect(folderButton, &QPushButton::clicked, this, &CNewProjectDialog::OnFolderButton);
    connect(deckButton, &QPushButton::clicked, this, &CNewProjectDialog::OnDeckButton);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewProjectDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { GetFrameApplication().ShowHelp(HID_NEW_PROJECT); });
}

// Checks the box count before any member is written, so a failure leaves all three members as they
// were. " 5 ", 0 and 99 pass, while an empty field, "abc" and 100 bring the message and select the
// text for retyping.
bool CNewProjectDialog::readValues()
{
    bool ok = false;
    const int boxes = m_pBoxes->text().trimmed().toInt(&ok);
    if (!ok || boxes < 0 || boxes > 99) {
        AfxMessageBoxText(QStringLiteral("Please enter an integer between 0 and 99."), MB_OK | MB_ICONEXCLAMATION);
        m_pBoxes->setFocus();
        m_pBoxes->selectAll();
        return false;
    }
    m_nBoxes = boxes;
    m_strName = m_pName->text();
    m_strFolder = m_pFolder->text();
    return true;
}

void CNewProjectDialog::OnFolderButton()
{
    // Besides checking the count, this updates m_strFolder, so the chooser starts from the folder
    // typed now and not from the one the dialog opened with.
    if (!readValues())
        return;
    const QString folder = ChooseFolder(this, m_strFolder);
    if (!folder.isEmpty())
        m_pFolder->setText(folder);
}

void CNewProjectDialog::OnDeckButton()
{
    if (!readValues())
        return;
    const QString chosen =
        GetWindowServices().ChooseFile(OpenFileRequest(QStringLiteral("vok"), IDS_DECK_FILTER, IDS_DECK_TITLE));
    // Cancelling keeps a deck chosen earlier, in the member as well as in the label.
    if (chosen.isEmpty()) {
        m_pDeck->setFocus();
        return;
    }
    m_strDeckPath = QFileInfo(chosen).absoluteFilePath();
    m_pDeck->setText(m_strDeckPath);
}

// Closes the dialog only through QDialog::accept at the end; each earlier return lets the user
// correct the input and press OK again.
void CNewProjectDialog::accept()
{
    if (!readValues())
        return;
    const QString work = GetWorkingDirectory();
    // A relative folder is taken against the working directory; an empty one is it.
    const QString folder = m_strFolder.isEmpty() ? work : QDir(work).absoluteFilePath(m_strFolder);
    if (!QDir(folder).exists()) {
        if (AfxMessageBox(IDS_FOLDER_MISSING, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            m_pFolder->setFocus();
            return;
        }
        // mkdir makes one level only: for "a/b" it fails when "a" does not exist, and the user is
        // told that the folder was not created.
        if (!QDir().mkdir(folder)) {
            AfxMessageBox(IDS_FOLDER_NOT_CREATED, MB_OK | MB_ICONEXCLAMATION);
            m_pFolder->setFocus();
            return;
        }
    }
    if (m_strName.isEmpty()) {
        AfxMessageBox(IDS_PROJECT_NAME_MISSING);
        m_pName->setFocus();
        return;
    }
    const QString path = NewProjectPath(folder, m_strName, work);
    // Reset on each attempt, so true means that the user agreed to overwrite the file at the path
    // built in this attempt.
    m_bOverwrite = false;
    // Opening for reading serves as the test for an existing project; nothing is read from the
    // file.
    if (QFile file(path); file.open(QIODevice::ReadOnly)) {
        file.close();
        // The second button, No, is the default, so pressing Enter does not agree to overwriting.
        if (AfxMessageBox(IDS_PROJECT_EXISTS, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES) {
            m_pName->setFocus();
            return;
        }
        m_bOverwrite = true;
    }
    // Set only after every check has passed, so a refused attempt does not change the path.
    m_strProjectPath = path;
    QDialog::accept();
}
