#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class Mirabind;
class QQmlEngine;
class QJSEngine;

// The stage's layout lengths for the views, in one place: the stage's size, the proportional
// height, the header bar and menu lengths and the system insets. It follows the application
// object the stage holds, and announces every change of its metrics.
class Metrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal stageWidth READ stageWidth NOTIFY changed)
    Q_PROPERTY(qreal stageHeight READ stageHeight NOTIFY changed)
    Q_PROPERTY(qreal STAGE_HEIGHT_PROPORTIONAL READ stageHeightProportional NOTIFY changed)
    Q_PROPERTY(qreal MENUBAR_HEIGHT READ menubarHeight NOTIFY changed)
    Q_PROPERTY(qreal MENU_WIDTH READ menuWidth NOTIFY changed)
    Q_PROPERTY(qreal OSMenuHeight READ osMenuHeight NOTIFY changed)
    Q_PROPERTY(qreal OSFooterPadding READ osFooterPadding NOTIFY changed)

public:
    static Metrics *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    // Every engine's metrics follow the application object the stage now holds.
    static void followRoot();

    qreal stageWidth() const;
    qreal stageHeight() const;
    qreal stageHeightProportional() const;
    qreal menubarHeight() const;
    qreal menuWidth() const;
    qreal osMenuHeight() const;
    qreal osFooterPadding() const;

signals:
    void changed();

private:
    Metrics();
    void follow(Mirabind *root);

    QPointer<Mirabind> m_root;
};
