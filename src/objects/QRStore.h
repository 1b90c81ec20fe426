#pragma once

#include "core/EventDispatcher.h"

#include <QList>
#include <QString>
#include <QTimer>

class QRCode;
class QJsonArray;

// The scanned codes, newest first, each once (compared in upper case), kept in
// "json/qrcodes.json" one second after the last change. Codes of the older SQLite file
// "qrcodes.db" are taken over once; that file becomes "qrcodes.bak.db" only after they are
// safely in the JSON file.
class QRStore : public EventDispatcher
{
    Q_OBJECT

public:
    static inline const QString EVENT_CODES_LOADED = QStringLiteral("codes_loaded");
    static inline const QString EVENT_CODES_CHANGED = QStringLiteral("codes_changed");
    static inline const QString FILE_NAME = QStringLiteral("json/qrcodes.json");
    static inline const QString LEGACY_FILE_NAME = QStringLiteral("qrcodes.db");
    static inline const QString LEGACY_BACKUP_NAME = QStringLiteral("qrcodes.bak.db");
    static constexpr int SAVE_DELAY_MS = 1000;

    // Loads the file of the storage folder it is handed.
    explicit QRStore(const QString &storageDir, QObject *parent = nullptr);
    // Writes a change that is still waiting for its save.
    ~QRStore() override;

    QList<QRCode *> qrCodes() const { return m_codes; }
    QList<QRCode *> selectedCodes() const;
    bool addCode(const QString &code);
    void removeCode(const QString &code);

    bool isLoaded() const { return m_loaded; }
    // Tests: a shorter quiet time before the save.
    void setSaveDelay(int ms) { m_saveTimer.setInterval(ms); }

signals:
    // The file now holds the list as it was at this moment.
    void fileWritten();

private:
    void load();
    void buildFrom(const QJsonArray &array);
    void importLegacyFile();
    QRCode *makeCode(const QString &code, double date, bool selected);
    void requestSave();
    bool save();

    const QString m_storageDir;
    QString m_path;
    QList<QRCode *> m_codes;
    QTimer m_saveTimer;
    bool m_loaded = false;
    bool m_fileBlocked = false; // an unreadable file could not be moved aside
};
