/*
 * Shows an application window with an empty multi-document area and runs the Qt event loop until
 * it quits.
 */
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kadrix"));
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Kadrix"));
    frame.setCentralWidget(new QMdiArea(&frame));
    frame.resize(1024, 720);
    frame.show();
    return app.exec();
}
