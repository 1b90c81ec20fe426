#include "UiFixture.h"

#include "LoopbackHttpServer.h"

#include "core/TextureCache.h"
#include "ui/components/TeskImageLoader.h"
#include "ui/components/TeskTextRestrict.h"
#include "workers/TeskWorker.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QTest>

namespace {

class Controls : public UiFixture
{
};

TEST_F(Controls, CheckTellsATapFromCodeAndARecycledRowNeverWritesToItsNewCard)
{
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
    row->setParentItem(app);
    auto *check = row->property("check").value<QQuickItem *>();
    auto log = [&] { return row->property("log").toStringList(); };

    tap(check);
    EXPECT_EQ(log(), (QStringList{"change", "user_changed"}));
    EXPECT_TRUE(row->property("cardA").value<QObject *>()->property("in_collection").toBool());

    row->setProperty("log", QStringList{});
    QMetaObject::invokeMethod(check, "toggle");
    EXPECT_EQ(log(), QStringList{"change"});
    QMetaObject::invokeMethod(check, "toggle");

    // The row is reused for card B (owned) and then A again: only change notices, no writes.
    row->setProperty("log", QStringList{});
    QObject *cardB = row->property("cardB").value<QObject *>();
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
    typeText("ash ke-tchum_99");
    EXPECT_EQ(field->property("text").toString(), "ashketchum_9");

    QMetaObject::invokeMethod(input, "selectAll");
    QGuiApplication::clipboard()->setText("m!s ty_01\n");
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->property("text").toString(), "msty_01");
    EXPECT_LT(input->width(), 400 - 2 * 0.4 * 60); // narrowed for the icon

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
    EXPECT_EQ(button->height(), std::floor(0.07 * Mirabind::STAGE_HEIGHT_PROPORTIONAL + 0.5));
    EXPECT_FALSE(button->property("rounded").toBool());
    button->setHeight(10);
    EXPECT_GE(button->property("font").value<QFont>().pixelSize(), std::floor(0.02 * Mirabind::STAGE_HEIGHT_PROPORTIONAL));
    EXPECT_TRUE(button->property("rounded").toBool()); // resized after construction
    delete toggle;
    delete button;
}

TEST(ImageCacheName, FromTheAddress)
{
    const struct { const char *address; const char *name; } rows[] = {
        {"https://img.example/cards/12.png", "12.png"},
        {"https://img.example/cards/?abc", "?abc"},
        {"https://img.example/a/b/x.jpg", "x.jpg"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(TeskImageLoader::cacheFileName(r.address), r.name) << r.address;
    // A cut query keeps the thumbnail apart from its full picture, and is stable.
    const QString thumb = TeskImageLoader::cacheFileName("https://img.example/cards/12.png?width=150");
    EXPECT_NE(thumb, "12.png");
    EXPECT_TRUE(thumb.startsWith("12-") && thumb.endsWith(".png")) << thumb.toStdString();
    EXPECT_EQ(thumb, TeskImageLoader::cacheFileName("https://img.example/cards/12.png?width=150"));
    // Names that could leave the folder, or are no names, become hashes.
    for (const char *bad : {"https://img.example/cards/", "https://img.example/..", "https://img.example/.", "https://x/a\\..\\b.png"}) {
        const QString name = TeskImageLoader::cacheFileName(bad);
        EXPECT_FALSE(name.contains('/') || name.contains('\\') || name == "." || name == "..") << bad;
        EXPECT_TRUE(name.endsWith(".png")) << bad;
    }
}

TEST(ImageSaveMessage, PixelsAreArgbBytesNotPremultiplied)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0x11, 0x22, 0x33, 0x80));
    picture.setPixel(1, 0, qRgba(0xFF, 0x00, 0x7F, 0xFF));
    const QVariantMap message = TeskImageLoader::saveImageMessage("/c/x.png", picture);
    EXPECT_EQ(message.value("action").toString(), "saveImage");
    EXPECT_EQ(message.value("width").toInt(), 2);
    EXPECT_EQ(message.value("height").toInt(), 1);
    EXPECT_EQ(message.value("pixels").toByteArray(), QByteArray::fromHex("80112233ff ff007f"));
}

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
        ASSERT_TRUE(testsupport::waitFor([] { return Mirabind::instance->teskWorker->ready(); }));
    }
    void TearDown() override
    {
        TeskImageLoader::setNetworkAccessManager(nullptr);
        UiFixture::TearDown();
    }
    TeskImageLoader *loader(bool cache, const QString &textureCache = "card")
    {
        auto *view = new TeskImageLoader(cache, Mirabind::CARD_CACHE_DIR(), app);
        view->setSize({100, 100});
        view->setTextureCacheName(textureCache);
        return view;
    }
    QString url(const QString &path) const { return server.url() + path; }

    LoopbackHttpServer server;
    QNetworkAccessManager network;
    QByteArray png;
};

TEST_F(ImageLoading, DownloadShowsSavesAndACacheHitNeitherDownloadsNorSaves)
{
    Mirabind::CACHE_ENABLED = true;
    const QString address = url("/cards/12.png?width=150");
    std::unique_ptr<TeskImageLoader> first(loader(true));
    first->setSource(address);
    ASSERT_TRUE(testsupport::waitFor([&] { return first->status() == TeskImageLoader::Status::Ready; }));
    EXPECT_EQ(first->picture().size(), QSize(8, 6));
    const QString file = QDir(Mirabind::CARD_CACHE_DIR()).filePath(TeskImageLoader::cacheFileName(address));
    ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(file); }));
    EXPECT_EQ(QImage(file).pixelColor(0, 0), QColor(10, 200, 30));
    EXPECT_EQ(Mirabind::cardCache->retainCount(address), 1);

    QFile::remove(file);
    std::unique_ptr<TeskImageLoader> second(loader(true));
    second->setSource(address);
    EXPECT_EQ(second->status(), TeskImageLoader::Status::Ready); // at once, from the cache
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(Mirabind::cardCache->retainCount(address), 2);
    testsupport::processEvents(10);
    EXPECT_FALSE(QFile::exists(file));
    first.reset();
    second.reset();
    EXPECT_EQ(Mirabind::cardCache->retainCount(address), 0);
    EXPECT_LE(Mirabind::cardCache->unretainedCount(), Mirabind::cardCache->maxUnretainedTextures());
}

TEST_F(ImageLoading, NothingIsSavedWithoutCachingOrForLocalFiles)
{
    const struct { const char *what; bool enabled; bool cacheIfNotLocal; bool localFile; } rows[] = {
        {"cache switched off", false, true, false},
        {"view without caching", true, false, false},
        {"a file path", true, true, true},
    };
    int n = 0;
    for (const auto &row : rows) {
        Mirabind::CACHE_ENABLED = row.enabled;
        const QString local = storage.file(QString("local%1.png").arg(n));
        { QFile f(local); f.open(QIODevice::WriteOnly); f.write(png); }
        const QString address = row.localFile ? local : url(QString("/cards/n%1.png").arg(n));
        std::unique_ptr<TeskImageLoader> view(loader(row.cacheIfNotLocal, ""));
        view->setSource(address);
        if (row.localFile) {
            EXPECT_EQ(view->source(), "file://" + local) << row.what;
        }
        ASSERT_TRUE(testsupport::waitFor([&] { return view->status() == TeskImageLoader::Status::Ready; })) << row.what;
        testsupport::processEvents(10);
        EXPECT_FALSE(QFile::exists(QDir(Mirabind::CARD_CACHE_DIR()).filePath(QString("n%1.png").arg(n)))) << row.what;
        EXPECT_FALSE(QDir(Mirabind::CARD_CACHE_DIR()).exists() && !QDir(Mirabind::CARD_CACHE_DIR()).isEmpty()) << row.what;
        ++n;
    }
}

TEST_F(ImageLoading, AFailedDownloadShowsThePlaceholderAndSavesNothing)
{
    Mirabind::CACHE_ENABLED = true;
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
    bool drawn = false;
    for (int y = 0; y < 100 && !drawn; y += 5)
        for (int x = 0; x < 100 && !drawn; x += 5)
            drawn = shot.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(Mirabind::cardCache->hasTexture(url("/cards/missing.png")));
}

} // namespace
