#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Where a face name is drawn from: the family a loaded font file reports, and its weight.
// `available` is false when no loaded file serves the face; the default family stands in.
struct FontFace
{
    QString family;
    int weight = QFont::Normal;
    bool available = false;
};

// The app's typography: the face names texts are drawn by, the primary faces of the current
// interface language (the Irohamaru faces in Japanese) and the base text size. The faces come
// from the font files of "<app dir>/fonts", mapped by the families and weights the files report.
class TeskFont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString Lato READ latoName CONSTANT)
    Q_PROPERTY(QString LatoBold READ latoBoldName CONSTANT)
    Q_PROPERTY(QString DosisMedium READ dosisMediumName CONSTANT)
    Q_PROPERTY(QString Irohamaru READ irohamaruName CONSTANT)
    Q_PROPERTY(QString IrohamaruBold READ irohamaruBoldName CONSTANT)
    Q_PROPERTY(QString PrimaryFont READ PrimaryFont NOTIFY languageChanged)
    Q_PROPERTY(QString Default READ Default NOTIFY languageChanged)
    Q_PROPERTY(QString PrimaryFontLight READ PrimaryFontLight NOTIFY languageChanged)
    Q_PROPERTY(qreal DefaultSize READ DefaultSize NOTIFY defaultSizeChanged)
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    static inline const QString Lato = QStringLiteral("Lato");
    static inline const QString LatoBold = QStringLiteral("Lato Bold");
    static inline const QString DosisMedium = QStringLiteral("Dosis Medium");
    static inline const QString Irohamaru = QStringLiteral("Irohamaru");
    static inline const QString IrohamaruBold = QStringLiteral("Irohamaru Bold");

    // The embedded faces behind the names above.
    static FontFace DefLato() { return face(Lato); }
    static FontFace DefLatoBold() { return face(LatoBold); }
    static FontFace DefDosisMedium() { return face(DosisMedium); }
    static FontFace DefIrohamaru() { return face(Irohamaru); }
    static FontFace DefIrohamaruBold() { return face(IrohamaruBold); }

    static QString PrimaryFont();
    static QString Default() { return PrimaryFont(); }
    static QString PrimaryFontLight();

    // 10 until the screens set it from the stage.
    static qreal DefaultSize();
    static void setDefaultSize(qreal size);

    // The interface language the primary faces follow.
    static QString language();
    static void setLanguage(const QString &code);

    // Registers every .ttf and .otf file of the directory ("<app dir>/fonts" when empty) and maps
    // the face names to what they report. Returns how many files loaded.
    static int loadFonts(const QString &directory = {});
    // The family and weight for a face name, from the loaded files.
    static FontFace face(const QString &faceName);
    // The same from a table of loaded families and their weights.
    static FontFace resolveFace(const QString &faceName, const QHash<QString, QList<int>> &loadedWeights);
    // A face name for a face name, a getter name ("PrimaryFont") or a constant name ("LatoBold").
    static QString faceNamed(const QString &name);
    // The font to draw a face with, at a size in pixels (rounded to whole pixels).
    static QFont makeFont(const QString &faceName, qreal pixelSize);

    Q_INVOKABLE QFont font(const QString &faceName, qreal pixelSize) const { return makeFont(faceNamed(faceName), pixelSize); }

    static TeskFont *instance();
    static TeskFont *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

signals:
    void languageChanged();
    void defaultSizeChanged();

private:
    // Not default-constructible, so that QML takes the one instance from create().
    explicit TeskFont(QObject *parent);

    static QString latoName() { return Lato; }
    static QString latoBoldName() { return LatoBold; }
    static QString dosisMediumName() { return DosisMedium; }
    static QString irohamaruName() { return Irohamaru; }
    static QString irohamaruBoldName() { return IrohamaruBold; }
};
