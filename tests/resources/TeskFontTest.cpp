/*
 * Checks which font face the app uses for a language, and which loaded family and weight serve
 * that face. The language and default size are state shared through TeskFont's static calls, so
 * the tests that change them run in a fixture with a guard. The face mapping is tested first with
 * made-up family tables and then with real font files copied to a scratch folder. The last test
 * reads the same values through QML bindings and expects them to follow a change.
 */
#include "resources/TeskFont.h"

#include "AppStateGuard.h"
#include "TestSupport.h"

#include <QFile>
#include <QFontInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The font files the build copies into the app, taken from the Debian packages.
const QStringList kFontFiles{
    "/usr/share/fonts/truetype/lato/Lato-Regular.ttf",
    "/usr/share/fonts/truetype/lato/Lato-Bold.ttf",
    "/usr/share/fonts/opentype/dosis/Dosis-Medium.otf",
    "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf",
};

// For the tests that call setLanguage or setDefaultSize, or that read the values these set. The
// tests that just load and resolve faces use plain TEST.
class TeskFontTest : public ::testing::Test
{
protected:
    AppStateGuard state; // the faces' language and size the tests set
};

TEST_F(TeskFontTest, ThePrimaryFacesFollowTheLanguageAtEveryRead)
{
    struct Case
    {
        const char *language;
        const char *primary;
        const char *light;
    };
    // Japanese comes first and last, so the faces are seen to switch away from it and back again.
    // A value kept from the first read would fail in a later row.
    const Case cases[] = {
        {"ja", "Irohamaru Bold", "Irohamaru"}, {"en", "Lato Bold", "Lato"}, {"de", "Lato Bold", "Lato"},
        {"es", "Lato Bold", "Lato"},           {"fr", "Lato Bold", "Lato"}, {"pt", "Lato Bold", "Lato"},
        {"ja", "Irohamaru Bold", "Irohamaru"},
    };
    for (const Case &c : cases) {
        TeskFont::setLanguage(c.language);
        EXPECT_EQ(TeskFont::PrimaryFont(), c.primary) << c.language;
        EXPECT_EQ(TeskFont::Default(), c.primary) << c.language;
        EXPECT_EQ(TeskFont::PrimaryFontLight(), c.light) << c.language;
        // The registries name faces by getter.
        EXPECT_EQ(TeskFont::faceNamed("PrimaryFont"), c.primary) << c.language;
        EXPECT_EQ(TeskFont::faceNamed("PrimaryFontLight"), c.light) << c.language;
    }
}

TEST_F(TeskFontTest, ALanguageChangeIsAnnouncedOnlyWhenItChanges)
{
    QSignalSpy spy(TeskFont::instance(), &TeskFont::languageChanged);
    TeskFont::setLanguage("ja");
    TeskFont::setLanguage("ja");
    TeskFont::setLanguage("de");
    // Three calls, two signals: the repeated "ja" is silent. The count also needs the test to
    // start in a language other than Japanese, or the first call would be silent too.
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(TeskFontTest, TheDefaultSizeIsTenUntilTheScreensSetIt)
{
    EXPECT_EQ(TeskFont::DefaultSize(), 10);
    TeskFont::setDefaultSize(964 * 0.018);
    EXPECT_DOUBLE_EQ(TeskFont::DefaultSize(), 17.352); // not rounded
    // The size stays a real number, 964 * 0.018 = 17.352, and becomes a whole number of pixels
    // when the font is made: 17.
    EXPECT_EQ(TeskFont::makeFont(TeskFont::Lato, TeskFont::DefaultSize()).pixelSize(), 17);
}

TEST(TeskFontFaces, FacesMapToTheFamiliesAndWeightsTheFilesReport)
{
    // Family names with the weights loaded for each. resolveFace takes this table as an argument,
    // so these rows need no font files.
    const QHash<QString, QList<int>> loaded{
        {"Lato", {QFont::Normal, QFont::Bold}},
        {"Dosis", {QFont::Medium}},
        {"MotoyaLMaru", {QFont::Normal}},
    };
    struct Case
    {
        const char *face;
        QHash<QString, QList<int>> loaded;
        FontFace expected;
    };
    // Where the wanted weight is missing, the table expects the closer one: for Bold (700) with
    // 400 and 900 loaded, Black is 200 away and Normal 300. Irohamaru's own family wins over
    // MotoyaLMaru when both are loaded. With no family to serve the face, the family is empty and
    // available is false, but the face's own weight is still returned.
    const Case cases[] = {
        {"Lato", loaded, {"Lato", QFont::Normal, true}},
        {"Lato Bold", loaded, {"Lato", QFont::Bold, true}},
        {"Dosis Medium", loaded, {"Dosis", QFont::Medium, true}},
        {"Irohamaru", loaded, {"MotoyaLMaru", QFont::Normal, true}},
        // The stand-in has one weight: its bold face is the same file, not a faked bold.
        {"Irohamaru Bold", loaded, {"MotoyaLMaru", QFont::Normal, true}},
        {"Irohamaru Bold", {{"Irohamaru", {QFont::Normal, QFont::Medium}}, {"MotoyaLMaru", {400}}},
         {"Irohamaru", QFont::Medium, true}},
        {"Lato Bold", {{"Lato", {QFont::Normal, QFont::Black}}}, {"Lato", QFont::Black, true}},
        {"Dosis Medium", {{"Lato", {QFont::Normal}}}, {"", QFont::Medium, false}},
        {"Lato", {}, {"", QFont::Normal, false}},
    };
    for (const Case &c : cases) {
        const FontFace f = TeskFont::resolveFace(c.face, c.loaded);
        EXPECT_EQ(f.family, c.expected.family) << c.face;
        EXPECT_EQ(f.weight, c.expected.weight) << c.face;
        EXPECT_EQ(f.available, c.expected.available) << c.face;
    }
}

TEST(TeskFontFaces, AMissingFaceFallsBackToTheDefaultFamily)
{
    testsupport::ScratchDir empty;
    // An empty folder is no error; it counts as zero fonts loaded.
    EXPECT_EQ(TeskFont::loadFonts(empty.path()), 0);
    const QFont font = TeskFont::makeFont("No Such Face", 12);
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_EQ(font.weight(), QFont::Normal);
}

TEST(TeskFontFaces, TheShippedFilesServeEveryFace)
{
    testsupport::ScratchDir fonts;
    for (const QString &file : kFontFiles)
        ASSERT_TRUE(QFile::copy(file, fonts.file(QFileInfo(file).fileName()))) << file.toStdString();
    // A file that is no font lies in the same folder. It must not be counted: the result below is
    // the number of font files alone.
    QFile junk(fonts.file("notes.txt"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.close();

    EXPECT_EQ(TeskFont::loadFonts(fonts.path()), kFontFiles.size());

    struct Case
    {
        QString face;
        QString family;
        int weight;
    };
    // Both Irohamaru faces come from the single MotoyaLMaru file, so the bold one also reports
    // Normal.
    const Case cases[] = {
        {TeskFont::Lato, "Lato", QFont::Normal},
        {TeskFont::LatoBold, "Lato", QFont::Bold},
        {TeskFont::DosisMedium, "Dosis", QFont::Medium},
        {TeskFont::Irohamaru, "MotoyaLMaru", QFont::Normal},
        {TeskFont::IrohamaruBold, "MotoyaLMaru", QFont::Normal},
    };
    for (const Case &c : cases) {
        const FontFace f = TeskFont::face(c.face);
        EXPECT_TRUE(f.available) << c.face.toStdString();
        EXPECT_EQ(f.family, c.family) << c.face.toStdString();
        EXPECT_EQ(f.weight, c.weight) << c.face.toStdString();
        // The text engine really draws with that family.
        const QFontInfo info(TeskFont::makeFont(c.face, 20));
        EXPECT_EQ(info.family(), c.family) << c.face.toStdString();
        EXPECT_EQ(info.pixelSize(), 20) << c.face.toStdString();
    }
    EXPECT_EQ(TeskFont::DefLatoBold().weight, QFont::Bold);
}

TEST_F(TeskFontTest, ViewsReadTheFacesAndSizeFromQml)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The first four properties are bindings on TeskFont, so they can be read again after a change
    // without making the object anew. The font is asked for by getter name, with a size of its
    // own.
    component.setData("import QtQuick\nimport Mirabind\n"
                      "QtObject {\n"
                      "  property string primary: TeskFont.PrimaryFont\n"
                      "  property string light: TeskFont.PrimaryFontLight\n"
                      "  property real size: TeskFont.DefaultSize\n"
                      "  property string title: TeskFont.DosisMedium\n"
                      "  property font drawn: TeskFont.font(\"PrimaryFont\", 14)\n"
                      "}\n",
                      QUrl("qrc:/TeskFontTest.qml"));
    // create() gives null when the QML does not compile, and errorString() then tells why.
    // Declared after the engine and the component, the object is destroyed before them.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("primary").toString(), "Lato Bold");
    EXPECT_EQ(object->property("title").toString(), "Dosis Medium");
    EXPECT_EQ(object->property("size").toReal(), 10);

    TeskFont::setLanguage("ja");
    TeskFont::setDefaultSize(17.5);
    // The same object as before: new values show that its bindings ran again on the language and
    // size changes.
    EXPECT_EQ(object->property("primary").toString(), "Irohamaru Bold");
    EXPECT_EQ(object->property("light").toString(), "Irohamaru");
    EXPECT_EQ(object->property("size").toReal(), 17.5);
    // The 14 was passed to font(), so the new default size of 17.5 leaves it alone.
    EXPECT_EQ(object->property("drawn").value<QFont>().pixelSize(), 14);
}

} // namespace
