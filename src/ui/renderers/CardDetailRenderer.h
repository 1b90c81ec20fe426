#pragma once

#include "ui/renderers/ListItemRenderer.h"

#include <QPointer>

class TeskCard;

// One page of the card detail pager: the card's full picture over a spinner. Drawing a page
// reads the card's prices, so every card the pager draws fetches them once before the user
// reaches it. A tap on the page triggers it.
class CardDetailRenderer : public ListItemRenderer
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString imageSource READ imageSource NOTIFY contentChanged)
    Q_PROPERTY(QString placeholderName READ placeholderName NOTIFY contentChanged)
    // The picture is on its way: the spinner runs until the image view has it.
    Q_PROPERTY(bool spinning READ spinning NOTIFY contentChanged)
    Q_PROPERTY(QString cacheDirectory READ cacheDirectory NOTIFY picturesChanged)

public:
    explicit CardDetailRenderer(QQuickItem *parent = nullptr);

    TeskCard *card() const;
    QString imageSource() const { return m_imageSource; }
    QString placeholderName() const { return m_placeholder; }
    bool spinning() const { return m_spinning; }
    QString cacheDirectory() const;

signals:
    void contentChanged();

protected:
    void renderData() override;

private:
    QPointer<TeskCard> m_card;
    QString m_imageSource;
    QString m_placeholder;
    bool m_spinning = false;
};
