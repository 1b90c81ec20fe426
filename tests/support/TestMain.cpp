#include "TestSupport.h"

#include "core/AppConfig.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(MirabindPlugin)

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("MirabindTests"));
    QGuiApplication::setApplicationVersion(QStringLiteral(MIRABIND_VERSION));
    QGuiApplication app(argc, argv);

    // Never the user's real data: every test run gets its own storage.
    QTemporaryDir storage;
    AppConfig::instance().setStorageDir(storage.path());
    // The application files the build packed: atlas, translations, fonts, sounds.
    AppConfig::instance().setAppDir(QStringLiteral(MIRABIND_BUILD_APP_DIR));
    return RUN_ALL_TESTS();
}
