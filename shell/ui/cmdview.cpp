// The main frame's View and Tools commands: bars, background, switches, the
// character map, the shortcuts and background dialogs, the format bar's keys.
#include "keyboard/ui/keychildwnd.h"
#include "platform/windowservices.h"
#include "cards/docpool.h"
#include "platform/message.h"
#include "platform/ui/commandbars.h"
#include "richedit/ui/colormenu.h"
#include "richedit/ui/formatbar.h"
#include "shell/appsettings.h"
#include "shell/cluecards.h"
#include "shell/shellids.h"
#include "shell/ui/backgroundwnd.h"
#include "shell/ui/backgrounddialog.h"
#include "shell/ui/boxbar.h"
#include "shell/ui/chooseboxdialog.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/shortcutsdialog.h"

#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

// Built on the first call and kept for later ones. A command listed with one handler has no update
// handler to set its check mark or grey it.
bool CMainFrame::dispatchViewCommands(unsigned id, CCmdUI* ui)
{
    using F = CMainFrame;
    static const CommandMap<F> map = CommandMap<F>()
                                         .On(ID_VIEW_PROJECT_BAR, &F::OnViewProjectBar, &F::OnUpdateViewProjectBar)
                                         .On(ID_VIEW_BACKGROUND, &F::OnViewBackground, &F::OnUpdateViewBackground)
                                         .On(ID_VIEW_KEYBOARD_BAR, &F::OnViewKeyboardBar, &F::OnUpdateViewKeyboardBar)
                                         .On(ID_VIEW_TOOLBAR, &F::OnViewToolbar, &F::OnUpdateViewToolbar)
                                         .On(ID_VIEW_STATUS_BAR, &F::OnViewStatusBar, &F::OnUpdateViewStatusBar)
                                         .On(ID_VIEW_FORMAT_BAR, &F::OnViewFormatBar, &F::OnUpdateViewFormatBar)
                                         .On(ID_VIEW_CHARMAP, &F::OnCharMap, &F::OnUpdateCharMap)
                                         .On(ID_FILE_OPEN_AS_LISTS, &F::OnOpenAsLists, &F::OnUpdateOpenAsLists)
                                         .On(ID_TOOLS_USE_ENTER, &F::OnUseEnter, &F::OnUpdateUseEnter)
                                         .On(ID_REVIEW_COMMENTS, &F::OnComments, &F::OnUpdateComments)
                                         .On(ID_TOOLS_SHORTCUTS, &F::OnShortcuts)
                                         .On(ID_TOOLS_BACKGROUND, &F::OnBackgroundImage)
                                         .On(ID_FOCUS_FONT_NAME, &F::OnFocusFontName)
                                         .On(ID_FOCUS_FONT_SIZE, &F::OnFocusFontSize)
                                         .On(ID_FORMAT_COLOR, &F::OnColorMenu, &F::OnUpdateColor);
    return map.Dispatch(*this, id, ui);
}

// Flips the setting first, since ShowProjectBarAsSet takes no argument and works from what is set.
void CMainFrame::OnViewProjectBar()
{
    CAppSettings& s = GetAppSettings();
    s.m_bBoxbar = !s.m_bBoxbar;
    ShowProjectBarAsSet();
}

void CMainFrame::OnUpdateViewProjectBar(CCmdUI* ui) { ui->SetCheck(GetAppSettings().m_bBoxbar ? 1 : 0); }

// The image is held in memory only while the background is on: switching on loads it if it is not
// there, switching off releases it. With no path, or after a failed load, the setting stays on and
// only the colour is painted.
void CMainFrame::OnViewBackground()
{
    CAppSettings& s = GetAppSettings();
    s.m_bViewBackground = !s.m_bViewBackground;
    if (s.m_bViewBackground && !m_pBackground->HasImage()) {
        if (!s.m_strBackgroundBitmap.isEmpty())
            m_pBackground->LoadImage(s.m_strBackgroundBitmap); // a failure is reported by the loader
    } else if (!s.m_bViewBackground && m_pBackground->HasImage()) {
        m_pBackground->ReleaseImage();
    }
    // Needed because ReleaseImage does not repaint, and neither does a switch that loads nothing.
    m_pBackground->viewport()->update();
}

void CMainFrame::OnUpdateViewBackground(CCmdUI* ui) { ui->SetCheck(GetAppSettings().m_bViewBackground ? 1 : 0); }

// Changes the setting alone; no window is shown or hidden here.
void CMainFrame::OnViewKeyboardBar()
{
    ShowClueCard(35500);
    CAppSettings& s = GetAppSettings();
    s.m_bViewKeyBar = !s.m_bViewKeyBar;
}

void CMainFrame::OnUpdateViewKeyboardBar(CCmdUI* ui) { ui->SetCheck(GetAppSettings().m_bViewKeyBar ? 1 : 0); }

// The toolbar and the status bar keep no setting here: the widget's own visibility is the state,
// both for the toggle and for the check mark.
void CMainFrame::OnViewToolbar() { m_pToolBar->setVisible(!m_pToolBar->isVisible()); }
void CMainFrame::OnUpdateViewToolbar(CCmdUI* ui) { ui->SetCheck(m_pToolBar->isVisible() ? 1 : 0); }
void CMainFrame::OnViewStatusBar() { statusBar()->setVisible(!statusBar()->isVisible()); }
void CMainFrame::OnUpdateViewStatusBar(CCmdUI* ui) { ui->SetCheck(statusBar()->isVisible() ? 1 : 0); }

void CMainFrame::OnViewFormatBar()
{
    m_pFormatBar->setVisible(!m_pFormatBar->isVisible());
    // Reads the visibility back after the change, so the setting records what the bar really does.
    // isVisible is also false while the main window is hidden.
    GetAppSettings().m_bViewFormatBar = m_pFormatBar->isVisible() ? 1 : 0;
}

void CMainFrame::OnUpdateViewFormatBar(CCmdUI* ui) { ui->SetCheck(m_pFormatBar->isVisible() ? 1 : 0); }

void CMainFrame::OnCharMap()
{
    // Start also succeeds when the program is running already, so a repeated command starts no
    // second one and shows no message.
    if (!m_charMap.Start())
        AfxMessageBox(IDS_CHARMAP_FAILED);
}

// Searches for the program at each update unless an override is set, so one installed meanwhile
// enables the command.
void CMainFrame::OnUpdateCharMap(CCmdUI* ui) { ui->Enable(m_charMap.IsAvailable()); }

void CMainFrame::OnOpenAsLists()
{
    CAppSettings& s = GetAppSettings();
    s.m_bOpenAsListView = !s.m_bOpenAsListView;
}

void CMainFrame::OnUpdateOpenAsLists(CCmdUI* ui) { ui->SetCheck(GetAppSettings().m_bOpenAsListView ? 1 : 0); }

void CMainFrame::OnUseEnter()
{
    CAppSettings& s = GetAppSettings();
    s.m_bUseEnter = !s.m_bUseEnter;
}

void CMainFrame::OnUpdateUseEnter(CCmdUI* ui) { ui->SetCheck(GetAppSettings().m_bUseEnter ? 1 : 0); }

// The setting is stored the other way round: m_bNoComments set means the comments are off, so the
// update handler checks the item when it is 0. The child windows are redrawn to follow the new
// setting.
void CMainFrame::OnComments()
{
    CAppSettings& s = GetAppSettings();
    s.m_bNoComments = !s.m_bNoComments;
    RedrawAllChildren();
}

void CMainFrame::OnUpdateComments(CCmdUI* ui) { ui->SetCheck(GetAppSettings().m_bNoComments ? 0 : 1); }

void CMainFrame::OnShortcuts() { RunShortcutsDialog(); }

void CMainFrame::RunShortcutsDialog()
{
    // The virtual keys are those of the main keyboard's current key set.
    const CKeyStorage* keys = nullptr;
    // The cast gives null when there is no main keyboard or it is of another type, and the dialog
    // then gets null keys.
    if (auto* keyboard = dynamic_cast<CKeyChildWnd*>(GetWindowServices().MainKeyboard()))
        keys = keyboard->GetKeySet();
    CShortcutsDialog dialog(keys, this);
    dialog.exec();
}

// The path is written only after Ok; an accepted path may still be empty.
bool CMainFrame::RunBackgroundDialog(QString& path)
{
    CBackgroundDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    path = dialog.m_strPath;
    return true;
}

// Makes the new picture visible by way of the toggle. Suppose the background was on with an old
// image: the flag goes to 0, the image is released, and OnViewBackground then sets the flag to 1,
// finds no image and loads the new path. Without the reset the toggle would switch the background
// off; without the release the old image would stay.
void CMainFrame::OnBackgroundImage()
{
    QString path;
    if (!RunBackgroundDialog(path))
        return;
    CAppSettings& s = GetAppSettings();
    s.m_strBackgroundBitmap = path;
    s.m_bViewBackground = 0;
    m_pBackground->ReleaseImage();
    OnViewBackground();
}

// Does nothing when the box is missing or disabled. The window is activated first because the
// keyboard focus takes effect only in the active window, and the bar may not be in it.
void CMainFrame::OnFocusFontName()
{
    if (QWidget* box = m_pFormatBar->NameBox(); box && box->isEnabled()) {
        box->activateWindow();
        box->setFocus();
    }
}

void CMainFrame::OnFocusFontSize()
{
    if (QWidget* box = m_pFormatBar->SizeBox(); box && box->isEnabled()) {
        box->activateWindow();
        box->setFocus();
    }
}

void CMainFrame::OnUpdateColor(CCmdUI* ui) { ui->Enable(false); }

// m_bMenuIcons is off just while the menu is open. exec returns only when the menu has closed, so
// the flag is set again afterwards; an early return added between the two would leave it off.
void CMainFrame::OnColorMenu()
{
    m_bMenuIcons = false;
    CColorMenu menu(this);
    // Starts from the lower left corner of the format bar. If the bar has a widget for the colour
    // command, the menu opens right below that instead.
    QPoint at = m_pFormatBar->mapToGlobal(QPoint(0, m_pFormatBar->height()));
    for (QAction* a : m_pFormatBar->actions())
        if (a->data().toUInt() == ID_FORMAT_COLOR)
            if (QWidget* w = m_pFormatBar->widgetForAction(a))
                at = w->mapToGlobal(QPoint(0, w->height()));
    menu.exec(at);
    m_bMenuIcons = true;
}
