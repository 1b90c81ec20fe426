#pragma once

#include "ui/renderers/CardListRenderer.h"

// The search row of a card: the server-cropped thumbnail, the name, the set with the number,
// and the collect check.
class CardListSearchRenderer : public CardListRenderer
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CardListSearchRenderer(QQuickItem *parent = nullptr);

    // The set's own name (never the Japanese one) + " #" + prefix + number.
    static QString secondLine(const TeskCard &card);
    // The remote thumbnail with the crop query appended as it is; empty without an address.
    static QString thumbnailSource(const QString &thumbUrl);

protected:
    void fillFromCard(TeskCard &card) override;
};
