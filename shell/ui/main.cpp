#include "platform/backends/backends.h"
#include "platform/placement.h"
#include "platform/ui/commandbars.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowplacement.h"
#include "platform/windowservices.h"
#include "shell/helpmap.h"
#include "shell/ui/appwindowservices.h"
#include "shell/ui/kadroapp.h"
#include "shell/ui/mainframelink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>

namespace {

// Closing asks the project and the decks to save first.
class CPlainWindow : public QMainWindow {
protected:
    void closeEvent(QCloseEvent* event) override
    {
        CKadroApp* app = CKadroApp::Instance();
        if (app && !app->SaveAllModified())
            event->ignore();
        else
            QMainWindow::closeEvent(event);
    }
};

// The main window until the program's main frame takes its place: a window
// with the MDI area and a status bar, and nothing of the frame's bars.
class CPlainMainFrame : public CMainFrameLink {
public:
    bool Create() override
    {
        m_window.setWindowTitle(QStringLiteral("Kadrix"));
        m_window.setCentralWidget(m_area = new QMdiArea(&m_window));
        m_window.setStatusBar(new QStatusBar(&m_window));
        m_window.resize(1024, 720);
        CCommandBars::SetMainFrame(nullptr, m_area);
        return true;
    }
    QMainWindow* Window() override { return &m_window; }
    QMdiArea* MdiArea() override { return m_area; }
    void ShowWithPlacement(const WINDOWPLACEMENT& wp) override
    {
        ApplyWindowPlacement(m_window, wp);
        m_window.show();
    }
    WINDOWPLACEMENT GetPlacement() override { return ReadWindowPlacement(m_window); }
    void SetPlacement(const WINDOWPLACEMENT& wp) override { ApplyWindowPlacement(m_window, wp); }
    bool Close() override { return m_window.close(); }
    void RefreshProjectBar() override {}
    void UpdateTitle() override {}
    void RedrawAllChildren() override { m_area->update(); }
    void ShowSplash() override {}
    void CloseSplash() override {}
    bool ShowTipWindow(unsigned) override { return false; }
    void OpenHelpPage(const QString& page) override { OpenHelpPageInBrowser(page); }
    bool IsInPrintPreview() override { return false; }
    void SetStatusText(const QString& text) override { m_window.statusBar()->showMessage(text); }

private:
    CPlainWindow m_window;
    QMdiArea* m_area = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kadrix"));
    InstallInteractiveMessageBox();
    InstallPlatformBackends();
    CAppWindowServices services;
    SetWindowServices(&services);

    int result = 0;
    {
        CKadroApp kadro;
        kadro.SetFrameFactory([] { return std::make_unique<CPlainMainFrame>(); });
        // The whole command line is one path.
        const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));
        switch (kadro.InitInstance(commandLine)) {
        case CKadroApp::StartResult::HandedOver:
            result = 0;
            break;
        case CKadroApp::StartResult::Failed:
            result = kadro.ExitInstance(1);
            break;
        case CKadroApp::StartResult::Started:
            result = kadro.ExitInstance(kadro.Run());
            break;
        }
    }
    SetWindowServices(nullptr);
    return result;
}
