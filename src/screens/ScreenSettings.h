#pragma once

#include "screens/TeskScrollScreenWithMenu.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>

class QTimer;
class TeskModal;

// The settings: the interface language among six flags, a refresh of the whole catalogue, whether
// variants and secret rares count, the collection reset, and the disk image cache with its size
// and clearing. The switches only write the native defaults; the application object reacts.
class ScreenSettings : public TeskScrollScreenWithMenu
{
    Q_OBJECT
    QML_ELEMENT
    // {"code", "flag"} of the six languages, in the bar's order.
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
    Q_PROPERTY(QString selectedLanguage READ selectedLanguage NOTIFY selectedLanguageChanged)
    Q_PROPERTY(LocalizedText *titleRefresh READ titleRefresh CONSTANT)
    Q_PROPERTY(LocalizedText *descRefresh READ descRefresh CONSTANT)
    Q_PROPERTY(LocalizedText *btnRefresh READ btnRefresh CONSTANT)
    Q_PROPERTY(LocalizedText *titleCollection READ titleCollection CONSTANT)
    Q_PROPERTY(LocalizedText *variantLabel READ variantLabel CONSTANT)
    Q_PROPERTY(LocalizedText *secretLabel READ secretLabel CONSTANT)
    Q_PROPERTY(LocalizedText *descReset READ descReset CONSTANT)
    Q_PROPERTY(LocalizedText *btnCollection READ btnCollection CONSTANT)
    Q_PROPERTY(LocalizedText *titleCache READ titleCache CONSTANT)
    Q_PROPERTY(LocalizedText *descCache READ descCache CONSTANT)
    Q_PROPERTY(LocalizedText *cacheLabel READ cacheLabel CONSTANT)
    Q_PROPERTY(LocalizedText *btnCache READ btnCache CONSTANT)
    Q_PROPERTY(QString txtDBLastUpdated READ txtDBLastUpdated NOTIFY statusChanged)
    Q_PROPERTY(QString txtCacheSize READ txtCacheSize NOTIFY statusChanged)
    Q_PROPERTY(QString statusFace READ statusFace NOTIFY facesChanged)
    Q_PROPERTY(bool variantToggle READ variantToggle WRITE setVariantToggle NOTIFY togglesChanged)
    Q_PROPERTY(bool secretToggle READ secretToggle WRITE setSecretToggle NOTIFY togglesChanged)
    Q_PROPERTY(bool cacheToggle READ cacheToggle WRITE setCacheToggle NOTIFY togglesChanged)

public:
    static inline const QString REFRESH = QStringLiteral("Refresh");
    static inline const QString CANCEL = QStringLiteral("Cancel");
    static inline const QString CLEAR_CACHE = QStringLiteral("Clear Cache");

    explicit ScreenSettings(QQuickItem *parent = nullptr);
    ~ScreenSettings() override;

    static ScreenSettings *create(QQuickItem *parent = nullptr);

    // The bytes of every file under dir and its subfolders; 0 for a missing folder.
    static qint64 getDirectorySize(const QString &dir);
    // Deletes a folder with everything in it, but only one inside the storage folder; anything
    // else (a missing path, a file, the storage folder itself, a path outside) is left alone.
    static bool clearDirectory(const QString &path);
    // Both image cache folders together.
    qint64 cacheSize() const;

    QVariantList languages() const;
    QString selectedLanguage() const { return m_selectedLanguage; }
    LocalizedText *titleRefresh() { return &m_titleRefresh; }
    LocalizedText *descRefresh() { return &m_descRefresh; }
    LocalizedText *btnRefresh() { return &m_btnRefresh; }
    LocalizedText *titleCollection() { return &m_titleCollection; }
    LocalizedText *variantLabel() { return &m_variantLabel; }
    LocalizedText *secretLabel() { return &m_secretLabel; }
    LocalizedText *descReset() { return &m_descReset; }
    LocalizedText *btnCollection() { return &m_btnCollection; }
    LocalizedText *titleCache() { return &m_titleCache; }
    LocalizedText *descCache() { return &m_descCache; }
    LocalizedText *cacheLabel() { return &m_cacheLabel; }
    LocalizedText *btnCache() { return &m_btnCache; }
    QString txtDBLastUpdated() const { return m_dbLastUpdated; }
    QString txtCacheSize() const { return m_cacheSize; }
    QString statusFace() const { return m_statusFace; }
    bool variantToggle() const { return m_variants; }
    bool secretToggle() const { return m_secrets; }
    bool cacheToggle() const { return m_cache; }
    // Each change of a switch's state is written to its native defaults key.
    void setVariantToggle(bool on);
    void setSecretToggle(bool on);
    void setCacheToggle(bool on);

    // A flag of the bar was chosen; the one already selected changes nothing.
    Q_INVOKABLE void onSelectLanguage(const QString &code);
    Q_INVOKABLE void onTapRefresh();
    Q_INVOKABLE void onTapCache();
    Q_INVOKABLE void onTapResetCollection();

signals:
    void selectedLanguageChanged();
    void statusChanged();
    void facesChanged();
    void togglesChanged();

protected:
    void initialize() override;
    void onScreenShown() override;
    void onScreenHidden() override;
    QString menuBarTitle() const override;
    QString menuBarRightButton() const override { return {}; }
    void onLanguageChanged() override;
    void onTapHeader() override;

    void setDBUpdateTime();
    void setCacheSizeText();
    // The collection reset dialog, made per use.
    virtual TeskModal *createResetDialog();

private:
    void applyTexts();
    void writeDefault(const QString &key, bool value);

    LocalizedText m_titleRefresh;
    LocalizedText m_descRefresh;
    LocalizedText m_btnRefresh;
    LocalizedText m_titleCollection;
    LocalizedText m_variantLabel;
    LocalizedText m_secretLabel;
    LocalizedText m_descReset;
    LocalizedText m_btnCollection;
    LocalizedText m_titleCache;
    LocalizedText m_descCache;
    LocalizedText m_cacheLabel;
    LocalizedText m_btnCache;
    QString m_selectedLanguage;
    QString m_dbLastUpdated;
    QString m_cacheSize;
    QString m_statusFace;
    bool m_variants = false;
    bool m_secrets = false;
    bool m_cache = false;
    bool m_built = false;
    QPointer<QTimer> m_restoreCache;
    bool m_restoreCacheTo = false;
};
