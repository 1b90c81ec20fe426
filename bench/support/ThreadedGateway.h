#pragma once

#include "DevGateway.h"

#include <QObject>
#include <QTemporaryDir>
#include <QThread>

// The development gateway on a thread of its own with its own event loop, as a server is outside
// the app, on a catalogue generated afresh at the scale given ("" for the demo catalogue,
// "300x200" for 300 sets of 200 cards).
struct ThreadedGateway
{
    QTemporaryDir dataDir;
    QThread thread;
    DevGateway *gateway = nullptr;
    quint16 port = 0;

    explicit ThreadedGateway(const QString &scale)
    {
        thread.start();
        QObject context;
        context.moveToThread(&thread);
        QMetaObject::invokeMethod(&context, [this, scale] {
            DevGateway::Options options;
            options.dataDir = dataDir.path();
            CatalogueScale::parse(scale, &options.scale);
            gateway = new DevGateway(options);
            gateway->setLogSink([](const QString &) {});
            QString error;
            if (!gateway->start(&error))
                qFatal("the gateway did not start: %s", qPrintable(error));
            port = gateway->port();
        }, Qt::BlockingQueuedConnection);
    }
    ~ThreadedGateway()
    {
        QMetaObject::invokeMethod(gateway, [this] { delete gateway; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    ThreadedGateway(const ThreadedGateway &) = delete;
    ThreadedGateway &operator=(const ThreadedGateway &) = delete;
};
