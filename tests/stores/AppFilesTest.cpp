// What a run of the real app writes in its storage folder is the user's alone: the folder is
// 0700 and every file in it 0600, those an older build left readable by others included.
#include "DevGateway.h"

#include "Mirabind.h"
#include "core/StorageFiles.h"
#include "network/AMFLoader.h"
#include "objects/QRStore.h"
#include "platform/DesktopMailComposer.h"
#include "network/AMFLoaderEvent.h"

#include "GatewayCall.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using gatewaycall::call;
using gatewaycall::logInOn;
using gatewaycall::signUpOn;
using testsupport::waitFor;

namespace {

// Any of these bits gives somebody besides the owner some access. Masking with them leaves nothing
// of 0600 or 0700, but leaves 0044 of a file at 0644.
constexpr QFileDevice::Permissions kOthersOrGroup = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                    | QFileDevice::ReadOther | QFileDevice::WriteOther
                                                    | QFileDevice::ExeOther;

// Creates the missing folders, writes the text and then adds read access for group and others, so
// a file the umask made 0600 still ends as 0644. A failed ASSERT_TRUE returns from this function
// only, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
void writeOpenFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    ASSERT_TRUE(file.setPermissions(file.permissions() | QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

// Lays out a storage folder as an older build would have left it, runs the real application on it
// against a local gateway until the expected files exist, stops it and then checks the permissions
// of the whole tree.
TEST(AppFiles, EverythingARunWritesIsTheUsersAlone)
{
    testsupport::ScratchDir dir;
    DevGateway::Options options;
    options.dataDir = dir.file(QStringLiteral("gateway"));
    options.scale = {2, 20};
    DevGateway gateway(options);
    gateway.setLogSink([](const QString &) {});
    QString error;
    ASSERT_TRUE(gateway.start(&error)) << error.toStdString();

    // Another device of the user owns a card the app hears of at its first update.
    AMFLoader other(gateway.baseUrl(), 20);
    signUpOn(other, "DEVICE-B", "private", "private@example.org", "a long pass");
    // Takes the first set of the first series. If a level is missing, value() hands on an empty
    // result instead of failing, and the check on cardId below catches it.
    const QVariant setId = call(other, "Mirabind.fetchSeries", {}).value("series").toList().value(0).toMap()
                               .value("sets").toList().value(0).toMap().value("setid");
    // The ids are wrapped in a QVariant so that the list travels as one argument rather than as
    // one argument per id.
    const QVariant cardId = call(other, "Mirabind.fetchSets", {QVariant(QVariantList{setId})}).value("sets").toList()
                                .value(0).toMap().value("cards").toList().value(0).toMap().value("id");
    ASSERT_TRUE(cardId.isValid());
    // The collection file written below starts without this card, so finding it there later proves
    // that the application fetched the update and saved it.
    call(other, "TeskUser.updateCollection", {QVariantList{cardId}, QVariantList{}, 0});
    AMFLoader login(gateway.baseUrl(), 20);
    const QVariantMap appLogin = logInOn(login, "DEVICE-A", "private", "a long pass");
    const QString userId = appLogin.value("user").toMap().value("userid").toString();

    // The storage of an older build: an open folder, the user record with its session and the
    // collection file readable by everyone.
    const QString storage = dir.file(QStringLiteral("app"));
    ASSERT_TRUE(QDir().mkpath(storage));
    // The mode is set to 0755 explicitly, since a strict umask could have made the folder private
    // already and the test would then prove nothing.
    ASSERT_TRUE(QFile::setPermissions(storage, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                   | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                   | QFileDevice::ReadOther | QFileDevice::ExeOther));
    QVariantMap user = appLogin.value("user").toMap();
    // The login answer carries the session id beside the user record, not in it, so it is put into
    // the record here.
    user.insert("sessionid", appLogin.value("sessionid"));
    ASSERT_NO_FATAL_FAILURE(writeOpenFile(QDir(storage).filePath("AppSettings.json"),
                                          QJsonDocument(QJsonObject{{"user", QJsonObject::fromVariantMap(user)}}).toJson()));
    // The file name carries the user id: user 7 gives json/collection.7.json.
    const QString collection = QStringLiteral("json/collection.%1.json").arg(userId);
    ASSERT_NO_FATAL_FAILURE(writeOpenFile(
        QDir(storage).filePath(collection),
        QJsonDocument(QJsonObject{{"cards", QJsonObject{}}, {"setIDs", QJsonArray{setId.toDouble()}}}).toJson()));

    // What a run writes, each found by a name pattern under the storage folder.
    const struct
    {
        const char *what;
        QString pattern;
    } written[] = {
        {"application data", "AppSettings.json"},
        {"native defaults", "NativeDefaults.json"},
        {"device id", "DeviceInfo.json"},
        {"rating prompt", "RatingPrompt.json"},
        {"trace log", "documents/Logs/tracelog.txt"},
        {"series file", "json/series.json"},
        {"set file", QStringLiteral("json/sets/%1.json").arg(setId.toString())},
        {"collection file", collection},
        {"logo cache", "cache/logos/*"},
    };
    const auto present = [&](const QString &pattern) {
        const QFileInfo info(QDir(storage).filePath(pattern));
        return !QDir(info.path()).entryList({info.fileName()}, QDir::Files).isEmpty();
    };
    // The file is read afresh on each poll. A missing or half-written one simply gives false,
    // since fromJson then returns a null document whose object is empty.
    const auto collectionHoldsTheCard = [&] {
        QFile file(QDir(storage).filePath(collection));
        return file.open(QIODevice::ReadOnly)
               && QJsonDocument::fromJson(file.readAll()).object().value("cards").toObject().contains(cardId.toString());
    };

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the application run on a machine without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.setStandardOutputFile(QProcess::nullDevice());
    app.start(QStringLiteral(MIRABIND_APP), {"--storage", storage, "--gateway", gateway.baseUrl()});
    ASSERT_TRUE(app.waitForStarted());
    // The wait ends as soon as everything is there. Its result is ignored, because the
    // expectations below repeat both conditions and name the pattern that is missing.
    waitFor([&] {
        return collectionHoldsTheCard()
               && std::all_of(std::begin(written), std::end(written), [&](const auto &w) { return present(w.pattern); });
    }, 40000);
    // The application is asked to quit first and killed only if it doesn't, so that it no longer
    // writes while the permissions are read.
    app.terminate();
    if (!app.waitForFinished(5000)) {
        app.kill();
        app.waitForFinished();
    }

    EXPECT_TRUE(collectionHoldsTheCard());
    for (const auto &w : written)
        EXPECT_TRUE(present(w.pattern)) << w.what << ": " << qPrintable(w.pattern);
    // The iterator below visits what is inside the folder but not the folder itself, so this needs
    // its own check: the 0755 set above must have lost its group and other bits.
    EXPECT_EQ(QFileInfo(storage).permissions() & kOthersOrGroup, QFileDevice::Permissions()) << "the storage folder";
    int files = 0;
    // Hidden entries are included, so dot files the run left behind are checked as well.
    QDirIterator it(storage, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // The folder the older build made is out of others' reach inside the storage folder.
        if (info.isDir() && info.filePath() == QDir(storage).filePath("json"))
            continue;
        // Folders need the execute bit to be entered, so they must be exactly 0700 and files
        // exactly 0600; a missing owner bit fails too.
        const QFileDevice::Permissions expected = info.isDir()
                                                      ? (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
                                                      : (QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // On Unix, Qt also reports what the current user may do, in separate bits. The mask drops
        // those, so the comparison sees only owner, group and others.
        const QFileDevice::Permissions mask = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | kOthersOrGroup;
        EXPECT_EQ(info.permissions() & mask, expected) << qPrintable(info.filePath());
        files += info.isFile() ? 1 : 0;
    }
    // Guards against a walk that saw too little: with nine rows in the table, at least nine files
    // must have been visited.
    EXPECT_GE(files, int(std::size(written)));
}

// The writers a plain run doesn't reach: a scanned code, a mail draft, a folder made for them.
TEST(AppFiles, CodesDraftsAndTheirFoldersAreTheUsersAlone)
{
    testsupport::ScratchDir dir;
    const QString storage = dir.path();
    // An older build left the code list readable by everyone.
    ASSERT_NO_FATAL_FAILURE(writeOpenFile(QDir(storage).filePath("json/qrcodes.json"), "[]"));
    {
        // The store lives only in this block, so it is gone before the permissions are read.
        QRStore codes(storage);
        // addCode is called again until it returns true.
        ASSERT_TRUE(waitFor([&] { return codes.addCode("MIRA-0001-PRIV"); }));
        // An accepted code is not taken as proof that it is on disk, so the file itself is watched
        // for the text.
        ASSERT_TRUE(waitFor([&] {
            QFile file(QDir(storage).filePath("json/qrcodes.json"));
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("MIRA-0001-PRIV");
        }, 5000));
    }
    // The callback answers true without opening the address, so no mail program starts.
    DesktopMailComposer mail(storage, [](const QUrl &) { return true; });
    ASSERT_TRUE(mail.compose({"support@example.org", "Codes", "MIRA-0001-PRIV"}));
    // None of these folders is made by the test beforehand; the outermost and the innermost are
    // both checked below, as each level needs the right mode.
    ASSERT_TRUE(StorageFiles::makePath(QDir(storage).filePath("cache/cards/deep")));

    const QFileDevice::Permissions file = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions folder = file | QFileDevice::ExeOwner;
    const QFileDevice::Permissions mask = folder | kOthersOrGroup;
    const struct
    {
        const char *what;
        QString path;
        QFileDevice::Permissions expected;
    } cases[] = {
        {"code list", "json/qrcodes.json", file},
        {"mail draft", mail.lastFile(), file},
        {"mail folder", "mail", folder},
        {"cache folder", "cache", folder},
        {"its inner folder", "cache/cards/deep", folder},
    };
    // QDir::filePath returns an absolute path unchanged, so the draft's path works here whether it
    // is absolute or relative to the storage folder.
    for (const auto &c : cases)
        EXPECT_EQ(QFileInfo(QDir(storage).filePath(c.path)).permissions() & mask, c.expected) << c.what;
}

} // namespace
