#pragma once
// The program's main frame as the application object sees it: CMainFrame with
// its hidden main keyboard and its part as the review and compose windows'
// host, behind the application's CMainFrameLink.
#include "shell/ui/mainframelink.h"

#include <memory>

class CAppWindowServices;
class CKeyMiniFrameWnd;
class CMainFrame;
class CFrameComposeHost;
class CFrameListHost;
class CFrameReviewHost;
class CSplashDialog;

class CMainFrameBridge : public CMainFrameLink {
public:
    // `services` gets the main keyboard once the frame has made it (may be null).
    explicit CMainFrameBridge(CAppWindowServices* services);
    ~CMainFrameBridge() override;

    bool Create() override;
    QMainWindow* Window() override;
    QMdiArea* MdiArea() override;
    void ShowWithPlacement(const WINDOWPLACEMENT& placement) override;
    WINDOWPLACEMENT GetPlacement() override;
    void SetPlacement(const WINDOWPLACEMENT& placement) override;
    bool Close() override;
    void RefreshProjectBar() override;
    void UpdateTitle() override {}
    void RedrawAllChildren() override;
    void ShowSplash() override;
    void CloseSplash() override;
    bool ShowTipWindow(unsigned stringId) override;
    void OpenHelpPage(const QString& page) override;
    bool IsInPrintPreview() override;
    void SetStatusText(const QString& text) override;

    CMainFrame* Frame() const { return m_frame.get(); }

private:
    CAppWindowServices* m_pServices;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CKeyMiniFrameWnd> m_keyboard;
    std::unique_ptr<CSplashDialog> m_splash;
    std::unique_ptr<CFrameReviewHost> m_reviewHost;
    std::unique_ptr<CFrameComposeHost> m_composeHost;
    std::unique_ptr<CFrameListHost> m_listHost;
};
