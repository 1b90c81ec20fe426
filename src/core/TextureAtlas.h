#pragma once

#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// One named region of an atlas. A trimmed region carries its frame: where the region sits
// inside the untrimmed picture (frameX and frameY are zero or negative, as atlas tools write them).
struct SubTexture
{
    QString name;
    QRect region;
    std::optional<QRect> frame;

    // The size the picture has once its frame is restored.
    QSize frameSize() const { return frame ? frame->size() : region.size(); }
};

// A texture atlas: a picture ("assets.png") and its map of sub-textures ("assets.xml").
//   <TextureAtlas imagePath="assets.png" scale="3">
//     <SubTexture name="icon-back" x="0" y="0" width="96" height="96"
//                 frameX="-4" frameY="0" frameWidth="104" frameHeight="96"/>
//   </TextureAtlas>
// "scale" (default 1) is how many atlas pixels stand for one device-independent pixel.
class TextureAtlas
{
public:
    // Parses the map; false with a message for a malformed one (no region outside the picture
    // size is accepted when imageSize is given).
    bool parse(const QByteArray &xml, QString *error = nullptr, QSize imageSize = {});
    void setImage(const QImage &image) { m_image = image; }

    const QImage &image() const { return m_image; }
    QString imagePath() const { return m_imagePath; }
    qreal scale() const { return m_scale; }

    const SubTexture *texture(const QString &name) const;
    // Forgets one sub-texture; false when it had none of that name.
    bool remove(const QString &name) { return m_textures.remove(name) > 0; }
    bool isEmpty() const { return m_textures.isEmpty(); }
    // Names that start with the prefix, in name order: the frames of an animation.
    QStringList names(const QString &prefix = {}) const;
    // The picture of one sub-texture with its frame restored (transparent around a trimmed region).
    QImage picture(const QString &name) const;

private:
    QString m_imagePath;
    qreal m_scale = 1.0;
    QImage m_image;
    QHash<QString, SubTexture> m_textures;
};
