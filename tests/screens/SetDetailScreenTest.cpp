// The set detail screen with its filters, selection and dialogs against the development
// gateway's demo catalogue, through real taps and keys on the offscreen window.
#include "ScreensFixture.h"

#include "modals/ModalCollectionSettings.h"
#include "modals/ModalResetCollection.h"
#include "modals/ModalSetValuation.h"
#include "modals/TeskModalContainer.h"
#include "objects/TeskCard.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "screens/ScreenSeriesDetail.h"
#include "screens/ScreenSetDetail.h"
#include "ui/TeskAlert.h"
#include "ui/components/TeskImageLoader.h"
#include "ui/renderers/CardListTextRenderer.h"
#include "ui/renderers/CardListThumbRenderer.h"
#include "ui/renderers/SetListRenderer.h"

using testsupport::waitFor;

namespace {

class SetDetailScreen : public ScreensFixture
{
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        screen = qobject_cast<ScreenSetDetail *>(navigator->getScreen(TeskScreen::SCREEN_SET_DETAIL));
        ASSERT_TRUE(screen);
    }
    template <typename T>
    QList<T *> onScreen()
    {
        QList<T *> rows;
        for (T *row : itemsOf<T>(screen)) {
            const QRectF rect = row->mapRectToScene(row->boundingRect());
            if (rect.bottom() > 0 && rect.top() < window->height())
                rows << row;
        }
        return rows;
    }
    // Opens the first series, then its set at `index`, by taps; waits for the cards.
    void openSet(int index = 0)
    {
        QList<SeriesListRendererProbe> dummy;
        Q_UNUSED(dummy);
        TeskSeries *series = Mirabind::database->getSeries(TeskDB::LANGUAGE_ENGLISH).first();
        app->showSeries(series);
        settle();
        const QList<SetListRenderer *> tiles = itemsOf<SetListRenderer>(detail);
        ASSERT_GT(tiles.size(), index);
        tap(tiles[index]);
        ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_SET_DETAIL);
        ASSERT_TRUE(waitFor([&] { return !screen->loading() && screen->cardsModel()->count() > 0; }, 20000));
        settle();
    }
    void shot(const QString &name)
    {
        settle();
        waitFor(
            [&] {
                const QList<TeskImageLoader *> images = itemsOf<TeskImageLoader>(app);
                return std::none_of(images.begin(), images.end(),
                                    [](TeskImageLoader *i) { return i->status() == TeskImageLoader::Status::Loading; });
            },
            10000);
        saveShot(name);
    }
    struct SeriesListRendererProbe {};

    ScreenSetDetail *screen = nullptr;
};

} // namespace

TEST_F(SetDetailScreen, Look)
{
    ASSERT_NO_FATAL_FAILURE(openSet());
    shot("set-detail-grid");
}
