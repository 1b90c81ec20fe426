/*
 * Builds one property animation per entry of the map and runs them together in a group, all with
 * the same duration and easing. The group is a child of the target, so it goes when the target
 * does.
 */
#include "core/Tween.h"

#include <QMetaProperty>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

QEasingCurve easingFor(const QString &transition)
{
    static const QHash<QString, QEasingCurve::Type> curves = {
        {QStringLiteral("linear"), QEasingCurve::Linear},
        {QStringLiteral("easeIn"), QEasingCurve::InQuad},
        {QStringLiteral("easeOut"), QEasingCurve::OutQuad},
        {QStringLiteral("easeInOut"), QEasingCurve::InOutQuad},
        {QStringLiteral("easeInBack"), QEasingCurve::InBack},
        {QStringLiteral("easeOutBack"), QEasingCurve::OutBack},
        {QStringLiteral("easeInOutBack"), QEasingCurve::InOutBack},
        {QStringLiteral("easeOutElastic"), QEasingCurve::OutElastic},
        {QStringLiteral("easeOutBounce"), QEasingCurve::OutBounce},
    };
    // Unknown and empty names both end up here with the default curve.
    return QEasingCurve(curves.value(transition, QEasingCurve::OutQuad));
}

QAbstractAnimation *tween(QObject *target, double durationSeconds, QVariantMap properties,
                          std::function<void()> onComplete)
{
    if (!target)
        return nullptr;
    // The map is a by-value copy, so the two entries that are not properties can be taken out
    // without touching the caller's.
    const QEasingCurve easing = easingFor(properties.take(QStringLiteral("transition")).toString());
    properties.remove(QStringLiteral("onComplete"));
    auto *group = new QParallelAnimationGroup(target);
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        const QByteArray name = it.key().toUtf8();
        if (target->metaObject()->indexOfProperty(name.constData()) < 0) {
            qWarning("tween: %s has no property %s", target->metaObject()->className(), name.constData());
            continue;
        }
        auto *animation = new QPropertyAnimation(target, name, group);
        // Whole milliseconds: 0.25 s gives 250, and a negative duration becomes 0.
        animation->setDuration(qMax(0, int(durationSeconds * 1000)));
        animation->setEasingCurve(easing);
        // No start value is set, so the animation begins from the property's current value.
        animation->setEndValue(it.value().toDouble());
    }
    // finished() is not emitted when the animation is stopped early, so onComplete does not run
    // then.
    if (onComplete)
        QObject::connect(group, &QAbstractAnimation::finished, target, std::move(onComplete));
    // The group deletes itself once stopped, so the returned pointer must not be used after that.
    group->start(QAbstractAnimation::DeleteWhenStopped);
    return group;
}
