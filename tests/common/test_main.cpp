#include "tests/common/testing.h"

#ifdef KADRIX_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keep the user's own settings and documents out of reach.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toUtf8());
    qputenv("HOME", home.path().toUtf8());
#ifdef KADRIX_SOURCE_RES
    if (qEnvironmentVariableIsEmpty("KADRIX_DATA_DIR"))
        qputenv("KADRIX_DATA_DIR", KADRIX_SOURCE_RES);
#endif
    TestApplication app(argc, argv);
    // No test ever waits on a modal box: answer with the default button unless a
    // test installs its own recorder.
    SetMessageSink([](const MessageRecord& m) { return DefaultAnswer(m.type); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
