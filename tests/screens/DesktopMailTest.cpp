// The desktop's mails on a machine where no program opens a draft: every sender still counts the
// written draft as the composed mail and tells the user where it lies.
#include "ScreensFixture.h"

#include "core/AppConfig.h"
#include "core/TapSprite.h"
#include "modals/TeskModalContainer.h"
#include "objects/QRStore.h"
#include "platform/DesktopMailComposer.h"
#include "platform/PlatformServices.h"
#include "screens/ScreenAbout.h"
#include "screens/ScreenQRCodes.h"
#include "modals/TeskAlert.h"
#include "ui/TeskMenuBar.h"
#include "ui/renderers/QRListRenderer.h"
#include "utils/LocaleLang.h"
#include "utils/Utils.h"

#include <QDir>
#include <QFile>

#include <functional>

using testsupport::waitFor;

namespace {

// Drives the code list's, the contact and the trace log mail through the app's screens while each
// request to open something is refused, then checks the one alert that remains. SetUp installs a
// composer and a url opener whose lambdas note what they are given and return false. The mail
// methods tap their way to a send, and the test reads the two lists that the lambdas filled. Those
// lists live as long as the fixture, so they have to be cleared before each sender.
class DesktopMail : public ScreensFixture
{
protected:
    void SetUp() override
    {
        // A failed ASSERT returns only from the function it stands in. The wrapper makes this
        // SetUp return as well, so nothing below runs on a half-built app.
        ASSERT_NO_FATAL_FAILURE(ScreensFixture::SetUp());
        auto composer = std::make_unique<DesktopMailComposer>(AppConfig::instance().storageDir(), [this](const QUrl &url) {
            openAttempts << url.toLocalFile();
            return false;
        });
        desktop = composer.get();
        PlatformServices::install(std::move(composer));
        Utils::setUrlOpener([this](const QUrl &url) {
            opened << url.toString();
            return false;
        });
        const QString documents = AppConfig::instance().documentsDir();
        // QFile::open creates the file but no directories, so the folder has to exist first.
        QDir().mkpath(documents + "/Logs");
        QFile log(documents + "/Logs/tracelog.txt");
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("a line\n");
    }
    void TearDown() override
    {
        // The opener captured this fixture. An empty function replaces it before the fixture is
        // destroyed, so no later call reaches a dead object.
        Utils::setUrlOpener({});
        ScreensFixture::TearDown();
    }

    // The screen's own items of a type, outside its header, in scene order.
    template <typename T>
    QList<T *> below(OrvendiScreen *screen, TeskMenuBar *bar) const
    {
        QList<T *> found;
        // Callers pick their sprite by its index, so the bar's own items must not be counted; the
        // order of itemsOf is kept.
        for (T *item : itemsOf<T>(screen)) {
            if (!bar->isAncestorOf(item))
                found << item;
        }
        return found;
    }
    void mailCodes()
    {
        Mirabind::qrStore->addCode("MAIL-0001");
        navigator->replaceScreen(TeskScreen::SCREEN_QR_SCANNER);
        settle();
        auto *codes = qobject_cast<ScreenQRCodes *>(navigator->getScreen(TeskScreen::SCREEN_QR_SCANNER));
        const QList<QRListRenderer *> rows = itemsOf<QRListRenderer>(codes);
        // Also guards rows.first(), which must not be called on an empty list.
        ASSERT_EQ(rows.size(), 1);
        tap(rows.first());
        const QList<TapSprite *> actions = below<TapSprite>(codes, codes->getMenuBar());
        ASSERT_EQ(actions.size(), 5); // select, delete, copy, e-mail, sell
        tap(actions.at(3));
    }
    ScreenAbout *showAbout()
    {
        navigator->replaceScreen(TeskScreen::SCREEN_ABOUT);
        settle();
        return qobject_cast<ScreenAbout *>(navigator->getScreen(TeskScreen::SCREEN_ABOUT));
    }
    void mailContact()
    {
        ScreenAbout *about = showAbout();
        const QList<TapSprite *> sprites = below<TapSprite>(about, about->getMenuBar());
        ASSERT_GE(sprites.size(), 1);
        tap(sprites.first()); // the e-mail icon
    }
    void mailTraceLog()
    {
        ScreenAbout *about = showAbout();
        // The debug log button is expected only after these three calls, which is why the buttons
        // are collected afterwards.
        for (int i = 0; i < 3; ++i)
            about->onTapCopyright();
        settle();
        QList<QQuickItem *> buttons;
        // Matched by class name, because Qt declares QQuickButton in a private header; inherits()
        // also accepts types derived from it.
        for (QQuickItem *item : itemsOf<QQuickItem>(about)) {
            if (item->inherits("QQuickButton"))
                buttons << item;
        }
        ASSERT_EQ(buttons.size(), 3); // privacy, terms, "Send Debug Log"
        tap(buttons.at(2));
    }

    DesktopMailComposer *desktop = nullptr;
    // Local paths of the drafts the composer tried to open, one for each attempt.
    QStringList openAttempts;
    // Addresses that went through Utils' opener instead of the composer.
    QStringList opened;
};

} // namespace

TEST_F(DesktopMail, EverySenderTellsWhereTheDraftIsWhenNothingOpensIt)
{
    const struct
    {
        const char *what;
        std::function<void()> send;
        // Looked for as raw bytes anywhere in the draft, so a beginning is enough: the contact
        // subject is matched only up to its bracket.
        QByteArray subject;
    } senders[] = {
        {"the code list's mail", [&] { mailCodes(); }, "Subject: " + ScreenQRCodes::MAIL_SUBJECT.toUtf8()},
        {"the about screen's contact mail", [&] { mailContact(); }, "Subject: Mirabind Contact ["},
        {"the trace log's mail", [&] { mailTraceLog(); }, "Subject: Mirabind Debug Log"},
    };
    for (const auto &sender : senders) {
        SCOPED_TRACE(sender.what);
        openAttempts.clear();
        opened.clear();
        ASSERT_NO_FATAL_FAILURE(sender.send());
        ASSERT_EQ(openAttempts.size(), 1) << "the draft was handed to the desktop";
        const QString draft = openAttempts.first();
        TeskAlert *alert = topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), LocaleLang::localize("misc.mail_draft_title"));
        EXPECT_EQ(alert->message(), LocaleLang::localize("misc.mail_draft_desc") + "\n" + QDir::toNativeSeparators(draft));
        EXPECT_TRUE(opened.isEmpty()) << "no mailto address as if nothing had been composed";
        QFile file(draft);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the named draft is there";
        EXPECT_TRUE(file.readAll().contains(sender.subject));
        // Dismissed before the count, so that anything left is an extra alert; it would also be in
        // the way of the next sender.
        dismissAlerts();
        EXPECT_EQ(app->popUpLayer()->count(), 0) << "one alert, no second one saying no mail client was found";
    }
}
