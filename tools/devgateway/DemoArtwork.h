#pragma once

#include <QByteArray>
#include <QCache>
#include <QString>

class GatewayDatabase;

// The catalogue's pictures, drawn on demand from the database rows and kept in a small cache:
//   /images/sets/<id>-logo.png, /images/sets/<id>-symbol.png    (sets and series)
//   /images/cards/<id>.png, <id>_full.png, <id>_thumb.png       (cards and variants)
//   /images/sources/<id>.png                                   (price source logos)
// Every picture has a name of its own, as on a real image server. "?width=N" (16 to 1200)
// scales a picture down to that width, as the app asks for its thumbnails.
class DemoArtwork
{
public:
    explicit DemoArtwork(GatewayDatabase &db);

    // The PNG bytes for a path, or empty when it names no picture.
    QByteArray png(const QString &path, int width);

    static constexpr int cardWidth = 600;
    static constexpr int cardHeight = 838;
    static constexpr int fullCardWidth = 1000;
    static constexpr int thumbWidth = 150;

private:
    QByteArray draw(const QString &path);

    GatewayDatabase &m_db;
    QCache<QString, QByteArray> m_cache;
};
