#pragma once

#include <QEasingCurve>
#include <QString>
#include <QVariantMap>

#include <functional>

class QAbstractAnimation;
class QObject;

// Animates numeric properties of an object to end values over a duration in seconds.
// "transition" names the easing ("easeOut" when none is given); the returned animation is
// owned by the target and deletes itself when it ends. onComplete runs once at the end.
QAbstractAnimation *tween(QObject *target, double durationSeconds, QVariantMap properties,
                          std::function<void()> onComplete = {});

// The easing for a transition name ("linear", "easeIn", "easeOut", "easeInOut", "easeInBack",
// "easeOutBack", "easeInOutBack", "easeOutElastic", "easeOutBounce"); unknown names give easeOut.
QEasingCurve easingFor(const QString &transition);
