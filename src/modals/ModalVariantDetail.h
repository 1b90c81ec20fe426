#pragma once

#include "modals/TeskModal.h"

#include <QPointer>

class TeskCardVariant;

// A variant's large picture over a card-shaped placeholder, with its description. Made once by
// the card detail screen and reused: it is given a variant before each showing, loads the
// picture anew at every showing and lets it go when it leaves the stage. A tap on the picture
// closes it.
class ModalVariantDetail : public TeskModal
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString imageSource READ imageSource NOTIFY renderedChanged)
    Q_PROPERTY(QString placeholderName READ placeholderName NOTIFY renderedChanged)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY renderedChanged)
    Q_PROPERTY(bool spinning READ spinning NOTIFY renderedChanged)
    Q_PROPERTY(QString cacheDirectory READ cacheDirectory NOTIFY contextChanged)

public:
    explicit ModalVariantDetail(QQuickItem *parent = nullptr);

    static ModalVariantDetail *create(QQuickItem *parent = nullptr);

    TeskCardVariant *card() const;
    // The variant already held changes nothing; another one is stored and drawn.
    void setCard(TeskCardVariant *variant);

    QString imageSource() const { return m_imageSource; }
    QString placeholderName() const { return m_placeholder; }
    QString descriptionText() const { return m_descriptionText; }
    bool spinning() const { return m_spinning; }
    QString cacheDirectory() const;

    Q_INVOKABLE void onTapImage();

signals:
    void renderedChanged();

protected:
    void initialize() override;
    void onAddedToStage() override;
    void onRemovedFromStage() override;
    void renderCard();
    void clearCard();

    QPointer<TeskCardVariant> _card;

private:
    QString m_imageSource;
    QString m_placeholder;
    QString m_descriptionText;
    bool m_spinning = false;
};
