/*
 * The helpers stand in for the surroundings of the application, so a test can start it without
 * touching the user's own files. StandInFrame answers the CMainFrameLink calls from public fields
 * and counts or lists what it was asked. Environment points four variables at a temporary folder,
 * and its path methods derive from that same folder. MakeDeckFile and MakeProjectFiles build real
 * files through the shared document pool and empty the pool before they return, so a test then
 * loads from disk. Call them while no document in the pool is still needed.
 */
#pragma once
// What the application tests share: a main frame stand-in that records what
// the application asks of it, a private home, settings and program folder for
// each test, and small decks and projects made with the model.
#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/docpool.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "platform/ui/windowplacement.h"
#include "shell/appsettings.h"
#include "shell/ui/kadroapp.h"
#include "shell/ui/mainframelink.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>

namespace apptest {

// Answers come from the public fields, so a test scripts a reply by setting a field and reads the
// counters and lists afterwards.
class StandInFrame : public CMainFrameLink {
public:
    bool Create() override
    {
        // A scripted failure returns before the area is made, so MdiArea() then stays null.
        if (!createSucceeds)
            return false;
        // The window takes ownership of the area as its central widget; `area` is a plain pointer
        // that is valid as long as the window is.
        window.setCentralWidget(area = new QMdiArea(&window));
        window.resize(800, 600);
        return true;
    }
    QMainWindow* Window() override { return &window; }
    QMdiArea* MdiArea() override { return area; }
    void ShowWithPlacement(const WINDOWPLACEMENT& wp) override
    {
        // Kept apart from `placement`: showing the window does not change what GetPlacement()
        // returns.
        shownWith = wp;
        window.show();
    }
    WINDOWPLACEMENT GetPlacement() override { return placement; }
    void SetPlacement(const WINDOWPLACEMENT& wp) override { placement = wp; }
    bool Close() override
    {
        // The call is counted and agreed to; the window itself stays as it is.
        ++closes;
        return true;
    }
    void RefreshProjectBar() override { ++barRefreshes; }
    void UpdateTitle() override { ++titleUpdates; }
    void RedrawAllChildren() override { ++redraws; }
    void ShowSplash() override { ++splashShown; }
    void CloseSplash() override { ++splashClosed; }
    bool ShowTipWindow(unsigned id) override
    {
        // The id is recorded even when tipWindowFree is false, so a refused request can be seen
        // too.
        tipsAsked << id;
        return tipWindowFree;
    }
    void OpenHelpPage(const QString& page) override { helpPages << page; }
    bool IsInPrintPreview() override { return inPreview; }
    void SetStatusText(const QString& text) override { statusTexts << text; }

    QMainWindow window;
    QMdiArea* area = nullptr;
    bool createSucceeds = true;
    bool tipWindowFree = true;
    bool inPreview = false;
    WINDOWPLACEMENT shownWith;
    WINDOWPLACEMENT placement;
    int closes = 0, barRefreshes = 0, titleUpdates = 0, redraws = 0, splashShown = 0, splashClosed = 0;
    QList<unsigned> tipsAsked;
    QStringList helpPages, statusTexts;
};

// A fresh home (documents folder, settings) and program folder for one test;
// the environment is put back afterwards.
class Environment {
public:
    Environment()
    {
        // The old values are read before the first qputenv below; read later, they would already
        // be the temporary ones.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "KADRIX_DATA_DIR"})
            m_saved.append({name, qgetenv(name)});
        qputenv("HOME", home().toUtf8());
        qputenv("XDG_CONFIG_HOME", config().toUtf8());
        qputenv("XDG_DATA_HOME", QDir(m_dir.path()).filePath("data").toUtf8());
        // QFile::copy does not create folders, so the program folder has to exist before the copy
        // below.
        QDir().mkpath(program());
        qputenv("KADRIX_DATA_DIR", program().toUtf8());
        QFile::copy(QStringLiteral(KADRIX_SOURCE_RES "/HelpMappings.csv"), QDir(program()).filePath("HelpMappings.csv"));
    }
    ~Environment()
    {
        // Runs before m_dir is destroyed, so the variables no longer name the folder when it is
        // removed.
        for (const auto& [name, value] : m_saved)
            qputenv(name, value);
    }
    QString home() const { return QDir(m_dir.path()).filePath("home"); }
    QString config() const { return QDir(m_dir.path()).filePath("config"); }
    QString program() const { return QDir(m_dir.path()).filePath("program"); }
    QString settingsFile() const { return QDir(config()).filePath("Kadrix/kadro.ini"); }
    QString workDir() const { return QDir(home()).filePath("Documents/Kadrix"); }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    void WriteSettings(const QByteArray& text) const
    {
        // Opening a file for writing does not create its folder, and the constructor makes just
        // the program folder.
        QDir().mkpath(QDir(config()).filePath("Kadrix"));
        QFile f(settingsFile());
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    QByteArray ReadSettings() const
    {
        QFile f(settingsFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private:
    QTemporaryDir m_dir;
    QList<std::pair<const char*, QByteArray>> m_saved;
};

// A deck file with cards of the given fronts (backs "<front> back").
inline void MakeDeckFile(const QString& path, const QStringList& fronts)
{
    auto* deck = static_cast<CVokDoc*>(GetDocPool().CreateDocument(path, RUNTIME_CLASS(CVokDoc)));
    for (const QString& f : fronts) {
        auto* card = new VokVWord;
        card->GetText(0) = f;
        card->GetText(1) = f + " back";
        deck->AddCard(card);
    }
    deck->RenderMissingRtf();
    SaveDocumentToOwnPath(deck);
    // Deletes `deck` along with every other document in the pool, so the pointer must not be used
    // after this.
    GetDocPool().DeleteAllDocuments();
}

// A project at `projectPath` with its pool and `boxes` boxes beside it, the
// cards of the deck at `deckPath` (when given) in the pool.
inline void MakeProjectFiles(const QString& projectPath, int boxes, const QString& deckPath = {})
{
    CBox project;
    project.SetPath(projectPath);
    // "x/French.bsy" gives the stem "x/French", so two boxes become French.bar, French.b1 and
    // French.b2.
    const QString stem = projectPath.left(projectPath.lastIndexOf('.'));
    // The pool goes in first and is not counted in `boxes`: 3 boxes make 4 AddBox calls.
    project.AddBox(stem + ".bar");
    for (int i = 1; i <= boxes; ++i)
        project.AddBox(stem + ".b" + QString::number(i));
    // AddToProject is not told which project to use, so this one is made current first.
    GetDocPool().SetCurrentProject(&project);
    if (!deckPath.isEmpty()) {
        auto* deck = static_cast<CVokDoc*>(
            GetDocPool().OpenDocument(deckPath, {}, {}, RUNTIME_CLASS(CVokDoc), false));
        deck->AddToProject(false);
    }
    project.Save();
    // `project` lives on the stack, so the pool must let go of it before the function returns.
    GetDocPool().SetCurrentProject(nullptr);
    GetDocPool().DeleteAllDocuments();
}

// Opened without text mode, so line ends are not converted and files can be compared byte for
// byte.
inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace apptest
