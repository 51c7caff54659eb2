// The commands the application object handles (menu 2).
#include "shell/ui/kadroapp.h"

#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/cardids.h"
#include "cards/docpool.h"
#include "cards/sound.h"
#include "cards/vokdoc.h"
#include "cards/vwordlist.h"
#include "compose/listids.h"
#include "compose/ui/listview.h"
#include "platform/exceptions.h"
#include "platform/message.h"
#include "platform/strings.h"
#include "platform/waitcursor.h"
#include "platform/windowservices.h"
#include "shell/apprules.h"
#include "shell/cluecards.h"
#include "shell/paths.h"
#include "shell/shellids.h"
#include "shell/ui/appdialogs.h"
#include "shell/ui/currentproject.h"
#include "shell/ui/mainframelink.h"
#include "shell/ui/optionrunners.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>

namespace {

// A free deck path "<path without extension>.vok" (then 2, 3 ... before the dot).
QString FreeDeckPath(const QString& path)
{
    // The changed path ends in ".vok", so cutting four characters leaves the bare path:
    // "/w/words.rtf" becomes "/w/words.vok", then "/w/words". If that deck is taken, the number
    // goes before the dot, as in "/w/words2.vok".
    const QString wanted = ChangeExtension(path, QStringLiteral(".vok"));
    return FreeDocumentPath(wanted.left(wanted.size() - 4), QStringLiteral(".vok"), IsTakenPath);
}

QString Absolute(const QString& path)
{
    // An empty path has to stay empty, because OnWorkingDirectory recognises a cancelled folder
    // dialog by it. A relative path is completed from the process's current directory, which
    // SetWorkingDirectory sets.
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

CVokDoc* OpenDeck(const QString& path)
{
    // A deck that cannot be opened gives null instead of an exception, so that one bad file does
    // not end the loop in OnAddDecks or the rest of OnNewProject.
    try {
        return DynamicDowncast<CVokDoc>(
            GetDocPool().OpenDocument(Absolute(path), QString(), QString(), RUNTIME_CLASS(CVokDoc), true));
    } catch (const CException&) {
        return nullptr;
    }
}

} // namespace

bool CKadroApp::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    using A = CKadroApp;
    // Built at the first call and kept for later ones. It holds only member pointers; the object
    // is passed with each Dispatch. The optional second handler sets the state of the command's
    // menu item, and OnUpdateProjectOpen serves the three commands that need nothing but an open
    // project.
    static const CommandMap<A> map = CommandMap<A>()
                                         .On(ID_APP_FILE_NEW, &A::OnFileNew, &A::OnUpdateFileNew)
                                         .On(ID_APP_FILE_OPEN, &A::OnFileOpen)
                                         .On(ID_APP_NEW_PROJECT, &A::OnNewProject)
                                         .On(ID_APP_OPEN_PROJECT, &A::OnOpenProject)
                                         .On(ID_APP_CLOSE_PROJECT, &A::OnCloseProject, &A::OnUpdateProjectOpen)
                                         .On(ID_APP_SAVE_ALL, &A::OnSaveAll)
                                         .On(ID_APP_IMPORT, &A::OnImport, &A::OnUpdateImport)
                                         .On(ID_APP_PORT_OPTIONS, &A::OnPortOptions)
                                         .On(ID_APP_PRINT_SETUP, &A::OnPrintSetup)
                                         .On(ID_APP_EXIT, &A::OnAppExit)
                                         .On(ID_APP_REVIEW_OPTIONS, &A::OnReviewOptions)
                                         .On(ID_APP_ANSWER_CHECK_OPTIONS, &A::OnAnswerCheckOptions)
                                         .On(ID_APP_FEEDBACK_MESSAGES, &A::OnFeedbackMessages)
                                         .On(ID_APP_TIMING, &A::OnTiming)
                                         .On(ID_STATS_TODAY, &A::OnTodayStatistics)
                                         .On(ID_APP_ADD_DECKS, &A::OnAddDecks, &A::OnUpdateAddDecks)
                                         .On(ID_APP_DELETE_DUPLICATES, &A::OnDeleteDuplicates,
                                             &A::OnUpdateProjectOpen)
                                         .On(ID_APP_AUTO_ADD, &A::OnAutoAdd, &A::OnUpdateAutoAdd)
                                         .On(ID_APP_PROJECT_STRUCTURE, &A::OnProjectStructure,
                                             &A::OnUpdateProjectOpen)
                                         .On(ID_APP_WORKING_DIRECTORY, &A::OnWorkingDirectory)
                                         .On(ID_APP_LOAD_LAYOUT, &A::OnLoadLayout)
                                         .On(ID_APP_SAVE_LAYOUT, &A::OnSaveLayout)
                                         .On(ID_APP_ABOUT, &A::OnAppAbout)
                                         .On(ID_WINDOW_CLOSE_ALL, &A::OnCloseAllChildren)
                                         .On(ID_LIST_FIND, &A::OnFind, &A::OnUpdateFind);
    return map.Dispatch(*this, id, ui);
}

void CKadroApp::OnUpdateFileNew(CCmdUI* ui)
{
    ui->Enable(GetTemplate(TemplateCompose) != nullptr);
}

void CKadroApp::OnFileNew()
{
    CMultiDocTemplate* compose = GetTemplate(TemplateCompose);
    if (compose && MdiArea()) {
        if (CDocument* doc = compose->OpenDocumentFile(QString(), MdiArea())) {
            // Counts the new decks of this program run, so each gets another number even while
            // none has been saved.
            static int s_nNewDeck = 0;
            // The resource string has fields separated by line breaks; field 1 is the second one.
            // If it reads "DECK", the first new deck becomes DECK1.vok in the working directory;
            // if it is empty, NEW1.vok.
            const QString name = LoadString(IDS_COMPOSE_DOCUMENT).section(QLatin1Char('\n'), 1, 1);
            const QString base = MakeWorkPath((name.isEmpty() ? QStringLiteral("NEW") : name) +
                                              QString::number(++s_nNewDeck));
            doc->SetPathName(FreeDocumentPath(base, QStringLiteral(".vok"), IsTakenPath));
        }
    }
    CCommandRouter::Instance().Execute(ID_DECK_PROPERTIES);
}

void CKadroApp::OnFileOpen()
{
    const QString path = GetWindowServices().ChooseFile(OpenFileRequest(QStringLiteral("vok"), IDS_OPEN_FILTER));
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

void CKadroApp::OnOpenProject()
{
    const QString path =
        GetWindowServices().ChooseFile(OpenFileRequest(QStringLiteral("bsy"), IDS_PROJECT_FILTER, IDS_PROJECT_TITLE));
    if (!path.isEmpty())
        OpenProject(path);
}

void CKadroApp::OnCloseProject()
{
    CloseProject(false, true);
}

void CKadroApp::OnUpdateProjectOpen(CCmdUI* ui)
{
    ui->Enable(GetCurrentProject() != nullptr);
}

void CKadroApp::OnNewProject()
{
    const std::optional<NewProjectAnswer> answer = Dialogs().RunNewProject(MainWindow());
    if (!answer || answer->path.isEmpty())
        return;
    // Asked only after the dialog was accepted, so cancelling leaves the open project alone. The
    // code below uses the current project without a null check and so depends on this call having
    // succeeded.
    if (!NewProject())
        return;
    CBox* project = GetCurrentProject();
    // The box file names are derived from this same absolute path, so project and boxes do not
    // depend on a later change of the current directory.
    const QString path = Absolute(answer->path);
    project->SetPath(path);
    for (const QString& file : NewProjectBoxFiles(path, answer->boxes)) {
        if (!project->AddBox(file))
            continue;
        // AddBox succeeded, so the new box is taken from the end of the list. An index counted in
        // this loop would be wrong after a refused file.
        CBoxDoc* box = project->GetBox(project->GetBoxCount() - 1);
        // A box file that was there before may bring its cards along; they are removed only if the
        // user chose to overwrite.
        if (answer->overwrite && box && box->GetCardList()->GetCount() > 0)
            box->RemoveAllCards(true);
    }
    if (m_pFrame)
        m_pFrame->RefreshProjectBar();
    // The deck's cards need a box to go into, so a project without boxes skips the deck. The false
    // means that linked cards are not left out, the choice that OnAddDecks puts to the user.
    if (project->GetBoxCount() > 0 && !answer->deckPath.isEmpty())
        if (CVokDoc* deck = OpenDeck(answer->deckPath))
            deck->AddToProject(false);
}

void CKadroApp::OnProjectStructure()
{
    CBox* project = GetCurrentProject();
    if (!project)
        return;
    QStringList before;
    for (int i = 0; i < project->GetBoxCount(); ++i)
        before << project->GetBox(i)->GetPathName();
    const std::optional<QStringList> edited = Dialogs().RunProjectStructure(MainWindow(), before);
    if (edited) {
        // The edited names are made absolute so that they can be compared with the boxes' path
        // names and with each other.
        QStringList after;
        for (const QString& p : *edited)
            after << Absolute(p);
        // The same file must not serve as two boxes. The check comes before any change, so a
        // repeated path leaves the project as it was.
        if (HasRepeatedPath(after)) {
            AfxMessageBox(IDS_BOX_TWICE, MB_OK | MB_ICONEXCLAMATION);
        } else {
            // The project is rebuilt in three steps: detach the boxes that left the list, empty
            // the list, add the files in their new order. With pool, a, b before and pool, b, c
            // after, a is detached, then pool, b and c are added. Detaching goes first, while the
            // project still holds its old boxes. The paths are compared exactly, including letter
            // case.
            for (const QString& old : before)
                if (!after.contains(old))
                    project->DetachBox(old);
            project->Boxes().RemoveAll();
            if (m_pFrame)
                m_pFrame->RefreshProjectBar();
            for (const QString& p : after)
                project->AddBox(p);
            project->SetModifiedFlag(true);
        }
    }
    if (m_pFrame)
        m_pFrame->RefreshProjectBar();
}

void CKadroApp::OnSaveAll()
{
    CDocPool& pool = GetDocPool();
    CBox* project = GetCurrentProject();
    // A project whose file could not be read is written only after a change:
    // its boxes are not marked, and the project is not saved.
    const bool writeProject = project && ProjectMayBeWritten(project);
    // Held in a local list, so the loop runs over the documents that were loaded when the command
    // began.
    const QList<CKadroDoc*> loaded = pool.Loaded();
    for (CKadroDoc* doc : loaded) {
        auto* box = DynamicDowncast<CBoxDoc>(doc);
        if (project && !writeProject && box && project->IndexOfBox(box) >= 0)
            continue;
        // Marking every document that has cards makes the loop below save decks without changes
        // too. An empty deck is saved only if it was already modified. Boxes are only marked here;
        // they are not among the decks saved one by one.
        if (doc->GetCardList() && doc->GetCardList()->GetCount() > 0)
            doc->SetModifiedFlag(true);
    }
    for (CVokDoc* deck : pool.Decks())
        if (deck->IsModified())
            SendToDocument(deck, ID_FILE_SAVE);
    if (writeProject)
        project->Save();
}

void CKadroApp::OnUpdateImport(CCmdUI* ui)
{
    // Import stays disabled until an importer has been set.
    ui->Enable(bool(m_importer));
}

void CKadroApp::OnImport()
{
    if (!m_importer)
        return;
    const QString source = GetWindowServices().ChooseFile(OpenFileRequest(QStringLiteral("rtf"), IDS_IMPORT_FILTER));
    if (source.isEmpty())
        return;
    CKadroDoc* deck = nullptr;
    {
        // The inner block ends the wait cursor before the command below opens the list for the
        // deck.
        CWaitCursor wait;
        // Never over a file that exists or a deck that is loaded.
        deck = GetDocPool().CreateDocument(FreeDeckPath(Absolute(source)), RUNTIME_CLASS(CVokDoc));
        m_importer(deck, source);
    }
    SendToDocument(deck, ID_LIST_FOR_DOCUMENT);
}

void CKadroApp::OnPrintSetup()
{
    Dialogs().RunPrintSetup(MainWindow(), GetAppPrinter());
}

void CKadroApp::OnPortOptions()
{
    ShowClueCard(IDS_CLUE_PORT_OPTIONS);
    RunPortOptionsDialog(Dialogs(), m_settings, MainWindow());
}

void CKadroApp::OnAppExit()
{
    // Leaving the program means closing its main frame, so whatever the frame does on closing,
    // such as storing an edited card, still happens.
    if (m_pFrame)
        m_pFrame->Close();
}

void CKadroApp::OnReviewOptions()
{
    RunReviewOptionsSheet(Dialogs(), m_settings, m_pFrame.get());
}

void CKadroApp::OnAnswerCheckOptions()
{
    RunAnswerCheckOptions(Dialogs(), m_settings, m_checker, MainWindow());
}

void CKadroApp::OnFeedbackMessages()
{
    RunFeedbackMessagesDialog(Dialogs(), MainWindow());
}

void CKadroApp::OnTiming()
{
    RunTimingDialog(Dialogs(), m_settings, MainWindow());
}

void CKadroApp::OnTodayStatistics()
{
    RunTodayDialog(Dialogs(), m_settings, MainWindow());
}

void CKadroApp::OnUpdateAddDecks(CCmdUI* ui)
{
    CBox* project = GetCurrentProject();
    ui->Enable(project && project->GetBoxCount() > 0);
}

void CKadroApp::OnAddDecks()
{
    CBox* project = GetCurrentProject();
    if (!project)
        return;
    FileRequest request = OpenFileRequest(QStringLiteral("vok"), IDS_DECK_FILTER, IDS_DECK_TITLE);
    const QStringList files = Dialogs().ChooseFiles(MainWindow(), request);
    if (files.isEmpty())
        return;
    // Asked once, after the files are chosen; the answer holds for all of them.
    const bool skipLinked = AfxMessageBox(IDS_OMIT_DUPLICATES, MB_YESNO | MB_ICONQUESTION) == IDYES;
    for (const QString& file : files) {
        // A file that does not open as a deck is passed over without a message or a sound, and the
        // next one is tried.
        CVokDoc* deck = OpenDeck(file);
        if (!deck)
            continue;
        deck->AddToProject(skipLinked);
        PlayFeedbackWave(QStringLiteral("fill.wav"));
    }
}

void CKadroApp::OnDeleteDuplicates()
{
    if (CBox* project = GetCurrentProject())
        project->Boxes().RemoveDuplicates();
}

void CKadroApp::OnAutoAdd()
{
    // Any non-zero value counts as on, so the flag becomes exactly 0 or 1.
    m_settings.m_bAutoAdd = m_settings.m_bAutoAdd ? 0 : 1;
}

void CKadroApp::OnUpdateAutoAdd(CCmdUI* ui)
{
    ui->Enable(true);
    ui->SetCheck(m_settings.m_bAutoAdd ? 1 : 0);
}

void CKadroApp::OnWorkingDirectory()
{
    ShowClueCard(IDS_CLUE_WORKING_DIRECTORY);
    const QString folder = Absolute(Dialogs().ChooseFolder(MainWindow(), GetWorkingDirectory()));
    if (folder.isEmpty())
        return;
    // Counts anew at each call, since the number is needed both before and after the windows are
    // closed.
    auto childCount = [this] { return OpenChildCount(); };
    if (GetCurrentProject() || childCount() > 0) {
        if (AfxMessageBox(IDS_CLOSE_FOR_WORKDIR, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // A project or a window that refuses to close keeps the old folder.
        if (!CloseProject(false, true))
            return;
        // Closing is only a request that a window may refuse, hence the second count.
        CCommandRouter::Instance().Execute(ID_WINDOW_CLOSE_ALL);
        if (childCount() > 0)
            return;
    }
    // By now the project and the windows are closed. Declining to create the folder keeps the old
    // working directory but does not bring them back.
    if (!QFileInfo(folder).isDir()) {
        if (AfxMessageBox(IDS_CREATE_FOLDER, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // mkpath also creates missing parent folders.
        if (!QDir().mkpath(folder)) {
            AfxMessageBox(IDS_WORKDIR_NOT_CREATED, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    AfxMessageBox(IDS_NEW_WORKDIR, MB_OK, {QDir::toNativeSeparators(folder)});
    // Last step, reached only when nothing refused to close and the folder exists. The result is
    // always true and needs no check.
    SetWorkingDirectory(folder);
}

void CKadroApp::OnCloseAllChildren()
{
    if (QMdiArea* area = MdiArea())
        area->closeAllSubWindows();
}

void CKadroApp::OnLoadLayout()
{
    LoadLayout();
}

void CKadroApp::OnSaveLayout()
{
    SaveLayout();
}

void CKadroApp::OnAppAbout()
{
    Dialogs().RunAbout(MainWindow());
}
