#pragma once

#include "ui/renderers/ListItemRenderer.h"

#include <QPointer>

class TeskCardVariant;

// One variant on the card detail's variants page: thumbnail, name, description and a collect
// check bound both ways to the variant's owned flag (a tap writes the variant; the variant's
// "event_collection_updated" moves the check and writes nothing back). The more button shows
// when there is a picture or a description to see; it and the thumbnail then trigger the row.
class CardVariantListRenderer : public ListItemRenderer
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString nameText READ nameText NOTIFY contentChanged)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY contentChanged)
    Q_PROPERTY(QString thumbSource READ thumbSource NOTIFY contentChanged)
    Q_PROPERTY(QString thumbPlaceholder READ thumbPlaceholder NOTIFY contentChanged)
    Q_PROPERTY(bool moreShown READ moreShown NOTIFY contentChanged)
    Q_PROPERTY(bool owned READ owned NOTIFY ownedChanged)
    Q_PROPERTY(QString cacheDirectory READ cacheDirectory NOTIFY picturesChanged)

public:
    static inline const QString NO_DESCRIPTION = QStringLiteral("No description available");

    explicit CardVariantListRenderer(QQuickItem *parent = nullptr);
    ~CardVariantListRenderer() override;

    TeskCardVariant *variant() const;
    void setRowData(const QVariant &data) override;

    QString nameText() const { return m_nameText; }
    QString descriptionText() const { return m_descriptionText; }
    QString thumbSource() const { return m_thumbSource; }
    QString thumbPlaceholder() const { return m_thumbPlaceholder; }
    bool moreShown() const { return m_moreShown; }
    bool owned() const { return m_owned; }
    QString cacheDirectory() const;

    // The description, or the notice when there is none.
    static QString descriptionOf(const TeskCardVariant &variant);
    // A picture address or a description: something more to show.
    static bool hasMore(const TeskCardVariant &variant);

    // The check's "user_changed": a tap, never a change made in code.
    Q_INVOKABLE void onCheckChange(bool checked);
    Q_INVOKABLE void onTapped();

signals:
    void contentChanged();
    void ownedChanged();

protected:
    void initialize() override;
    void renderData() override;
    void onCollectionChanged();

    QPointer<TeskCardVariant> _card;

private:
    void setOwned(bool owned);
    void unbind();

    QString m_nameText;
    QString m_descriptionText;
    QString m_thumbSource;
    QString m_thumbPlaceholder;
    bool m_moreShown = false;
    bool m_owned = false;
};
