#include "keyboard/ui/keyminiframewnd.h"
#include "platform/backends/backends.h"
#include "platform/ui/messagebox.h"
#include "platform/windowservices.h"
#include "shell/appsettings.h"
#include "shell/ui/appwindowservices.h"
#include "shell/ui/mainframe.h"

#include <QApplication>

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
        CMainFrame frame;
        frame.resize(1024, 720);
        // The main keyboard, hidden until a pane attaches it.
        CKeyMiniFrameWnd keyboard;
        if (CreateMainKeyboard(keyboard, &frame, GetAppSettings()))
            services.SetMainKeyboardFrame(&keyboard);
        frame.show();
        result = app.exec();
        services.SetMainKeyboardFrame(nullptr);
    }
    SetWindowServices(nullptr);
    return result;
}
