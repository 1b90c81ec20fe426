/*
 * Maps a fixed set of face names to the families and weights of registered font files, and builds
 * fonts from the result. loadFonts() records which weights each family offers; face() and
 * makeFont() search that record at each call, so a font made before loading carries no family from
 * the files. The record, the language and the base size sit in one process-wide state without
 * locking, and the setters signal through the single instance.
 */
#include "resources/TeskFont.h"

#include "core/AppConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QJSEngine>
#include <QQmlEngine>
#include <QRawFont>

#include <cmath>
#include <cstdlib>

namespace {

struct FaceRule
{
    QString name;
    QStringList families; // in order of preference
    int weight;
};

// "Irohamaru" is served by a rounded Japanese stand-in when the face itself is not shipped.
const QStringList kIrohamaruFamilies{QStringLiteral("Irohamaru"), QStringLiteral("MotoyaLMaru")};

const QList<FaceRule> &faceRules()
{
    // Built at the first call, so code running after main() has begun finds the name strings
    // already constructed.
    static const QList<FaceRule> specs{
        {TeskFont::Lato, {QStringLiteral("Lato")}, QFont::Normal},
        {TeskFont::LatoBold, {QStringLiteral("Lato")}, QFont::Bold},
        {TeskFont::DosisMedium, {QStringLiteral("Dosis")}, QFont::Medium},
        {TeskFont::Irohamaru, kIrohamaruFamilies, QFont::Normal},
        {TeskFont::IrohamaruBold, kIrohamaruFamilies, QFont::Medium},
    };
    return specs;
}

struct State
{
    QString language = QStringLiteral("en");
    qreal defaultSize = 10;
    QHash<QString, QList<int>> loadedWeights; // family -> weights of the files loaded
    QStringList loadedFiles;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

TeskFont::TeskFont(QObject *parent)
    : QObject(parent)
{
}

TeskFont *TeskFont::instance()
{
    static TeskFont *self = new TeskFont(QCoreApplication::instance());
    return self;
}

TeskFont *TeskFont::create(QQmlEngine *, QJSEngine *)
{
    TeskFont *self = instance();
    QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
    return self;
}

QString TeskFont::PrimaryFont()
{
    return language() == QLatin1String("ja") ? IrohamaruBold : LatoBold;
}

QString TeskFont::PrimaryFontLight()
{
    return language() == QLatin1String("ja") ? Irohamaru : Lato;
}

qreal TeskFont::DefaultSize()
{
    return state().defaultSize;
}

void TeskFont::setDefaultSize(qreal size)
{
    // Sizes that differ only by floating-point rounding count as equal and send no signal.
    if (qFuzzyCompare(state().defaultSize, size))
        return;
    state().defaultSize = size;
    emit instance()->defaultSizeChanged();
}

QString TeskFont::language()
{
    return state().language;
}

void TeskFont::setLanguage(const QString &code)
{
    if (state().language == code)
        return;
    // Stored before the signal, so that bindings which re-read PrimaryFont in response already get
    // the new language's face.
    state().language = code;
    emit instance()->languageChanged();
}

int TeskFont::loadFonts(const QString &directory)
{
    const QDir dir(directory.isEmpty() ? QDir(AppConfig::instance().appDir()).filePath(QStringLiteral("fonts"))
                                       : directory);
    int loaded = 0;
    const QStringList files = dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString path = dir.absoluteFilePath(name);
        // A file registered earlier still counts as loaded but isn't registered again, so a
        // repeated call returns the same number for an unchanged directory.
        if (state().loadedFiles.contains(path)) {
            ++loaded;
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            qWarning("TeskFont: cannot load the font file %s", qPrintable(path));
            continue;
        }
        // Opened only for its style name and weight; the size has no bearing on either.
        const QRawFont raw(path, 12);
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            // The database reads the weight as the text engine will match it; some files
            // state another weight class than their style name says.
            int weight = QFontDatabase::weight(family, raw.styleName());
            // A negative weight means the database doesn't know this style, so the weight stated
            // by the file is used.
            if (weight < 0)
                weight = raw.weight();
            QList<int> &weights = state().loadedWeights[family];
            if (!weights.contains(weight))
                weights.append(weight);
        }
        state().loadedFiles.append(path);
        ++loaded;
    }
    for (const FaceRule &rule : faceRules()) {
        if (!face(rule.name).available)
            qWarning("TeskFont: no font file serves \"%s\"; the default family stands in", qPrintable(rule.name));
    }
    return loaded;
}

// Takes the first family of the rule that has any loaded weight, even if a later family has a
// closer one. With Dosis loaded at 400 and 700, "Dosis Medium" wants 500 and gets 400, as the
// distances are 100 and 200. On a tie the weight recorded first stays, because only a strictly
// smaller distance replaces it.
FontFace TeskFont::resolveFace(const QString &faceName, const QHash<QString, QList<int>> &loadedWeights)
{
    for (const FaceRule &rule : faceRules()) {
        if (rule.name != faceName)
            continue;
        for (const QString &family : rule.families) {
            const QList<int> weights = loadedWeights.value(family);
            if (weights.isEmpty())
                continue;
            // The nearest weight the files have, so the face is drawn as shipped, never faked.
            int best = weights.first();
            for (int w : weights) {
                if (std::abs(w - rule.weight) < std::abs(best - rule.weight))
                    best = w;
            }
            return {family, best, true};
        }
        // The wanted weight is kept although no family was found, so a bold face still comes out
        // bold in the default family.
        return {QString(), rule.weight, false};
    }
    // A name without a rule gives an empty family at normal weight, marked unavailable.
    return {};
}

FontFace TeskFont::face(const QString &faceName)
{
    return resolveFace(faceName, state().loadedWeights);
}

QString TeskFont::faceNamed(const QString &name)
{
    if (name == QLatin1String("PrimaryFont") || name == QLatin1String("Default"))
        return PrimaryFont();
    if (name == QLatin1String("PrimaryFontLight"))
        return PrimaryFontLight();
    static const QHash<QString, QString> constants{
        {QStringLiteral("Lato"), Lato},
        {QStringLiteral("LatoBold"), LatoBold},
        {QStringLiteral("DosisMedium"), DosisMedium},
        {QStringLiteral("Irohamaru"), Irohamaru},
        {QStringLiteral("IrohamaruBold"), IrohamaruBold},
    };
    // A string that isn't in the table comes back unchanged. So "LatoBold" becomes "Lato Bold",
    // while "Lato Bold" itself passes straight through.
    return constants.value(name, name);
}

QFont TeskFont::makeFont(const QString &faceName, qreal pixelSize)
{
    const FontFace f = face(faceName);
    QFont font;
    // Without a loaded family none is set, which leaves QFont on the application's default.
    if (f.available)
        font.setFamilies({f.family});
    font.setWeight(QFont::Weight(f.weight));
    // Rounds halves up and keeps at least 1, since QFont rejects pixel sizes of zero or less: 12.5
    // gives 13, and 0.3 gives 0 and then 1.
    font.setPixelSize(std::max(1, int(std::floor(pixelSize + 0.5))));
    return font;
}
