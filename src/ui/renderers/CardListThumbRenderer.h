#pragma once

#include "ui/renderers/CardListRenderer.h"

// The grid tile of a card: its picture, a caption strip and the collect check.
class CardListThumbRenderer : public CardListRenderer
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString cacheDirectory READ cacheDirectory NOTIFY picturesChanged)

public:
    explicit CardListThumbRenderer(QQuickItem *parent = nullptr);

    // Where downloaded thumbnails are saved.
    QString cacheDirectory() const;

    // "#" + prefix + number + " - " + name.
    static QString caption(const TeskCard &card);
    struct Picture
    {
        QString source;   // empty: the atlas fallback
        QString fallback; // the atlas texture shown without a source
        qreal alpha = 1;
    };
    // The local-or-remote thumbnail at full alpha, else "no-image-small" at 0.25.
    static Picture pictureFor(const QString &thumbUrlLocal);

protected:
    void fillFromCard(TeskCard &card) override;
};
