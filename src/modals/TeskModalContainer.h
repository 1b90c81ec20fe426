#pragma once

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>

class TeskModal;

// The pop-up layer: dialogs, alerts and toasts in stacking order (the last child is the top).
// A modal pop-up lies over a backdrop of its own, just below it; the shared "scrim" from the
// overlay factory closes the top dialog when tapped, any other backdrop only swallows taps.
class TeskModalContainer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasPopUp READ hasPopUp NOTIFY popUpsChanged)
    Q_PROPERTY(int count READ count NOTIFY popUpsChanged)

public:
    static inline const QString SCRIM = QStringLiteral("scrim");
    using OverlayFactory = std::function<QQuickItem *()>;

    explicit TeskModalContainer(QQuickItem *parent = nullptr);
    ~TeskModalContainer() override;

    // Makes the shared dim backdrop of modal pop-ups that bring none of their own.
    void setOverlayFactory(OverlayFactory factory) { m_overlayFactory = std::move(factory); }

    void addChild(QQuickItem *child);
    void removeChild(QQuickItem *child, bool dispose = false);

    // The pop-up manager: adds a pop-up on top (centred when asked), over a backdrop when modal
    // (its own, or one from the overlay factory); removing it removes its backdrop too.
    void addPopUp(QQuickItem *popUp, bool modal = true, bool centred = true, QQuickItem *backdrop = nullptr);
    void removePopUp(QQuickItem *popUp, bool dispose = false);
    bool isPopUp(const QQuickItem *item) const;

    // Closes the top dialog when it may close; clears the layer when the top is no dialog.
    Q_INVOKABLE void attemptPop();
    bool hasPopUp() const;
    QQuickItem *topChild() const;
    int count() const { return int(m_children.size()); }
    QList<QQuickItem *> children() const;

signals:
    void popUpsChanged();

protected:
    virtual void onTapScrim();
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    void restack();
    void centre(QQuickItem *popUp);

    QList<QPointer<QQuickItem>> m_children;
    QHash<QQuickItem *, QPointer<QQuickItem>> m_backdrops;
    QList<QPointer<QQuickItem>> m_centred;
    OverlayFactory m_overlayFactory;
};
