#pragma once

#include "ui/renderers/ListItemRenderer.h"

#include <QPointer>

class TeskCard;

// The base of the card rows: holds the row's card and binds the row's collect check both ways to
// the card's owned flag (a tap on the check writes the card; the card's "event_collection_updated"
// sets the check, which writes nothing back). A tap on the row outside the check triggers it.
// The view shows checkSelected on its check, reports the user's taps on it through
// userToggledCheck and taps elsewhere on the row through tapRow, and hands its check over as
// btnCheck (for what drives the row from outside).
class CardListRenderer : public ListItemRenderer
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base class")
    Q_PROPERTY(QQuickItem *btnCheck READ btnCheck WRITE setBtnCheck NOTIFY btnCheckChanged)
    Q_PROPERTY(bool checkSelected READ checkSelected NOTIFY checkSelectedChanged)
    Q_PROPERTY(QString nameText READ nameText NOTIFY contentChanged)
    Q_PROPERTY(QString secondText READ secondText NOTIFY contentChanged)
    Q_PROPERTY(QString secondFace READ secondFace NOTIFY contentChanged)
    Q_PROPERTY(QString picture READ picture NOTIFY contentChanged)
    Q_PROPERTY(QString pictureFallback READ pictureFallback NOTIFY contentChanged)
    Q_PROPERTY(qreal pictureAlpha READ pictureAlpha NOTIFY contentChanged)

public:
    explicit CardListRenderer(QQuickItem *parent = nullptr);
    ~CardListRenderer() override;

    TeskCard *card() const;
    void setRowData(const QVariant &data) override;
    // The card a row's item holds, or null when it is none.
    static TeskCard *cardOf(const QVariant &data);

    QQuickItem *btnCheck() const { return m_btnCheck; }
    void setBtnCheck(QQuickItem *check);
    bool checkSelected() const { return m_checkSelected; }
    // The user tapped the check; the card follows.
    Q_INVOKABLE void userToggledCheck(bool checked);
    // The user tapped the row outside its check.
    Q_INVOKABLE void tapRow();

    QString nameText() const { return m_nameText; }
    QString secondText() const { return m_secondText; }
    QString secondFace() const { return m_secondFace; }
    QString picture() const { return m_picture; }
    QString pictureFallback() const { return m_pictureFallback; }
    qreal pictureAlpha() const { return m_pictureAlpha; }

signals:
    void btnCheckChanged();
    void checkSelectedChanged();
    void contentChanged();

protected:
    void initialize() override;
    void renderData() override;
    // Fills the row from its card (called with a card only, after the row was cleared).
    virtual void fillFromCard(TeskCard &card) = 0;
    virtual void onCollectionChanged();

    virtual void onCheckChange();
    void setCheckSelected(bool selected);

    QPointer<TeskCard> _card;
    QString m_nameText;
    QString m_secondText;
    QString m_secondFace;
    QString m_picture;
    QString m_pictureFallback;
    qreal m_pictureAlpha = 1;

private:
    void bind();
    void unbind();

    QPointer<QQuickItem> m_btnCheck;
    bool m_checkSelected = false;
};
