// The development gateway on its own: a loopback AMF remoting server with a demo catalogue.
#include "DevGateway.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

// Turns the command line into gateway options, starts the gateway and then hands the thread to the
// Qt event loop. Bad option values end the run with status 2 before a gateway is built, and a
// failed start gives status 1 with its reason on stderr. Otherwise the exit status is whatever the
// event loop returns.
int main(int argc, char **argv)
{
    // Pictures are drawn with QPainter, which needs a GUI application but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor picks the platform plugin, so QT_QPA_PLATFORM has to be set before this
    // line.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("mirabind-devgateway"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Development gateway for Mirabind: AMF remoting on 127.0.0.1 with a generated demo catalogue. "
        "Not the production server."));
    parser.addHelpOption();
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Folder of the SQLite data (created on first start)."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1; 0 picks a free one."),
                                  QStringLiteral("PORT"), QStringLiteral("0"));
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Catalogue size SETSxCARDS for benchmarks, e.g. 300x200 (first start only)."),
                                   QStringLiteral("SIZE"));
    const QCommandLineOption hooks(QStringLiteral("test-hooks"), QStringLiteral("Accept fault rules on POST /hooks."));
    const QCommandLineOption cert(QStringLiteral("tls-cert"), QStringLiteral("PEM certificate: serve https."), QStringLiteral("FILE"));
    const QCommandLineOption key(QStringLiteral("tls-key"), QStringLiteral("PEM private key of the certificate."), QStringLiteral("FILE"));
    parser.addOptions({data, port, scale, hooks, cert, key});
    // Exits the process itself on --help or an unknown option, so the code below sees only
    // recognised options.
    parser.process(app);

    DevGateway::Options options;
    options.dataDir = parser.value(data);
    bool portOk = false;
    const uint portValue = parser.value(port).toUInt(&portOk);
    options.testHooks = parser.isSet(hooks);
    options.tlsCertificate = parser.value(cert);
    options.tlsKey = parser.value(key);
    // The range check must come before the cast to quint16: 70000 parses as a uint but would wrap
    // to 4464. The last test compares two booleans, so it rejects a certificate without a key and
    // a key without a certificate.
    if (options.dataDir.isEmpty() || !portOk || portValue > 65535 || !CatalogueScale::parse(parser.value(scale), &options.scale)
        || options.tlsCertificate.isEmpty() != options.tlsKey.isEmpty()) {
        std::fprintf(stderr, "devgateway: give --data DIR, a port of 0 to 65535, a scale like 300x200, and both TLS files or none\n");
        return 2;
    }
    options.port = quint16(portValue);

    // Declared after app, so it is destroyed first, while the application object still exists.
    DevGateway gateway(options);
    QString error;
    if (!gateway.start(&error)) {
        std::fprintf(stderr, "devgateway: %s\n", qPrintable(error));
        return 1;
    }
    // The first line on stdout is the address, for scripts that started us on port 0.
    std::printf("%s\n", qPrintable(gateway.baseUrl()));
    // Stdout to a pipe is normally block-buffered, and exec() does not return while serving, so a
    // waiting script would not see the address without this flush.
    std::fflush(stdout);
    return app.exec();
}
