#pragma once

#include <QColor>
#include <QObject>
#include <QQuickImageProvider>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Atlas textures for the views: plain ("image://atlas/<name>") or tinted, the way the display
// list tints a texture (each pixel's colour multiplied by the tint, its alpha by the alpha).
class TeskIcons : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static inline const QString PROVIDER_ID = QStringLiteral("tinted");

    Q_INVOKABLE QString atlas(const QString &name) const;
    Q_INVOKABLE QString tinted(const QString &name, const QColor &tint, qreal alpha = 1) const;

    // The picture of a tinted address's id ("<rrggbb>/<alpha>/<name>").
    static QImage tintedPicture(const QString &id);
    static QImage tint(const QImage &picture, const QColor &tint, qreal alpha);

    // Installs the atlas and tint providers on an engine that lacks them.
    static void installImageProviders(QQmlEngine *engine);
    static TeskIcons *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

private:
    TeskIcons() = default;
};

class TintedAtlasProvider : public QQuickImageProvider
{
public:
    TintedAtlasProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
