// Renders the settings screen in all six languages, the about screen with its debug group and
// the what's-new dialog's first and last pages into <build>/gallery/*.png for looking at.
#include "AppStateGuard.h"
#include "ScreensFixture.h"

#include "modals/ModalWhatsNew.h"
#include "modals/TeskModalContainer.h"
#include "screens/ScreenAbout.h"
#include "screens/ScreenSettings.h"
#include "screens/TeskScrollPane.h"
#include "ui/MainMenu.h"
#include "utils/LocaleLang.h"

#include <QDeadlineTimer>

#include <optional>

using testsupport::waitFor;

namespace {

class SettingsGallery : public ScreensFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ScreensFixture::SetUp());
        state.emplace();
    }
    void TearDown() override
    {
        state.reset();
        ScreensFixture::TearDown();
    }
    // Made once the app runs, so that it holds the app's language table.
    std::optional<AppStateGuard> state;
    void openFromDrawer(const QString &id)
    {
        app->showMenu();
        settle();
        if (id == TeskScreen::SCREEN_SETTINGS)
            app->mainMenu()->onTapSettings();
        else
            app->mainMenu()->onTapAbout();
        ASSERT_TRUE(waitFor([&] { return navigator->activeScreenID() == id && !app->mainMenu()->isVisible(); }));
        settle();
    }
};

TEST_F(SettingsGallery, SettingsInEveryLanguageAboutAndWhatsNew)
{
    ASSERT_NO_FATAL_FAILURE(openFromDrawer(TeskScreen::SCREEN_SETTINGS));
    auto *settings = qobject_cast<ScreenSettings *>(navigator->getScreen(TeskScreen::SCREEN_SETTINGS));
    for (const QString &code : {QString("en"), QString("ja"), QString("de"), QString("es"), QString("pt"), QString("fr")}) {
        settings->onSelectLanguage(code);
        // The size line's label follows at the next showing.
        navigator->replaceScreen(TeskScreen::SCREEN_SERIES_ENGLISH);
        ASSERT_NO_FATAL_FAILURE(openFromDrawer(TeskScreen::SCREEN_SETTINGS));
        saveShot("settings-" + code);
    }
    settings->onSelectLanguage("en");
    navigator->replaceScreen(TeskScreen::SCREEN_SERIES_ENGLISH);
    ASSERT_NO_FATAL_FAILURE(openFromDrawer(TeskScreen::SCREEN_SETTINGS));
    qobject_cast<TeskScrollPane *>(settings->getScrollPane())->scrollTo(10000);
    settle();
    saveShot("settings-en-bottom");

    ASSERT_NO_FATAL_FAILURE(openFromDrawer(TeskScreen::SCREEN_ABOUT));
    saveShot("about");
    auto *about = qobject_cast<ScreenAbout *>(navigator->getScreen(TeskScreen::SCREEN_ABOUT));
    for (int i = 0; i < 3; ++i)
        about->onTapCopyright();
    saveShot("about-debug");

    auto *whatsNew = ModalWhatsNew::create();
    app->showModal(whatsNew);
    ASSERT_TRUE(waitFor([&] { return whatsNew->isLoaded(); }, 10000));
    saveShot("whatsnew-first");
    // Pages count from 0, so the first picture was page 0 and two taps lead to page 2. Waiting for
    // each page number keeps the second tap from coming before the first has taken effect.
    for (int page : {1, 2}) {
        whatsNew->onTapButton();
        ASSERT_TRUE(waitFor([&] { settle(); return whatsNew->currentPage() == page; }));
    }
    // The pager's half-second scroll to the page.
    const QDeadlineTimer scrolled(700);
    // The condition is the timer itself: the wait ends after about 700 ms, well inside its 2000 ms
    // limit, so the result needs no check.
    waitFor([&] { return scrolled.hasExpired(); }, 2000);
    saveShot("whatsnew-last");
}

} // namespace
