// Renders the series list, the card search and the series detail against the demo catalogue,
// in English and in Japanese, into <build>/gallery/*.png for looking at.
#include "AppStateGuard.h"
#include "ScreensFixture.h"

#include "PictureChecks.h"

#include "objects/TeskDB.h"
#include "objects/TeskCard.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "screens/ScreenSeries.h"
#include "screens/ScreenSeriesDetail.h"
#include "modals/TeskModalContainer.h"
#include "ui/TeskMenuBar.h"
#include "ui/components/TeskImageLoader.h"
#include "utils/LocaleLang.h"

using testsupport::waitFor;

namespace {

class SeriesGallery : public ScreensFixture
{
protected:
    // Lets the logos and thumbnails arrive from the gateway before the picture is taken; the
    // picture must show that screen, no pop-up, and the texts it is about.
    void shot(QQuickItem *screen, const QString &name, const QStringList &texts)
    {
        SCOPED_TRACE(name.toStdString());
        settle();
        waitFor(
            [&] {
                const QList<TeskImageLoader *> images = itemsOf<TeskImageLoader>(screen);
                return std::none_of(images.begin(), images.end(),
                                    [](TeskImageLoader *i) { return i->status() == TeskImageLoader::Status::Loading; });
            },
            10000);
        EXPECT_EQ(navigator->getScreen(navigator->activeScreenID()), screen);
        EXPECT_TRUE(app->popUpLayer()->children().isEmpty());
        EXPECT_FALSE(app->loadingShown());
        EXPECT_TRUE(pictures::hasContent(window->grabWindow()));
        EXPECT_EQ(pictures::missingTexts(screen, texts), QStringList())
            << pictures::shownTexts(screen).join(" | ").toStdString();
        saveShot(name);
    }
    void searchAndShoot(ScreenSeries *screen, const QString &text, const QString &name)
    {
        screen->getMenuBar()->showSearch();
        shot(screen, name + "-prompt", {});
        screen->getMenuBar()->onSearchTextChange(text);
        screen->getMenuBar()->onSearchAccepted();
        ASSERT_TRUE(waitFor([&] { return !screen->renderedResults().isEmpty() && !app->loadingShown() && catalogueIdle(); }, 20000));
        // The field keeps what was looked for, and the first result is shown by its name.
        shot(screen, name, {text, screen->renderedResults().first()->name});
        screen->getMenuBar()->hideSearch();
    }
    // The names of the first few series of the list, as the list shows them.
    static QStringList firstNames(double language, bool japanese)
    {
        QStringList names;
        for (TeskSeries *series : Mirabind::database->getSeries(language).mid(0, 2))
            names << (japanese && !series->name_jp.isEmpty() ? series->name_jp : series->name);
        return names;
    }
};

} // namespace

TEST_F(SeriesGallery, EnglishAndJapanese)
{
    shot(english, "series-english", firstNames(TeskDB::LANGUAGE_ENGLISH, false));
    TeskSeries *first = Mirabind::database->getSeries(TeskDB::LANGUAGE_ENGLISH).first();
    detail->setSeries(first);
    navigator->pushScreen(TeskScreen::SCREEN_SERIES_DETAIL);
    shot(detail, "series-detail-english", {first->sets().first()->name});
    navigator->popScreen();
    searchAndShoot(english, "Lamplighter", "search-english");

    AppStateGuard state;
    state.setLanguage(LocaleLang::Japanese);
    navigator->replaceScreen(TeskScreen::SCREEN_SERIES_JAPANESE);
    shot(japanese, "series-japanese", firstNames(TeskDB::LANGUAGE_JAPANESE, true));
    TeskSeries *firstJapanese = Mirabind::database->getSeries(TeskDB::LANGUAGE_JAPANESE).first();
    detail->setSeries(firstJapanese);
    navigator->pushScreen(TeskScreen::SCREEN_SERIES_DETAIL);
    shot(detail, "series-detail-japanese", {firstJapanese->sets().first()->name_jp});
    navigator->popScreen();
    searchAndShoot(japanese, QStringLiteral("カ"), "search-japanese");
}
