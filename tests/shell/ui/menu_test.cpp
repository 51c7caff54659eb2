/*
 * Compares the main frame's menu bar with the texts the program is meant to show, then checks the
 * command images and the recent project entries. The changing part of the File menu is built on
 * aboutToShow, so the tests emit that signal in place of opening the menu. The recent projects
 * come from the shared settings record, and the tests that fill it put the old list back.
 */
#include "tests/shell/ui/frame_fixture.h"

#include "shell/menutables.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using framefix::FrameTest;

namespace {

// Hidden actions are left out, so an item that is only hidden counts as gone. A separator becomes
// "|", which lets the expected lists show the grouping as well.
QStringList itemTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        if (a->isVisible())
            texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return texts;
}

// The title has to match exactly, with its ampersand, as in "&File". Any other text gives null,
// which itemTexts does not accept.
QMenu* popup(CMainFrame& frame, const QString& title)
{
    for (QAction* a : frame.menuBar()->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

} // namespace

TEST_F(FrameTest, MenuBarTitlesAndItemsAreTheProgramsOwn)
{
    QStringList titles;
    for (QAction* a : frame->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Compose", "&Review", "&List", "&Project",
                                   "&Statistics", "&Tools", "&Window", "&Help"}));

    // This is read before aboutToShow, so the list still ends with the "Previous file" and
    // "Previous project" items that stand in for the recent entries.
    EXPECT_EQ(itemTexts(popup(*frame, "&File")),
              (QStringList{"&New deck\tCtrl+N", "&Open...\tCtrl+O", "&Save\tCtrl+S", "Save &as...",
                           "Decks are opened as &lists", "|", "&Close", "|", "Ne&w project...",
                           "Open &project...\tCtrl+Q", "Close pr&oject", "Sa&ve all", "|", "&Import...", "&Export...",
                           "I&mport/export options...", "|", "Prin&t...\tCtrl+P", "P&rint preview",
                           "Printer set&up...", "|", "E&xit", "|", "Previous file", "|", "Previous project"}));
    EXPECT_EQ(itemTexts(popup(*frame, "&View")),
              (QStringList{"&Standard toolbar", "S&tatus bar", "&Project bar", "&Background image", "|",
                           "&Formatting toolbar", "&Virtual keyboard bar", "Character &Map..."}));
    EXPECT_EQ(itemTexts(popup(*frame, "&Project")),
              (QStringList{"Add &decks...", "Delete duplicate &cards",
                           "&New cards are added to the project automatically", "|",
                           "Move cards from &pool into box 1...", "|", "Review &schedule...",
                           "Project structur&e..."}));
    EXPECT_EQ(itemTexts(popup(*frame, "&Tools")),
              (QStringList{"&Working directory...", "&Shortcuts...", "Ctrl+&Enter inserts new line",
                           "&Background image..."}));
    EXPECT_EQ(itemTexts(popup(*frame, "&Window")),
              (QStringList{"&Cascade", "&Horizontal tile", "&Vertical tile", "&Arrange minimized windows", "|",
                           "&Restore all", "&Minimize all", "Clos&e all", "|", "&Load layout", "&Save layout"}));
    EXPECT_EQ(itemTexts(popup(*frame, "&Help")),
              (QStringList{"&Contents", "Video &tutorial", "&Display a tip now", "|",
                           "Tips are displayed on &startup", "Restart &Quick Help", "|", "About &Kadrix...", "|",
                           "Kadrix on the &web..."}));
    // Items per popup, separators included.
    const int sizes[] = {26, 17, 8, 10, 15, 17, 8, 6, 4, 11, 10};
    // The counts stand in the order of the menu bar and are paired with the tables by position.
    // They also cover the menus whose texts are not listed above, such as Edit with 17 rows. There
    // must not be more tables than numbers here, or the index would run past the end.
    int i = 0;
    for (const MenuTable& t : MainMenuTables())
        EXPECT_EQ(int(t.rows.size()), sizes[i++]) << t.title;
    EXPECT_EQ(MainAccelerators().size(), 28u);
}

TEST_F(FrameTest, ItemsCarryTheirCommandImages)
{
    QMenu* file = popup(*frame, "&File");
    // The icons are read after the signal, in the state the user sees when the menu opens.
    Q_EMIT file->aboutToShow();
    for (QAction* a : file->actions()) {
        const unsigned id = a->data().toUInt();
        if (id == 57600 || id == 57601 || id == 32799)
            EXPECT_FALSE(a->icon().isNull()) << id;
        if (id == 57603) // Save has no record
            EXPECT_TRUE(a->icon().isNull());
    }
    // The second argument tells whether the item is ticked. An item without a record gets index 0
    // when ticked and -1, no image, when not; the latter is why Save has a null icon above.
    EXPECT_EQ(MenuIconIndex(32940, true), 15);
    EXPECT_EQ(MenuIconIndex(57600, true), 0); // ticked without a record of its own: the default
    EXPECT_EQ(MenuIconIndex(32777, false), 20);
    EXPECT_EQ(MenuIconIndex(57603, false), -1);
}

TEST_F(FrameTest, RecentProjectsAreBuiltWhenTheFileMenuOpens)
{
    QStringList& mru = GetAppSettings().m_MRUBoxes;
    const QStringList old = mru;
    const QString longPath = QStringLiteral("/a/very/long/folder/name/Project.bsy");
    // The list has four slots, and empty strings are unused ones that must not become entries.
    mru = QStringList{QStringLiteral("/p/One.bsy"), longPath, QString(), QString()};
    QMenu* file = popup(*frame, "&File");
    Q_EMIT file->aboutToShow();
    QStringList texts = itemTexts(file);
    // Project entries are numbered from 5. The first path is short and stays whole. The second has
    // 36 characters and is cut to "..." and its last 25, "g/folder/name/Project.bsy".
    EXPECT_EQ(texts.mid(texts.size() - 2),
              (QStringList{"&5 /p/One.bsy", QStringLiteral("&6 ...") + longPath.right(25)}));
    // Opening the menu again rebuilds the entries, it does not add more.
    Q_EMIT file->aboutToShow();
    EXPECT_EQ(itemTexts(file).size(), texts.size());

    // No recent project: the "Previous project" item is gone.
    mru = QStringList{QString(), QString(), QString(), QString()};
    Q_EMIT file->aboutToShow();
    texts = itemTexts(file);
    // Only the item goes; the separator before it stays and is now the last thing in the menu.
    EXPECT_EQ(texts.last(), QStringLiteral("|"));
    mru = old;
}

TEST_F(FrameTest, RecentProjectCommandOpensTheEntry)
{
    // Opening a project only notes its path, so the paths need not exist.
    struct Opener : framefix::RecordingApplication {
        void OpenProject(const QString& path) override { projects << path; }
        QStringList projects;
    } opener;
    SetFrameApplication(&opener);
    QStringList& mru = GetAppSettings().m_MRUBoxes;
    const QStringList old = mru;
    mru = QStringList{QStringLiteral("/p/One.bsy"), QStringLiteral("/p/Two.bsy"), QString(), QString()};
    // The offset from the first id is the slot in the list: + 1 opens "/p/Two.bsy", and + 2 meets
    // an empty slot. The list of exactly one path shows that the second command opened nothing.
    CCommandRouter::Instance().Execute(ID_RECENT_PROJECT_FIRST + 1);
    CCommandRouter::Instance().Execute(ID_RECENT_PROJECT_FIRST + 2); // empty: nothing
    EXPECT_EQ(opener.projects, QStringList{QStringLiteral("/p/Two.bsy")});
    mru = old;
    // The opener is a local object, so the fixture's application is put back before it goes out of
    // scope.
    SetFrameApplication(&app);
}
