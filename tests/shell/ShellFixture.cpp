/*
 * Starts the application for the shell tests and lets them look at it from outside: which screens
 * show, what lies on top of the pop-up layer, what was logged and which header a call carried to
 * the gateway. SetUp installs a process-wide message handler that finds the running fixture
 * through a file-level pointer, so one fixture at a time can collect. finishFirstLoad and
 * closeLoginDialog settle before they return, so a test can check the outcome on its next line.
 */
#include "ShellFixture.h"

#include "screens/ScreenCollection.h"

#include "modals/ModalLogin.h"
#include "modals/TeskAlert.h"
#include "modals/TeskModalContainer.h"
#include "network/AMFLoader.h"
#include "network/amf/AmfReader.h"
#include "objects/TeskDB.h"
#include "objects/TeskUser.h"

#include <QLoggingCategory>

namespace {
QStringList *g_notes = nullptr;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A message with no category goes on to the previous handler; a matching one is kept here and
    // not printed.
    if (g_notes && context.category && QByteArray(context.category) == "mirabind.shell") {
        *g_notes << message;
        return;
    }
    if (g_previous)
        g_previous(type, context, message);
}
} // namespace

void ShellFixture::SetUp()
{
    // The list and the handler are in place before the base SetUp runs, so what the shell logs
    // during it is collected too.
    g_notes = &notes;
    g_previous = qInstallMessageHandler(collect);
    UiFixture::SetUp();
    ASSERT_TRUE(nav());
    nav()->setTransitionDuration(0);
    app->setExitHandler([this] { ++exits; });
    // The collection screen's first-visit prompt and full load are its own tests' business.
    app->setApplicationData(ScreenCollection::SHOWN_COLLECTION_LOGIN, true);
    Mirabind::database->hasDoneFullLoad = true;
}

void ShellFixture::TearDown()
{
    // The base class goes down while the handler still has its list, so messages from that stage
    // are still collected.
    UiFixture::TearDown();
    qInstallMessageHandler(g_previous);
    g_notes = nullptr;
}

void ShellFixture::finishFirstLoad()
{
    Mirabind::database->dispatchEvent(TeskDB::SERIES_LOADED);
    settle();
}

QStringList ShellFixture::visibleScreens() const
{
    QStringList ids;
    // The ids come out in this list's order, not in stack order.
    for (const QString &id : {TeskScreen::SCREEN_SPLASH, TeskScreen::SCREEN_SERIES_ENGLISH, TeskScreen::SCREEN_SERIES_JAPANESE,
                              TeskScreen::SCREEN_SERIES_DETAIL, TeskScreen::SCREEN_SET_DETAIL, TeskScreen::SCREEN_CARD_DETAIL,
                              TeskScreen::SCREEN_QR_SCANNER, TeskScreen::SCREEN_COLLECTION, TeskScreen::SCREEN_ACCOUNT,
                              TeskScreen::SCREEN_SETTINGS, TeskScreen::SCREEN_ABOUT}) {
        // A screen not made yet is not shown, and looking must not make it.
        OrvendiScreen *screen = nav()->isScreenMade(id) ? nav()->getScreen(id) : nullptr;
        if (screen && screen->isVisible())
            ids << id;
    }
    return ids;
}

TeskAlert *ShellFixture::topAlert() const
{
    return qobject_cast<TeskAlert *>(app->popUpLayer()->topChild());
}

int ShellFixture::popUpCount() const
{
    return app->popUpLayer()->count();
}

QVariantMap ShellFixture::appHeaderOnWire()
{
    // Other calls sent just before may reach the gateway after this one
    // (the app's own series fetch among them): pick this call out by its request id.
    const qsizetype before = gateway.requests.size();
    const AMFLoaderRequestPtr request = Mirabind::amfLoader->callMethod(QStringLiteral("Mirabind.fetchSeries"));
    if (!request)
        return {};
    QVariantMap header;
    const bool found = testsupport::waitFor([&] {
        // Each poll starts again at the same index, as more requests may have come in: with 3
        // there before the call, the search begins at index 3.
        for (qsizetype i = before; i < gateway.requests.size(); ++i) {
            const auto packet = AmfReader::readPacket(gateway.requests.at(i).body);
            if (!packet.ok())
                continue;
            QString id;
            QVariantMap app;
            for (const AmfHeader &h : packet.value.headers) {
                if (h.name == QLatin1String("request"))
                    id = h.value.value(u"id").toString();
                if (h.name == QLatin1String("app"))
                    app = h.value.toVariant().toMap();
            }
            // The two headers may come in either order, so the ids are compared only after all
            // headers are read.
            if (id != request->requestID())
                continue;
            header = app;
            return true;
        }
        return false;
    });
    return found ? header : QVariantMap();
}

bool ShellFixture::noted(const QString &text) const
{
    for (const QString &note : notes) {
        if (note.contains(text))
            return true;
    }
    return false;
}

void ShellFixture::signIn(double userid, const QString &name, const QString &session)
{
    Mirabind::user->setUserData({{QStringLiteral("userid"), userid}, {QStringLiteral("username"), name}}, session);
}

bool ShellFixture::closeLoginDialog()
{
    // Only the top child is looked at, so a sign-in dialog under another pop-up counts as absent.
    auto *login = qobject_cast<ModalLogin *>(app->popUpLayer()->topChild());
    if (!login)
        return false;
    login->closeModal(false, true);
    settle();
    return true;
}
