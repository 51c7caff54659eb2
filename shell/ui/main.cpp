#include "platform/backends/backends.h"
#include "platform/ui/messagebox.h"
#include "platform/windowservices.h"
#include "shell/ui/appwindowservices.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kadrix"));
    InstallInteractiveMessageBox();
    InstallPlatformBackends();
    CAppWindowServices services;
    SetWindowServices(&services);
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Kadrix"));
    frame.setCentralWidget(new QMdiArea(&frame));
    frame.resize(1024, 720);
    frame.show();
    const int result = app.exec();
    SetWindowServices(nullptr);
    return result;
}
