/*
 * Sets up Qt and the platform services, then takes one CKadroApp through start, loop and exit and
 * returns its code.
 */
#include "platform/backends/backends.h"
#include "platform/ui/messagebox.h"
#include "platform/windowservices.h"
#include "port/portfilter.h"
#include "shell/ui/appwindowservices.h"
#include "shell/ui/framebridge.h"
#include "shell/ui/kadroapp.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kadrix"));
    InstallInteractiveMessageBox();
    InstallPlatformBackends();
    // Declared outside the inner block so that it outlives the application object, whose frame
    // holds a pointer to it.
    CAppWindowServices services;
    SetWindowServices(&services);

    int result = 0;
    {
        CKadroApp kadro;
        kadro.SetFrameFactory([&services] { return std::make_unique<CMainFrameBridge>(&services); });
        // A path with blanks typed without quotes arrives in pieces: "my" and "deck.txt" are
        // joined to "my deck.txt" again.
        kadro.SetImporter(&ImportCardsFromFile);
        // The whole command line is one path.
        const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));
        switch (kadro.InitInstance(commandLine)) {
        case CKadroApp::StartResult::HandedOver:
            result = 0;
            break;
        // ExitInstance skips saving here, because m_bStarted is still false.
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
