// The about screen on the real app: its links, the contact mail's fallback, the hidden debug
// group's unlock and place, the debug log sender's alerts, and its texts across languages.
#include "AppStateGuard.h"
#include "ScreensFixture.h"

#include "core/AppConfig.h"
#include "core/BaseApplication.h"
#include "core/TapSprite.h"
#include "modals/TeskAlert.h"
#include "platform/FakeMailComposer.h"
#include "platform/PlatformServices.h"
#include "resources/TeskFont.h"
#include "screens/ScreenAbout.h"
#include "ui/MainMenu.h"
#include "ui/TeskMenuBar.h"
#include "utils/LocaleLang.h"
#include "utils/Utils.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <optional>

using testsupport::waitFor;

namespace {

// Opens the about screen through the main menu before each test and collects the addresses it asks
// to open. The tests find icons and buttons by their position in the lists that sprites() and
// buttons() build, so a new tap area or button on the screen shifts those indexes.
class About : public ScreensFixture
{
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the code below would run on with no app behind it.
        if (HasFatalFailure())
            return;
        about = qobject_cast<ScreenAbout *>(navigator->getScreen(TeskScreen::SCREEN_ABOUT));
        ASSERT_TRUE(about);
        // The lambda holds this fixture. TearDown replaces it with an empty opener, so that no
        // later call reaches a fixture that is gone.
        Utils::setUrlOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        state.emplace();
        ASSERT_NO_FATAL_FAILURE(open());
    }
    void TearDown() override
    {
        Utils::setUrlOpener({});
        // Released while the app still runs, before the base class takes it down.
        state.reset();
        ScreensFixture::TearDown();
    }
    // Made once the app runs, so that it holds the app's language table.
    std::optional<AppStateGuard> state;
    void open()
    {
        app->showMenu();
        settle();
        app->mainMenu()->onTapAbout();
        // All three conditions count: the menu has to be gone as well, or a tap meant for the
        // screen could land on it.
        ASSERT_TRUE(waitFor([&] { return navigator->activeScreenID() == TeskScreen::SCREEN_ABOUT && about->isVisible() && !app->mainMenu()->isVisible(); }));
        settle();
    }
    // The screen's tap areas below the header: the four contact icons, then the bottom line.
    QList<TapSprite *> sprites() const
    {
        QList<TapSprite *> out;
        for (TapSprite *sprite : itemsOf<TapSprite>(about)) {
            // The menu bar is a child of the screen, so its own tap areas turn up in the search
            // and have to be left out.
            if (!about->getMenuBar()->isAncestorOf(sprite))
                out << sprite;
        }
        return out;
    }
    // value() gives null for a missing index where at() would stop the program.
    TapSprite *copyrightLine() const { return sprites().value(4); }
    // Matches by class name. In order: privacy policy, terms of use and, once the debug group
    // shows, the button that sends the log.
    QList<QQuickItem *> buttons() const
    {
        QList<QQuickItem *> out;
        for (QQuickItem *item : itemsOf<QQuickItem>(about)) {
            if (item->inherits("QQuickButton"))
                out << item;
        }
        return out;
    }
    // Scene coordinates, so that items with different parents can be compared.
    qreal sceneY(QQuickItem *item) const { return item->mapToScene({0, 0}).y(); }
    void pauseLongerThanTheUnlockWindow()
    {
        // The unlock counts taps within 500 ms of each other: this gap is the behaviour under test.
        const QDeadlineTimer gap(650);
        // 650 ms is 150 more than the window. The 2000 ms limit lies well beyond it, so the timer
        // ends this wait and not the limit.
        waitFor([&] { return gap.hasExpired(); }, 2000);
    }

    ScreenAbout *about = nullptr;
    QStringList opened;
};

TEST_F(About, LinksAndTheContactMailOpenTheirAddresses)
{
    // Two buttons means that the debug group is still hidden.
    ASSERT_EQ(buttons().size(), 2);
    ASSERT_GE(sprites().size(), 5);
    const struct
    {
        const char *what;
        // A function and not a pointer, so the item is looked up at the moment of the tap.
        std::function<QQuickItem *()> target;
        QString address;
    } rows[] = {
        {"privacy policy", [&] { return buttons().at(0); }, AppConfig::instance().value("privacy_url").toString()},
        {"terms of use", [&] { return buttons().at(1); }, AppConfig::instance().value("terms_url").toString()},
        {"Facebook", [&] { return sprites().at(1); }, AppConfig::instance().value("facebook_url").toString()},
        {"Twitter", [&] { return sprites().at(2); }, AppConfig::instance().value("twitter_url").toString()},
        {"Messenger", [&] { return sprites().at(3); }, AppConfig::instance().value("messenger_url").toString()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        opened.clear();
        tap(row.target());
        // Compared as a whole list: a second opening of the same address fails as well as a wrong
        // one.
        EXPECT_EQ(opened, QStringList{row.address});
    }
    EXPECT_EQ(about->getMenuBar()->title(), LocaleLang::localize("peekmenu.about").toUpper());
}

TEST_F(About, TheContactMailGoesToTheComposerElseToAMailtoAddress)
{
    // An unchecked cast: it relies on the fixture having put the fake composer in place.
    auto *mail = static_cast<FakeMailComposer *>(&PlatformServices::mailComposer());
    const QString address = AppConfig::instance().value("contact_email").toString();
    tap(sprites().at(0));
    ASSERT_EQ(mail->composed.size(), 1);
    EXPECT_EQ(mail->composed.first().to, address);
    EXPECT_EQ(mail->composed.first().subject, "Mirabind Contact [" + BaseApplication::APPVERSION + "]");
    EXPECT_EQ(mail->composed.first().body,
              "\n\n\n\nPlatform: " + BaseApplication::platformName + "\nVersion: " + BaseApplication::APPVERSION);
    EXPECT_TRUE(opened.isEmpty());

    mail->canSend = false;
    tap(sprites().at(0));
    // Still the one mail from before: with canSend false the composer is not asked, and the
    // address goes to the URL opener instead.
    EXPECT_EQ(mail->composed.size(), 1);
    EXPECT_EQ(opened, QStringList{"mailto:" + address});
}

TEST_F(About, ThreeQuickTapsShowTheDebugGroupBeforeTheIconsThenAfterThem)
{
    // Two taps, a pause, one more: the count starts again.
    tap(copyrightLine());
    tap(copyrightLine());
    pauseLongerThanTheUnlockWindow();
    tap(copyrightLine());
    EXPECT_EQ(about->debugSlot(), ScreenAbout::DebugSlot::Hidden);
    EXPECT_EQ(buttons().size(), 2);

    // The single tap above may already have begun a new count. This pause ends it, so the three
    // taps that follow are the whole series.
    pauseLongerThanTheUnlockWindow();
    tap(copyrightLine());
    tap(copyrightLine());
    tap(copyrightLine());
    ASSERT_EQ(about->debugSlot(), ScreenAbout::DebugSlot::BeforeIcons);
    ASSERT_EQ(buttons().size(), 3);
    // The group's button stands third in the list both before and after the move; its scene
    // position tells the two slots apart.
    QQuickItem *send = buttons().at(2);
    EXPECT_LT(sceneY(send), sceneY(sprites().at(0)));

    // Any later tap moves it between the icons and the bottom line.
    tap(copyrightLine());
    EXPECT_EQ(about->debugSlot(), ScreenAbout::DebugSlot::AfterIcons);
    send = buttons().at(2);
    EXPECT_GT(sceneY(send), sceneY(sprites().at(0)));
    EXPECT_LT(sceneY(send), sceneY(copyrightLine()));

    // It stays for the run.
    navigator->replaceScreen(TeskScreen::SCREEN_SERIES_ENGLISH);
    settle();
    ASSERT_NO_FATAL_FAILURE(open());
    // Leaving for another screen and coming back neither hides the group nor moves it.
    EXPECT_EQ(about->debugSlot(), ScreenAbout::DebugSlot::AfterIcons);
    EXPECT_EQ(buttons().size(), 3);
}

TEST_F(About, TheDebugLogSenderSaysWhatItCouldNotDo)
{
    // Calls the handler directly instead of tapping, so the three calls fall well within the
    // unlock window.
    for (int i = 0; i < 3; ++i)
        about->onTapCopyright();
    settle();
    ASSERT_EQ(buttons().size(), 3);
    static_cast<FakeMailComposer *>(&PlatformServices::mailComposer())->canSend = false;
    const QString documents = AppConfig::instance().documentsDir();
    // Both places are cleared first, because the first row needs them empty. The rows build on
    // each other: the file that the second writes is still there when the third adds one in Logs.
    QFile::remove(documents + "/Logs/tracelog.txt");
    QFile::remove(documents + "/tracelog.txt");

    const struct
    {
        const char *what;
        QString logFile;
        QString title;
        QString message;
    } rows[] = {
        {"no log in either place", {}, "File Doesn't Exist",
         "Checked: " + QDir::toNativeSeparators(QDir(documents).filePath("tracelog.txt"))},
        {"a log in the documents folder, no mail client", documents + "/tracelog.txt", "Can't email file",
         "Mail client not found"},
        {"a log in Logs, no mail client", documents + "/Logs/tracelog.txt", "Can't email file", "Mail client not found"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.logFile.isEmpty()) {
            // The Logs folder may not exist yet, and opening a file for writing does not create
            // its folder.
            QDir().mkpath(QFileInfo(row.logFile).absolutePath());
            QFile file(row.logFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The file object goes out of scope right after this, which closes it and puts the
            // line on disk before the tap.
            file.write("a line\n");
        }
        tap(buttons().at(2));
        TeskAlert *alert = topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), row.title);
        EXPECT_EQ(alert->message(), row.message);
        // Otherwise the next row's topAlert() could find this row's alert.
        dismissAlerts();
    }
}

TEST_F(About, TextsFollowTheLanguageWhileTheFixedOnesStayAndTheVersionShowsOnce)
{
    for (int i = 0; i < 3; ++i)
        about->onTapCopyright();
    // Hides the fixture's member of the same name. The language is set through this local guard,
    // which is gone again before TearDown releases the fixture's.
    AppStateGuard state;
    for (const QString &code : {QString("de"), QString("ja"), QString("fr"), QString("en")}) {
        SCOPED_TRACE(code.toStdString());
        state.setLanguage(code);
        settle();
        EXPECT_EQ(about->aboutTitle()->text(), LocaleLang::localize("about.about_title", "about.about_title"));
        EXPECT_EQ(about->aboutMain()->text(), LocaleLang::localize("about.about_main"));
        EXPECT_EQ(about->contactTitle()->text(), LocaleLang::localize("about.contact_title", "about.contact_title"));
        EXPECT_EQ(about->copyright()->text(), LocaleLang::localize("about.copyright"));
        EXPECT_EQ(about->privacyTitle()->text(), "PRIVACY & TERMS");
        EXPECT_EQ(about->debugTitle()->text(), "DEBUG");
        // An exact match after each of four changes: a version added to the old text instead of a
        // fresh one would show up as a second copy.
        EXPECT_EQ(about->versionLine()->text(), LocaleLang::localize("about.version") + " " + BaseApplication::APPVERSION);
        // The expected face is asked for anew each time, since it changes with the language:
        // Japanese uses another family than the other three.
        EXPECT_EQ(about->aboutTitle()->face(), TeskFont::PrimaryFont());
        EXPECT_EQ(about->aboutMain()->face(), TeskFont::PrimaryFontLight());
        EXPECT_EQ(about->getMenuBar()->title(), LocaleLang::localize("peekmenu.about").toUpper());
    }
}

} // namespace

TEST_F(About, TheDebugLogSenderMailsTheTraceLogFromLogsFirst)
{
    for (int i = 0; i < 3; ++i)
        about->onTapCopyright();
    settle();
    ASSERT_EQ(buttons().size(), 3);
    auto *mail = static_cast<FakeMailComposer *>(&PlatformServices::mailComposer());
    const QString documents = AppConfig::instance().documentsDir();
    // The last two bytes are not valid UTF-8 together, and the text before them holds a three-byte
    // character. A log that passed through a string on its way would not come back equal.
    const QByteArray logged("first line\nsecond line \xE3\x82\xAB\n\x01\xFF");
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // False when the file does not open and also when fewer bytes were written than given.
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(write(documents + "/Logs/tracelog.txt", logged));
    // The one in the documents folder itself is only looked at when Logs holds none.
    ASSERT_TRUE(write(documents + "/tracelog.txt", "older"));

    tap(buttons().at(2));
    EXPECT_FALSE(topAlert());
    ASSERT_EQ(mail->composed.size(), 1);
    const MailMessage &sent = mail->composed.first();
    EXPECT_EQ(sent.to, AppConfig::instance().value("contact_email").toString());
    EXPECT_EQ(sent.subject, "Mirabind Debug Log");
    // The same function that is open to the tests builds the expected body, so only its use is
    // checked here, not its wording.
    EXPECT_EQ(sent.body, ScreenAbout::mailBody(BaseApplication::platformName, BaseApplication::APPVERSION));
    EXPECT_TRUE(sent.cc.isEmpty());
    EXPECT_TRUE(sent.bcc.isEmpty());
    ASSERT_EQ(sent.attachments.size(), 1);
    EXPECT_EQ(sent.attachments.first().name, "mirabind.log.txt");
    EXPECT_EQ(sent.attachments.first().mimeType, "text/plain");
    EXPECT_EQ(sent.attachments.first().data, logged);

    // A composer that cannot take the mail leaves the user told so.
    mail->composeResult = false;
    // Here the composer is asked and reports failure, unlike the case where it cannot send at all.
    // The user gets the same alert for both.
    tap(buttons().at(2));
    TeskAlert *alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Can't email file");
    EXPECT_EQ(alert->message(), "Mail client not found");
    dismissAlerts();
    // Both files are removed again, so that no log of this test stays behind in the documents
    // folder.
    QFile::remove(documents + "/Logs/tracelog.txt");
    QFile::remove(documents + "/tracelog.txt");
}
