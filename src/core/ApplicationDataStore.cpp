#include "core/ApplicationDataStore.h"

#include "core/StorageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSaveFile>
#include <QStorageInfo>

#include <cmath>

void ApplicationDataStore::open(const QString &directory, const QString &name)
{
    m_path = QDir(directory).filePath(name + QStringLiteral(".json"));
    m_data = {};
    m_blocked = false;
    if (!QFileInfo::exists(m_path))
        return;
    QFile file(m_path);
    QJsonParseError error{};
    QJsonDocument doc;
    if (file.open(QIODevice::ReadOnly)) {
        doc = QJsonDocument::fromJson(file.readAll(), &error);
        file.close();
        if (error.error == QJsonParseError::NoError && doc.isObject()) {
            m_data = doc.object();
            return;
        }
    }
    // The user record, the sync time and an older collection may still be recovered from it:
    // the empty store is written under its name only once it is out of the way.
    qWarning("ApplicationDataStore: %s is unreadable (%s); moving it aside and starting empty", qPrintable(m_path),
             qPrintable(file.error() != QFileDevice::NoError ? file.errorString() : error.errorString()));
    m_blocked = !StorageFiles::moveAside(m_path);
}

// Lists and maps fall to the default and count as real values even when empty; so does the text
// "0".
bool ApplicationDataStore::isFalsy(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        return d == 0.0 || std::isnan(d);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong() == 0;
    default:
        return false;
    }
}

QVariant ApplicationDataStore::value(const QString &key) const
{
    const QVariant stored = m_data.value(key).toVariant();
    return isFalsy(stored) ? QVariant() : stored;
}

void ApplicationDataStore::setValue(const QString &key, const QVariant &value, bool flushNow)
{
    // NaN has no JSON form; it reads as null like every other falsy value.
    if (isFalsy(value))
        m_data.insert(key, QJsonValue::Null);
    else
        m_data.insert(key, QJsonValue::fromVariant(value));
    if (flushNow)
        flush();
}

bool ApplicationDataStore::flush()
{
    if (m_path.isEmpty())
        return false;
    if (m_blocked) {
        qWarning("ApplicationDataStore: %s could not be moved aside; not writing over it", qPrintable(m_path));
        return false;
    }
    // Like the platform stores: ask for room before writing.
    const QStorageInfo storage(QFileInfo(m_path).absolutePath());
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < 10000) {
        qWarning("ApplicationDataStore: not enough disk space to save %s", qPrintable(m_path));
        return false;
    }
    QSaveFile file(m_path);
    if (!StorageFiles::openForWriting(file)) {
        qWarning("ApplicationDataStore: cannot write %s: %s", qPrintable(m_path), qPrintable(file.errorString()));
        return false;
    }
    file.write(QJsonDocument(m_data).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        qWarning("ApplicationDataStore: cannot save %s: %s", qPrintable(m_path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}
