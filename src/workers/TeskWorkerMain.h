#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

class WorkerChannel;

// The background writer's side of the channel. Made inside the writer's thread, it takes the
// channel from the thread's "workerChannel" property and handles each message in turn: text
// files ("saveFile") and images ("saveImage"), written atomically and only inside the storage
// directory. Any other action ends the writer for the rest of the run. Made on the
// user-interface thread it has no channel and only offers the two writes.
class TeskWorkerMain : public QObject
{
    Q_OBJECT

public:
    static inline const QString ACTION_SAVE_FILE = QStringLiteral("saveFile");
    static inline const QString ACTION_SAVE_IMAGE = QStringLiteral("saveImage");

    explicit TeskWorkerMain(QObject *parent = nullptr);
    ~TeskWorkerMain() override;

    // Takes one waiting message off the channel and acts on it.
    void processCommand();

    // Each returns whether the file was written; the channel ignores that (nothing goes back).
    bool saveFile(const QVariantMap &message) const;
    bool saveImage(const QVariantMap &message) const;

    // The absolute path the name stands for, or empty when it does not lie inside the storage
    // directory. A relative name is taken from the storage directory.
    static QString pathInside(const QString &storageDir, const QString &fileName);

private:
    bool writeAtomically(const QString &path, const QByteArray &bytes) const;

    std::shared_ptr<WorkerChannel> m_channel;
    QString m_storageDir;
};
