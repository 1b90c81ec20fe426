// Renders the series list, the card search and the series detail against the demo catalogue,
// in English and in Japanese, into <build>/gallery/*.png for looking at.
#include "AppStateGuard.h"
#include "ScreensFixture.h"

#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "screens/ScreenSeries.h"
#include "screens/ScreenSeriesDetail.h"
#include "ui/TeskMenuBar.h"
#include "ui/components/TeskImageLoader.h"
#include "utils/LocaleLang.h"

using testsupport::waitFor;

namespace {

class SeriesGallery : public ScreensFixture
{
protected:
    // Lets the logos and thumbnails arrive from the gateway before the picture is taken.
    void shot(QQuickItem *screen, const QString &name)
    {
        settle();
        waitFor(
            [&] {
                const QList<TeskImageLoader *> images = itemsOf<TeskImageLoader>(screen);
                return std::none_of(images.begin(), images.end(),
                                    [](TeskImageLoader *i) { return i->status() == TeskImageLoader::Status::Loading; });
            },
            10000);
        saveShot(name);
    }
    void searchAndShoot(ScreenSeries *screen, const QString &text, const QString &name)
    {
        screen->getMenuBar()->showSearch();
        shot(screen, name + "-prompt");
        screen->getMenuBar()->onSearchTextChange(text);
        screen->getMenuBar()->onSearchAccepted();
        ASSERT_TRUE(waitFor([&] { return !screen->renderedResults().isEmpty() && !app->loadingShown() && catalogueIdle(); }, 20000));
        shot(screen, name);
        screen->getMenuBar()->hideSearch();
    }
};

} // namespace

TEST_F(SeriesGallery, EnglishAndJapanese)
{
    shot(english, "series-english");
    TeskSeries *first = Mirabind::database->getSeries(TeskDB::LANGUAGE_ENGLISH).first();
    detail->setSeries(first);
    navigator->pushScreen(TeskScreen::SCREEN_SERIES_DETAIL);
    shot(detail, "series-detail-english");
    navigator->popScreen();
    searchAndShoot(english, "Lamplighter", "search-english");

    AppStateGuard state;
    state.setLanguage(LocaleLang::Japanese);
    navigator->replaceScreen(TeskScreen::SCREEN_SERIES_JAPANESE);
    shot(japanese, "series-japanese");
    detail->setSeries(Mirabind::database->getSeries(TeskDB::LANGUAGE_JAPANESE).first());
    navigator->pushScreen(TeskScreen::SCREEN_SERIES_DETAIL);
    shot(detail, "series-detail-japanese");
    navigator->popScreen();
    searchAndShoot(japanese, QStringLiteral("カ"), "search-japanese");
}
