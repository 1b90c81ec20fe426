#pragma once

#include "modals/TeskModal.h"

#include <QStringList>

// What the release brought, once per release: three pages of a picture, a title and a line,
// paged by swiping or by the button, which turns green on the last page and then closes the
// dialog. Showing it sets the release gate, so it counts as seen however it ends.
class ModalWhatsNew : public TeskModal
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QStringList pictures READ pictures NOTIFY loadedChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY pageChanged)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY pageChanged)
    Q_PROPERTY(QString pageText READ pageText NOTIFY pageChanged)
    Q_PROPERTY(bool buttonGreen READ buttonGreen NOTIFY buttonChanged)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY buttonChanged)

public:
    // The release gate: the application data key is SHOWN_WHATS_NEW followed by this.
    static inline const QString LAST_UPDATED = QStringLiteral("3.1.0");
    static inline const QString SHOWN_WHATS_NEW = QStringLiteral("shown_whats_new");
    static QString gateKey() { return SHOWN_WHATS_NEW + LAST_UPDATED; }

    struct Page
    {
        QString title;
        QString text;
        QString picture;
    };
    static const QList<Page> &pages();

    explicit ModalWhatsNew(QQuickItem *parent = nullptr);
    ~ModalWhatsNew() override;

    static ModalWhatsNew *create(QQuickItem *parent = nullptr);

    QString versionText() const;
    QStringList pictures() const;
    bool isLoaded() const { return m_loaded; }
    int currentPage() const { return m_page; }
    // The pager reports its page at every scroll start and end.
    void setCurrentPage(int page);
    int pageCount() const { return int(pages().size()); }
    QString pageTitle() const;
    QString pageText() const;
    bool buttonGreen() const { return m_green; }
    QString buttonLabel() const { return m_buttonLabel; }

    Q_INVOKABLE void onTapButton();

signals:
    void loadedChanged();
    void pageChanged();
    void buttonChanged();
    // The pager scrolls to that page over half a second.
    void pageRequested(int page);

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void onPicturesLoaded();
    void onPageChange();
    static void removePictures();

    int m_page = 0;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_onStage = false;
    bool m_green = false;
    QString m_buttonLabel = QStringLiteral("Next >");
};
