#pragma once

#include "screens/TeskScreen.h"

#include <QtQml/qqmlregistration.h>

// The splash screen: the logo on a blue gradient and a status pill. It covers catalogue loads;
// the drawer is switched off while it is shown.
class ScreenSplash : public TeskScreen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY statusChanged)

public:
    explicit ScreenSplash(QQuickItem *parent = nullptr);

    // The splash from its view.
    static ScreenSplash *create(QQuickItem *parent = nullptr);

    QString status() const { return _infoTextValue; }
    // Stored upper-cased.
    void setStatus(const QString &status);

signals:
    void statusChanged();

protected:
    void initialize() override;
    void onScreenShown() override;
    void onScreenHidden() override;

private:
    QString _infoTextValue = QStringLiteral("LOADING");
};
