/*
 * Carries out the file writer's work inside the worker thread. Each processCommand() call takes at
 * most one message from the channel, runs the matching save and reports it handled; an unknown
 * action ends the writer. Both saves check their input, confine the file name to the storage
 * directory through pathInside() and finish in writeAtomically(), so a failed save leaves an
 * earlier file of that name as it was.
 */
#include "workers/TeskWorkerMain.h"

#include "core/StorageFiles.h"

#include "core/AppConfig.h"
#include "core/LogText.h"
#include "platform/PlatformFiles.h"
#include "workers/WorkerChannel.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QThread>
#include <QtEndian>

TeskWorkerMain::TeskWorkerMain(QObject *parent)
    : QObject(parent)
{
    QThread *thread = QThread::currentThread();
    const bool inWorker = QCoreApplication::instance() && thread != QCoreApplication::instance()->thread();
    // TeskWorker leaves the channel as a property on the thread before starting it. Made on the
    // application's main thread, the object has no channel and takes its directory from AppConfig,
    // and processCommand() does nothing.
    if (inWorker)
        m_channel = thread->property("workerChannel").value<std::shared_ptr<WorkerChannel>>();
    m_storageDir = m_channel ? m_channel->storageDir() : AppConfig::instance().storageDir();
    // Opened last, since messages may be accepted from here on and the saves need m_storageDir.
    if (m_channel)
        m_channel->open(this);
}

TeskWorkerMain::~TeskWorkerMain()
{
    if (m_channel)
        m_channel->close();
}

void TeskWorkerMain::processCommand()
{
    QVariantMap message;
    if (!m_channel || !m_channel->take(&message))
        return;
    const QString action = message.value(QStringLiteral("action")).toString();
    if (action == ACTION_SAVE_FILE) {
        saveFile(message);
        // Reported after the save and whatever its result: TeskWorker::idle() promises that the
        // file is there by then or will not come, not that the save succeeded.
        m_channel->markHandled();
    } else if (action == ACTION_SAVE_IMAGE) {
        saveImage(message);
        m_channel->markHandled();
    } else {
        qWarning("TeskWorkerMain: unknown action \"%s\"; the writer stops for this run", qPrintable(LogText::escaped(action)));
        // Closed before the thread is told to quit, so that no further messages are accepted for a
        // writer that is about to end.
        m_channel->close();
        QThread::currentThread()->quit();
    }
}

QString TeskWorkerMain::pathInside(const QString &storageDir, const QString &fileName)
{
    if (storageDir.isEmpty() || fileName.isEmpty())
        return {};
    const QString root = QDir::cleanPath(QDir(storageDir).absolutePath());
    // Cleaning resolves ".." before the comparison. With root "/data/app", "a/../b.txt" becomes
    // "/data/app/b.txt" and passes, while "../x" becomes "/data/x" and is refused. An absolute
    // name is taken as it is and must lie under the root too.
    const QString path = QDir::cleanPath(QDir(root).absoluteFilePath(fileName));
    // The closing slash keeps a sibling such as "/data/app2/x" from matching "/data/app". A root
    // of "/" already ends in one.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!path.startsWith(prefix) || path.size() == prefix.size())
        return {};
    return path;
}

bool TeskWorkerMain::writeAtomically(const QString &path, const QByteArray &bytes) const
{
    // QSaveFile writes to a temporary file that replaces the target only in commit(). Leaving
    // early on a short write or an error discards it.
    QSaveFile file(path);
    if (!StorageFiles::openForWriting(file) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning("TeskWorkerMain: cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    // Done after commit(), when the path names the newly written file.
    PlatformFiles::excludeFromBackup(path);
    return true;
}

bool TeskWorkerMain::saveFile(const QVariantMap &message) const
{
    const QString name = message.value(QStringLiteral("filename")).toString();
    if (name.isEmpty())
        return false;
    const QString path = pathInside(m_storageDir, name);
    if (path.isEmpty()) {
        qWarning("TeskWorkerMain: refusing to write outside the storage directory: %s", qPrintable(LogText::escaped(name)));
        return false;
    }
    // A message without "filedata" writes an empty file.
    return writeAtomically(path, message.value(QStringLiteral("filedata")).toString().toUtf8());
}

bool TeskWorkerMain::saveImage(const QVariantMap &message) const
{
    const QString name = message.value(QStringLiteral("filename")).toString();
    const qint64 width = message.value(QStringLiteral("width")).toLongLong();
    const qint64 height = message.value(QStringLiteral("height")).toLongLong();
    const QByteArray pixels = message.value(QStringLiteral("pixels")).toByteArray();
    // Needs width x height pixels of 4 bytes; checked without multiplying, so that no size
    // overflows. Bounded by the data, both sides also fit an int.
    const qint64 pixelCount = pixels.size() / 4;
    // For 3 x 2 pixels, 24 bytes give a pixelCount of 6 and 2 > 6 / 3 is false, so the size
    // passes; 20 bytes give 5, and 2 > 5 / 3 (1) refuses it. Surplus bytes are ignored.
    if (name.isEmpty() || width <= 0 || height <= 0 || width > pixelCount || height > pixelCount / width)
        return false;

    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // The extension alone chooses the encoder, in any letter case; a name without one is refused.
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    const bool jpeg = extension == QLatin1String("jpg") || extension == QLatin1String("jpeg");
    if (!jpeg && extension != QLatin1String("png"))
        return false;

    const QString path = pathInside(m_storageDir, name);
    if (path.isEmpty()) {
        qWarning("TeskWorkerMain: refusing to write outside the storage directory: %s", qPrintable(LogText::escaped(name)));
        return false;
    }

    // Bytes are A, R, G, B per pixel (not premultiplied): big-endian 0xAARRGGBB words.
    QImage image(int(width), int(height), QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    // The source runs on from row to row without gaps. The bytes 80 FF 00 00 become 0x80FF0000, a
    // half-transparent red, on processors of either byte order.
    const auto *source = reinterpret_cast<const uchar *>(pixels.constData());
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x, source += 4)
            line[x] = qFromBigEndian<quint32>(source);
    }

    // Encoded in memory first, so an encoding error is found before any file is touched.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, jpeg ? "jpeg" : "png");
    if (jpeg) {
        writer.setQuality(100);
        // JPEG has no transparency, so the alpha channel is dropped before encoding.
        image = image.convertToFormat(QImage::Format_RGB32);
    } else {
        // Qt turns quality into a zlib level: 80 gives level 1, the fast one (90 and up store raw).
        writer.setQuality(80);
    }
    if (!writer.write(image)) {
        qWarning("TeskWorkerMain: cannot encode %s: %s", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return writeAtomically(path, encoded);
}
