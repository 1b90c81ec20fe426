/*
 * Exercises the controls through taps, keys, the clipboard and accessibility actions, and the
 * image loader through a loopback HTTP server. In the picture tests an address goes to a loader,
 * its bytes are decoded on a worker pool, the picture is shared through a texture cache and a
 * background worker may write it to disk. These steps end at different times, so the tests wait
 * for a status, a download count or an idle writer before they look; that a file is absent proves
 * nothing while a write is still pending. ImageLoading adds the server and network to the common
 * fixture, and ImageDecoding builds on it with its own replies and a way to hold the decoders.
 */
#include "UiFixture.h"

#include "LoopbackHttpServer.h"

#include "core/TextureCache.h"
#include "objects/TeskDB.h"
#include "objects/TeskSet.h"
#include "platform/NativeDefaults.h"
#include "platform/PlatformServices.h"
#include "ui/base/AppContext.h"
#include "ui/components/PictureCaches.h"
#include "ui/components/TeskImageLoader.h"
#include "ui/components/TeskTextRestrict.h"
#include "workers/TeskWorker.h"

#include <QAccessible>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QSet>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <utility>

namespace {

class Controls : public UiFixture
{
};

TEST_F(Controls, CheckTellsATapFromCodeAndARecycledRowNeverWritesToItsNewCard)
{
    // The box is bound to the card and only its user signal writes back to the card. The log keeps
    // the order of the signals, and exchanging the card property stands for a list reusing the
    // row.
    QQuickItem *row = makeFromQml(R"(
        import QtQuick
        import Mirabind
        Item {
            id: row
            width: 200; height: 100
            property var card: cardA
            property QtObject cardA: QtObject { property bool in_collection: false }
            property QtObject cardB: QtObject { property bool in_collection: true }
            property var log: []
            property alias check: check
            TeskCheck {
                id: check
                size: 60
                checked: row.card.in_collection
                onCheckedChanged: row.log = row.log.concat(["change"])
                onUserChanged: { row.log = row.log.concat(["user_changed"]); row.card.in_collection = checked }
            }
        })");
    ASSERT_TRUE(row);
    // A visual parent puts the row in the window but does not own it, so the test deletes the row
    // at its end.
    row->setParentItem(app);
    auto *check = row->property("check").value<QQuickItem *>();
    auto log = [&] { return row->property("log").toStringList(); };

    tap(check);
    EXPECT_EQ(log(), (QStringList{"change", "user_changed"}));
    EXPECT_TRUE(row->property("cardA").value<QObject *>()->property("in_collection").toBool());

    row->setProperty("log", QStringList{});
    // Toggling from code must not raise the user signal, so card A is not written. The second
    // toggle leaves the box checked again, in step with card A for the part that follows.
    QMetaObject::invokeMethod(check, "toggle");
    EXPECT_EQ(log(), QStringList{"change"});
    QMetaObject::invokeMethod(check, "toggle");

    // The row is reused for card B (owned) and then A again: only change notices, no writes.
    row->setProperty("log", QStringList{});
    QObject *cardB = row->property("cardB").value<QObject *>();
    // The box is checked at this point, so card B is made unowned first. The swap then turns the
    // box off and the later write turns it on: two changes, which also show that the binding
    // outlived the tap and the toggles.
    cardB->setProperty("in_collection", false);
    row->setProperty("card", QVariant::fromValue(cardB));
    cardB->setProperty("in_collection", true);
    EXPECT_EQ(log(), (QStringList{"change", "change"}));
    EXPECT_TRUE(row->property("cardA").value<QObject *>()->property("in_collection").toBool());

    check->setEnabled(false);
    row->setProperty("log", QStringList{});
    touchTap(check);
    EXPECT_TRUE(log().isEmpty());
    delete row;
}

TEST_F(Controls, CheckTogglesBySpaceAndByItsAccessibleActionButNotByAPressDraggedOff)
{
    QQuickItem *row = makeFromQml(R"(
        import QtQuick
        import Mirabind
        Item {
            id: row
            width: 200; height: 100
            property var log: []
            property alias check: check
            TeskCheck {
                id: check
                size: 60
                onUserChanged: row.log = row.log.concat([checked ? "on" : "off"])
            }
        })");
    ASSERT_TRUE(row);
    row->setParentItem(app);
    auto *check = row->property("check").value<QQuickItem *>();
    auto log = [&] { return row->property("log").toStringList(); };
    settle();

    // The check is 60 wide in a row of 200: x = 30 is its middle, and x = 150 is off the check but
    // still on the row.
    const QPoint inside = check->mapToScene(QPointF(30, 30)).toPoint();
    const QPoint outside = check->mapToScene(QPointF(150, 30)).toPoint();
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, inside);
    QTest::mouseMove(window.get(), outside);
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, outside);
    EXPECT_TRUE(log().isEmpty());
    EXPECT_FALSE(check->property("checked").toBool());
    EXPECT_TRUE(check->hasActiveFocus()); // a press takes the focus, as a button's does

    // Relies on the focus that the dragged press left on the check.
    key(Qt::Key_Space);
    EXPECT_EQ(log(), QStringList{"on"});
    key(Qt::Key_Return); // only Space, as a button
    EXPECT_EQ(log(), QStringList{"on"});

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(check);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_TRUE(accessible->state().checkable);
    EXPECT_TRUE(accessible->state().checked);
    ASSERT_TRUE(accessible->actionInterface());
    // Assistive technology acts for the user, so this toggle has to raise the user signal, unlike
    // one made from code; the log gains "off".
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(log(), (QStringList{"on", "off"}));
    EXPECT_FALSE(accessible->state().checked);
    delete row;
}

TEST_F(Controls, TextInputRefusesWhatRestrictAndMaxCharsDoNotAllowTypedOrPasted)
{
    QQuickItem *field = make<QQuickItem>("TeskModalTextInput");
    ASSERT_TRUE(field);
    field->setParentItem(app);
    field->setProperty("fieldWidth", 400);
    field->setProperty("fieldHeight", 60);
    field->setProperty("restrict", "a-zA-Z0-9_");
    field->setProperty("maxChars", 12);
    field->setProperty("fieldIcon", "icon-username");
    auto *input = field->property("txtInput").value<QQuickItem *>();
    tap(input);
    input->forceActiveFocus();
    // Without the space and the hyphen this leaves ashketchum_99, which has 13 characters; the
    // limit of 12 cuts the last 9.
    typeText("ash ke-tchum_99");
    EXPECT_EQ(field->property("text").toString(), "ashketchum_9");

    // The field is full, so the paste has to replace the selection to have room. The exclamation
    // mark, the space and the line break are dropped from it.
    QMetaObject::invokeMethod(input, "selectAll");
    QGuiApplication::clipboard()->setText("m!s ty_01\n");
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->property("text").toString(), "msty_01");
    // The bound is 400 - 48 = 352.
    EXPECT_LT(input->width(), 400 - 2 * 0.4 * 60); // narrowed for the icon

    // In order: a range keeps only its digits; an empty restriction allows everything, so only the
    // limit cuts; a leading caret excludes what follows, and a limit of 0 means none; a backslash
    // makes the bracket an ordinary allowed character, so only the y goes.
    const struct { const char *text; const char *restrict; int max; const char *kept; } rows[] = {
        {"12ab34", "0-9", 12, "1234"}, {"abc", "", 2, "ab"}, {"a-b_c", "^_", 0, "a-bc"}, {"x]y", "\\]x", 0, "x]"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(TeskTextRestrict::filter(r.text, r.restrict, r.max), r.kept) << r.text << " " << r.restrict;
    delete field;
}

TEST_F(Controls, SwitchStartsOffAndButtonSizes)
{
    QQuickItem *toggle = make<QQuickItem>("TeskSwitch");
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->property("checked").toBool());
    QQuickItem *button = make<QQuickItem>("TeskModalButton");
    ASSERT_TRUE(button);
    button->setParentItem(app);
    // Adding 0.5 before the floor rounds to the nearest whole pixel: a product of 67.2 would give
    // 67, and 67.6 would give 68.
    EXPECT_EQ(button->height(), std::floor(0.07 * Mirabind::STAGE_HEIGHT_PROPORTIONAL + 0.5));
    EXPECT_FALSE(button->property("rounded").toBool());
    // So low a button would ask for a tiny font; the size must stop at two hundredths of the stage
    // height instead of following it down.
    button->setHeight(10);
    EXPECT_GE(button->property("font").value<QFont>().pixelSize(), std::floor(0.02 * Mirabind::STAGE_HEIGHT_PROPORTIONAL));
    EXPECT_TRUE(button->property("rounded").toBool()); // resized after construction
    delete toggle;
    delete button;
}

TEST(ImageCacheName, ReadableStableAndNeverShared)
{
    // The readable last segment stays, with a tag of the whole address before the extension.
    const struct { const char *address; const char *stem; const char *ending; } rows[] = {
        {"https://img.example/cards/12.png", "12-", ".png"},
        {"https://img.example/cards/12.png?width=150", "12-", ".png"},
        {"https://img.example/a/b/x.jpg", "x-", ".jpg"},
        {"https://img.example/cards/?abc", "?abc-", ""},
    };
    // The tag is whatever stands between stem and ending. The first two rows agree in both, so the
    // query that parts them can only show in the tag.
    for (const auto &r : rows) {
        const QString name = TeskImageLoader::cacheFileName(r.address);
        EXPECT_TRUE(name.startsWith(r.stem) && name.endsWith(r.ending)) << r.address << " -> " << name.toStdString();
        // The name is worked out anew whenever a file is looked up, so the same address has to
        // give the same name each time.
        EXPECT_EQ(name, TeskImageLoader::cacheFileName(r.address)) << r.address;
    }
    // Addresses that differ anywhere never share a file.
    const QStringList addresses{"https://img.example/sets/101/logo.png", "https://img.example/sets/102/logo.png",
                                "https://img.example/cards/12.png", "https://img.example/cards/12.png?width=150",
                                "https://other.example/cards/12.png"};
    // A set drops duplicates, so its size matches the list only if no two addresses share a name.
    QSet<QString> names;
    for (const QString &address : addresses)
        names.insert(TeskImageLoader::cacheFileName(address));
    EXPECT_EQ(names.size(), addresses.size());
    // Names that could leave the folder, or are no names, become hashes.
    for (const char *bad : {"https://img.example/cards/", "https://img.example/..", "https://img.example/.", "https://x/a\\..\\b.png"}) {
        // The four cases are an empty last segment, the two dot names and a segment with
        // backslashes, which separate folders on Windows.
        const QString name = TeskImageLoader::cacheFileName(bad);
        EXPECT_FALSE(name.contains('/') || name.contains('\\') || name.startsWith('.')) << bad;
        EXPECT_TRUE(name.endsWith(".png")) << bad;
    }
}

TEST(ImageSaveMessage, PixelsAreArgbBytesNotPremultiplied)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    // Half transparent, so that premultiplied values would be noticed: 0x22 would come out as
    // 0x11.
    picture.setPixel(0, 0, qRgba(0x11, 0x22, 0x33, 0x80));
    picture.setPixel(1, 0, qRgba(0xFF, 0x00, 0x7F, 0xFF));
    const QVariantMap message = TeskImageLoader::saveImageMessage("/c/x.png", picture);
    EXPECT_EQ(message.value("action").toString(), "saveImage");
    EXPECT_EQ(message.value("width").toInt(), 2);
    EXPECT_EQ(message.value("height").toInt(), 1);
    // Alpha comes first in each pixel: 80 11 22 33, then ff ff 00 7f. fromHex skips the space.
    EXPECT_EQ(message.value("pixels").toByteArray(), QByteArray::fromHex("80112233ff ff007f"));
}

// Loaders with a real network manager against a local server. Its handler answers 404 to paths
// containing "missing" and sends the same 8×6 picture for every other path.
class ImageLoading : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        ASSERT_TRUE(server.listen());
        QImage picture(8, 6, QImage::Format_ARGB32);
        picture.fill(QColor(10, 200, 30));
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        server.setHandler([this](const LoopbackHttpServer::Request &request, const LoopbackHttpServer::Responder &responder) {
            if (request.path.contains("missing"))
                responder.send(404, "text/plain", "no");
            else
                responder.send(200, "image/png", png);
        });
        TeskImageLoader::setNetworkAccessManager(&network);
        // The tests count on the background writer for their files and ask it whether it is idle,
        // so it has to be up before they begin.
        ASSERT_TRUE(testsupport::waitFor([] { return Mirabind::instance->teskWorker->ready(); }));
    }
    void TearDown() override
    {
        // The manager was set for the loader class as a whole, while network is a member of this
        // fixture. The pointer is taken back before the member is destroyed.
        TeskImageLoader::setNetworkAccessManager(nullptr);
        UiFixture::TearDown();
    }
    // The caller owns the result. The tests keep it in a unique_ptr, so it goes at the end of its
    // scope, while app still lives.
    TeskImageLoader *loader(bool cache, const QString &textureCache = "card")
    {
        auto *view = new TeskImageLoader(cache, Mirabind::CARD_CACHE_DIR(), app);
        // As a screen hands its views the application's.
        view->setPictures(pictures());
        // The placeholder test samples this same square of the window.
        view->setSize({100, 100});
        view->setTextureCacheName(textureCache);
        return view;
    }
    QString url(const QString &path) const { return server.url() + path; }
    PictureCaches *pictures() const { return app->context()->pictures(); }
    // Every picture sent to the background writer so far is on disk, and none will come later.
    static bool writerDone()
    {
        return testsupport::waitFor([] { return Mirabind::instance->teskWorker->idle(); });
    }

    LoopbackHttpServer server;
    QNetworkAccessManager network;
    QByteArray png;
};

TEST_F(ImageLoading, DownloadShowsSavesAndACacheHitNeitherDownloadsNorSaves)
{
    pictures()->setCacheEnabled(true);
    const QString address = url("/cards/12.png?width=150");
    std::unique_ptr<TeskImageLoader> first(loader(true));
    first->setSource(address);
    ASSERT_TRUE(testsupport::waitFor([&] { return first->status() == TeskImageLoader::Status::Ready; }));
    EXPECT_EQ(first->picture().size(), QSize(8, 6));
    const QString file = QDir(Mirabind::CARD_CACHE_DIR()).filePath(TeskImageLoader::cacheFileName(address));
    ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(file); }));
    EXPECT_EQ(QImage(file).pixelColor(0, 0), QColor(10, 200, 30));
    // The count follows the views that show the picture: one now, two with the second view, none
    // after both are reset.
    EXPECT_EQ(Mirabind::cardCache->retainCount(address), 1);

    // Removed so that a second save would be noticed as the file coming back.
    QFile::remove(file);
    std::unique_ptr<TeskImageLoader> second(loader(true));
    second->setSource(address);
    EXPECT_EQ(second->status(), TeskImageLoader::Status::Ready); // at once, from the cache
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(Mirabind::cardCache->retainCount(address), 2);
    ASSERT_TRUE(writerDone());
    EXPECT_FALSE(QFile::exists(file));
    first.reset();
    second.reset();
    EXPECT_EQ(Mirabind::cardCache->retainCount(address), 0);
    // A texture no view holds may stay in the cache for reuse, but the number of such textures has
    // a limit.
    EXPECT_LE(Mirabind::cardCache->unretainedCount(), Mirabind::cardCache->maxUnretainedTextures());
}

TEST_F(ImageLoading, NothingIsSavedWithoutCachingOrForLocalFiles)
{
    // Each row leaves a single reason not to save: the application's switch, the view's own flag,
    // or a source that is already a local file.
    const struct { const char *what; bool enabled; bool cacheIfNotLocal; bool localFile; } rows[] = {
        {"cache switched off", false, true, false},
        {"view without caching", true, false, false},
        {"a file path", true, true, true},
    };
    int n = 0;
    for (const auto &row : rows) {
        pictures()->setCacheEnabled(row.enabled);
        // Written in every row but shown only in the last. The braces on the next line close the
        // file, so its bytes are on disk before a view reads it.
        const QString local = storage.file(QString("local%1.png").arg(n));
        { QFile f(local); f.open(QIODevice::WriteOnly); f.write(png); }
        const QString address = row.localFile ? local : url(QString("/cards/n%1.png").arg(n));
        std::unique_ptr<TeskImageLoader> view(loader(row.cacheIfNotLocal, ""));
        view->setSource(address);
        if (row.localFile) {
            EXPECT_EQ(view->source(), "file://" + local) << row.what;
        }
        ASSERT_TRUE(testsupport::waitFor([&] { return view->status() == TeskImageLoader::Status::Ready; })) << row.what;
        ASSERT_TRUE(writerDone()) << row.what;
        EXPECT_FALSE(QFile::exists(QDir(Mirabind::CARD_CACHE_DIR()).filePath(TeskImageLoader::cacheFileName(address)))) << row.what;
        // Looking at the whole folder also catches a picture saved under some other name; a folder
        // that was never made counts as empty.
        EXPECT_FALSE(QDir(Mirabind::CARD_CACHE_DIR()).exists() && !QDir(Mirabind::CARD_CACHE_DIR()).isEmpty()) << row.what;
        ++n;
    }
}

TEST_F(ImageLoading, AFailedDownloadShowsThePlaceholderAndSavesNothing)
{
    pictures()->setCacheEnabled(true);
    std::unique_ptr<TeskImageLoader> view(loader(true));
    int failures = 0;
    QObject::connect(view.get(), &TeskImageLoader::failed, [&] { ++failures; });
    view->setSource(url("/cards/missing.png"));
    ASSERT_TRUE(testsupport::waitFor([&] { return view->status() == TeskImageLoader::Status::Error; }));
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(view->picture().isNull());
    EXPECT_EQ(view->placeholder(), "placeholder");
    // The placeholder is what the view draws.
    const QImage shot = window->grabWindow();
    // Looks at 20 × 20 points, five pixels apart, and stops at the first that is not white. This
    // needs a white background behind the view, or the check would pass without a placeholder.
    bool drawn = false;
    for (int y = 0; y < 100 && !drawn; y += 5)
        for (int x = 0; x < 100 && !drawn; x += 5)
            drawn = shot.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(Mirabind::cardCache->hasTexture(url("/cards/missing.png")));
    ASSERT_TRUE(writerDone());
    EXPECT_FALSE(QDir(Mirabind::CARD_CACHE_DIR()).exists() && !QDir(Mirabind::CARD_CACHE_DIR()).isEmpty());
}

// Views keep what they were handed; the application changes what it holds: the switch of the
// settings and the texture caches made anew after a reset reach views made before the change.
TEST_F(ImageLoading, AViewFollowsTheCacheSwitchAndTheNewCachesOfTheApplication)
{
    NativeDefaults &defaults = PlatformServices::nativeDefaults();
    defaults.setBoolean("enable_cache", true);
    std::unique_ptr<TeskImageLoader> view(loader(true));
    // The view is used for several addresses, so this counts on setSource leaving Ready at once; a
    // status left from the previous address would end the wait too early.
    const auto show = [&](const QString &address) {
        view->setSource(address);
        return testsupport::waitFor([&] { return view->status() == TeskImageLoader::Status::Ready; }) && writerDone();
    };
    const auto saved = [](const QString &address) {
        return QFile::exists(QDir(Mirabind::CARD_CACHE_DIR()).filePath(TeskImageLoader::cacheFileName(address)));
    };
    ASSERT_TRUE(show(url("/cards/on.png")));
    EXPECT_TRUE(saved(url("/cards/on.png")));

    // Only the stored setting changes here. The view is told nothing, yet its next picture must
    // not be saved.
    defaults.setBoolean("enable_cache", false);
    ASSERT_TRUE(show(url("/cards/off.png")));
    EXPECT_FALSE(saved(url("/cards/off.png")));

    // Kept to tell the caches apart. After the replacement the pointer is only compared, not
    // followed.
    TextureCache *before = Mirabind::cardCache;
    ASSERT_TRUE(show(url("/cards/shared.png")));
    EXPECT_EQ(before->retainCount(url("/cards/shared.png")), 1);
    app->replaceTextureCaches();
    ASSERT_NE(static_cast<TextureCache *>(Mirabind::cardCache), before);
    std::unique_ptr<TeskImageLoader> second(loader(true));
    second->setSource(url("/cards/shared.png"));
    ASSERT_TRUE(testsupport::waitFor([&] { return second->status() == TeskImageLoader::Status::Ready; }));
    // Not from the old cache: downloaded again, and shared through the new one.
    EXPECT_EQ(server.requests.count(), 4);
    // The four requests are on.png, off.png and shared.png twice. The new cache counts only the
    // second view, since the first one took its hold in the old cache.
    EXPECT_EQ(Mirabind::cardCache->retainCount(url("/cards/shared.png")), 1);
    defaults.setBoolean("enable_cache", true);
}

TEST_F(ImageLoading, SetsWhosePicturesShareANameEachReadBackTheirOwn)
{
    pictures()->setCacheEnabled(true);
    // Like an image server that names every set's pictures alike.
    const QStringList paths{"/sets/101/logo.png", "/sets/101/symbol.png", "/sets/102/logo.png", "/sets/102/symbol.png"};
    // The four paths get the hues 0, 80, 160 and 240, so a file read back for the wrong picture
    // shows a different colour.
    const auto colourOf = [&](const QByteArray &path) { return QColor::fromHsv(int(paths.indexOf(QString::fromLatin1(path))) * 80, 255, 200); };
    server.setHandler([&](const LoopbackHttpServer::Request &request, const LoopbackHttpServer::Responder &responder) {
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(colourOf(request.path));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        responder.send(200, "image/png", bytes);
    });
    for (const QString &path : paths) {
        std::unique_ptr<TeskImageLoader> view(new TeskImageLoader(true, Mirabind::LOGO_CACHE_DIR(), app));
        view->setPictures(pictures());
        view->setTextureCacheName("");
        view->setSource(url(path));
        ASSERT_TRUE(testsupport::waitFor([&] { return view->status() == TeskImageLoader::Status::Ready; })) << qPrintable(path);
    }
    ASSERT_TRUE(writerDone());
    // The paths have only two different last segments, so names made from those alone would leave
    // two files here.
    EXPECT_EQ(QDir(Mirabind::LOGO_CACHE_DIR()).entryList(QDir::Files).size(), 4);

    for (const char *id : {"101", "102"}) {
        // The set finds its files from the addresses without a loader, so both sides have to
        // arrive at the same file name.
        TeskSet set({{"setid", id}, {"image_logo", url(QString("/sets/%1/logo.png").arg(id))},
                     {"image_symbol", url(QString("/sets/%1/symbol.png").arg(id))}},
                    Mirabind::database->context());
        // This array hides the fixture's pictures() for the rest of the loop body.
        const struct { QString local; QString path; } pictures[] = {
            {set.logo_url_local(), QString("/sets/%1/logo.png").arg(id)},
            {set.symbol_url_local(), QString("/sets/%1/symbol.png").arg(id)},
        };
        for (const auto &picture : pictures) {
            ASSERT_FALSE(picture.local.startsWith("http")) << qPrintable(picture.path); // found in the cache
            EXPECT_EQ(QImage(picture.local).pixel(1, 1), colourOf(picture.path.toLatin1()).rgba()) << qPrintable(picture.path);
        }
    }
}

// Holds every decode worker until it goes out of scope, so that a test decides when decodes run.
class BusyDecoders
{
public:
    BusyDecoders()
        : m_count(TeskImageLoader::decodePool()->maxThreadCount())
    {
        // With a pool of four threads, four jobs each give one permit to m_started and then block
        // on m_gate. The constructor returns once it has all four permits, so from then on a new
        // decode can only wait in the queue.
        for (int i = 0; i < m_count; ++i)
            TeskImageLoader::decodePool()->start([this] {
                m_started.release();
                m_gate.acquire();
            });
        m_started.acquire(m_count);
    }
    ~BusyDecoders()
    {
        // A test may have released already; this covers the others, or the wait below would not
        // end. That wait also takes in decodes queued meanwhile, so they have run when the scope
        // ends, though their results may still be waiting in the event queue.
        release();
        TeskImageLoader::decodePool()->waitForDone(); // no worker still holds the semaphores
    }
    void release()
    {
        // exchange returns the old flag, so only the first call hands out permits.
        if (!std::exchange(m_released, true))
            m_gate.release(m_count);
    }

private:
    // Taken once, so that jobs, started permits and gate permits agree in number.
    const int m_count;
    bool m_released = false;
    QSemaphore m_started;
    QSemaphore m_gate;
};

// The size of 4×3 sets these pictures apart from the 8×6 ones of ImageLoading. PNG is lossless and
// the format has an alpha channel, so colours can be compared exactly after decoding.
QByteArray pngOf(const QColor &colour)
{
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

class ImageDecoding : public ImageLoading
{
protected:
    void SetUp() override
    {
        // The base goes first: it installs a handler of its own, which the next call replaces.
        ImageLoading::SetUp();
        server.setHandler([](const LoopbackHttpServer::Request &request, const LoopbackHttpServer::Responder &responder) {
            responder.send(200, "image/png", pngOf(request.path.contains("red") ? kRed : kTranslucent));
        });
        QObject::connect(&network, &QNetworkAccessManager::finished, [this] { ++downloads; });
        pictures()->setCacheEnabled(true);
    }
    // The file is closed when the function returns, so the picture is complete by the time a view
    // gets the path.
    QString file(const QString &name, const QColor &colour)
    {
        const QString path = storage.file(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(pngOf(colour));
        return path;
    }
    static QColor shownColour(const TeskImageLoader &view) { return view.picture().pixelColor(1, 1); }
    // Until the download has arrived and its decode is queued.
    bool downloaded(int count) { return testsupport::waitFor([&] { return downloads == count; }); }

    // downloaded() tests for equality, so a test that downloads more than once sets this back to
    // zero before each wait.
    int downloads = 0;

    static inline const QColor kRed{220, 20, 20};
    static inline const QColor kBlue{20, 20, 220};
    static inline const QColor kTranslucent{10, 200, 30, 128};
};

TEST_F(ImageDecoding, PicturesAreDecodedOnTheWorkersAndReachTheItem)
{
    const struct { const char *what; bool download; } rows[] = {{"a file", false}, {"a download", true}};
    for (const auto &row : rows) {
        const QString address = row.download ? url("/logos/translucent.png") : file("translucent.png", kTranslucent);
        std::unique_ptr<TeskImageLoader> view(loader(true));
        int completions = 0;
        QObject::connect(view.get(), &TeskImageLoader::complete, [&] { ++completions; });
        // Declared after the view and so destroyed before it: if an assertion returns early, the
        // workers are freed while the view still exists.
        BusyDecoders busy;
        view->setSource(address);
        if (row.download) {
            ASSERT_TRUE(downloaded(1)) << row.what;
        }
        testsupport::processEvents(10);
        // The interface thread did not decode it: every worker is held.
        EXPECT_EQ(view->status(), TeskImageLoader::Status::Loading) << row.what;
        EXPECT_TRUE(view->picture().isNull()) << row.what;
        busy.release();
        ASSERT_TRUE(testsupport::waitFor([&] { return view->status() == TeskImageLoader::Status::Ready; })) << row.what;
        EXPECT_EQ(completions, 1) << row.what;
        EXPECT_EQ(view->picture().size(), QSize(4, 3)) << row.what;
        EXPECT_EQ(shownColour(*view).alpha(), 128) << row.what;
        EXPECT_EQ(Mirabind::cardCache->retainCount(view->source()), 1) << row.what;
        if (row.download) {
            // The cache file holds the downloaded pixels exactly, translucent ones included.
            const QString saved = QDir(Mirabind::CARD_CACHE_DIR()).filePath(TeskImageLoader::cacheFileName(address));
            ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(saved); })) << row.what;
            EXPECT_EQ(QImage(saved).pixelColor(1, 1), kTranslucent) << row.what;
        }
    }
}

TEST_F(ImageDecoding, ALateDecodeForAnAddressNoLongerShownIsDropped)
{
    // Queued behind busy workers, or decoded already when the item moved on.
    for (const bool decodedBeforeTheChange : {false, true}) {
        const QString red = file("red.png", kRed);
        const QString blue = file("blue.png", kBlue);
        std::unique_ptr<TeskImageLoader> view(loader(false));
        int completions = 0;
        QObject::connect(view.get(), &TeskImageLoader::complete, [&] { ++completions; });
        {
            BusyDecoders busy;
            view->setSource(red);
            // In the first round red and blue are both still queued when the source changes. In
            // the second, red is decoded but not delivered, because waiting for the pool runs no
            // events.
            if (decodedBeforeTheChange) {
                busy.release();
                TeskImageLoader::decodePool()->waitForDone(); // its result waits in the event queue
            }
            view->setSource(blue);
        }
        ASSERT_TRUE(testsupport::waitFor([&] { return view->status() == TeskImageLoader::Status::Ready; }))
            << decodedBeforeTheChange;
        // Blue alone can make the view Ready. Emptying the pool and the event queue gives a late
        // red result its chance to arrive before the colour is checked.
        TeskImageLoader::decodePool()->waitForDone();
        testsupport::processEvents(10);
        EXPECT_EQ(shownColour(*view), kBlue) << decodedBeforeTheChange;
        EXPECT_EQ(completions, 1) << decodedBeforeTheChange;
        EXPECT_FALSE(Mirabind::cardCache->hasTexture("file://" + red)) << decodedBeforeTheChange;

        // Cleared while a decode runs: nothing shows afterwards.
        {
            BusyDecoders busy;
            downloads = 0;
            view->setSource(url("/logos/red.png"));
            ASSERT_TRUE(downloaded(1));
            view->setSource(QString());
        }
        TeskImageLoader::decodePool()->waitForDone();
        testsupport::processEvents(10);
        EXPECT_EQ(view->status(), TeskImageLoader::Status::Null) << decodedBeforeTheChange;
        EXPECT_TRUE(view->picture().isNull()) << decodedBeforeTheChange;
        // Still the one completion from blue; the cleared download must not add another.
        EXPECT_EQ(completions, 1) << decodedBeforeTheChange;
        // The view lets go of its texture before the cache is cleared. The next round uses the
        // same file paths, and a picture left in the cache would be shown without any decode.
        view.reset();
        Mirabind::cardCache->clear();
    }
}

TEST_F(ImageDecoding, AnItemDestroyedBeforeItsDecodeEndsIsSafe)
{
    const QString address = url("/logos/translucent.png");
    const QString saved = QDir(Mirabind::CARD_CACHE_DIR()).filePath(TeskImageLoader::cacheFileName(address));
    for (const bool decodedBeforeTheEnd : {false, true}) {
        {
            BusyDecoders busy;
            // Declared after the held workers, so the view is destroyed first. In the first round
            // its decode then runs with no view left; in the second the finished result is still
            // in the event queue when the view goes.
            std::unique_ptr<TeskImageLoader> view(loader(true));
            downloads = 0;
            view->setSource(address);
            ASSERT_TRUE(downloaded(1)) << decodedBeforeTheEnd;
            if (decodedBeforeTheEnd) {
                busy.release();
                TeskImageLoader::decodePool()->waitForDone();
            }
        }
        TeskImageLoader::decodePool()->waitForDone();
        testsupport::processEvents(10);
        // processEvents may leave objects marked with deleteLater in place, so their deletion is
        // carried out explicitly before the caches are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(Mirabind::cardCache->hasTexture(address)) << decodedBeforeTheEnd;
        EXPECT_EQ(Mirabind::cardCache->retainCount(address), 0) << decodedBeforeTheEnd;
        // Only an idle writer makes the missing file below count. Neither round may leave a
        // texture or a file, so the second one downloads the same address again.
        ASSERT_TRUE(testsupport::waitFor([] { return Mirabind::instance->teskWorker->idle(); })) << decodedBeforeTheEnd;
        EXPECT_FALSE(QFile::exists(saved)) << decodedBeforeTheEnd;
    }
}

} // namespace
