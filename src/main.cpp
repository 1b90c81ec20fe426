/*
 * Starts the application: names it, loads the configuration, opens the trace log, then starts the
 * wrapper and runs the event loop. The order matters, since the log's path comes from the loaded
 * configuration.
 */
#include "MirabindWrapper.h"
#include "core/AppConfig.h"
#include "core/TraceLog.h"

#include <QDir>

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSysInfo>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(MirabindPlugin)

Q_LOGGING_CATEGORY(lcMain, "mirabind.startup", QtInfoMsg)

int main(int argc, char *argv[])
{
    QGuiApplication::setApplicationName(QStringLiteral("Mirabind"));
    QGuiApplication::setOrganizationName(QStringLiteral("Mirabind"));
    QGuiApplication::setApplicationVersion(QStringLiteral(MIRABIND_VERSION));
    QGuiApplication app(argc, argv);

    QString error;
    if (!AppConfig::instance().load(app.arguments(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        // An error text that mentions --help ends the run with status 0; every other load failure
        // gives 2.
        return error.contains(QLatin1String("--help")) ? 0 : 2;
    }

    // The about screen's debug sender mails this file.
    TraceLog::install(QDir(AppConfig::instance().documentsDir()).filePath(QStringLiteral("Logs/tracelog.txt")));
    qCInfo(lcMain, "Mirabind %s on %s", MIRABIND_VERSION, qPrintable(QSysInfo::prettyProductName()));

    // Declared after app, so it is destroyed first, while the application object still exists.
    MirabindWrapper wrapper;
    wrapper.start();
    return app.exec();
}
