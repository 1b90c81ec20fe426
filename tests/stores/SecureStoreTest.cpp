/*
 * Checks that the file backend of DesktopSecureStore keeps a secret from one store object to the
 * next and leaves its file accessible to the owner alone.
 */
#include "platform/DesktopSecureStore.h"

#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// On Unix, Qt reports the owner's rights under both the Owner and the User flags when the current
// user owns the file, so an exact comparison needs both pairs.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ReadUser | QFileDevice::WriteUser;

TEST(DesktopSecureStore, FileKeepsSecretsForTheOwnerOnlyAcrossRuns)
{
    testsupport::ScratchDir storage;
    {
        DesktopSecureStore store(storage.path(), DesktopSecureStore::Backend::File);
        EXPECT_FALSE(store.usesSecretService());
        EXPECT_EQ(store.secret("sessionid"), "");
        ASSERT_TRUE(store.setSecret("sessionid", "S3CR3T"));
        EXPECT_EQ(store.secret("sessionid"), "S3CR3T");
    }
    const QString path = storage.file("Secrets.json");
    EXPECT_EQ(QFile::permissions(path), kOwnerOnly);

    // The first store is already destroyed, so the value can only come from disk.
    DesktopSecureStore again(storage.path(), DesktopSecureStore::Backend::File);
    EXPECT_EQ(again.secret("sessionid"), "S3CR3T");
    ASSERT_TRUE(again.setSecret("sessionid", ""));
    EXPECT_EQ(DesktopSecureStore(storage.path(), DesktopSecureStore::Backend::File).secret("sessionid"), "");
}

TEST(DesktopSecureStore, AFileReadableByOthersIsClosedUpWhenRead)
{
    testsupport::ScratchDir storage;
    const QString path = storage.file("Secrets.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"sessionid":"OLD"})");
    file.close();
    // Sets the wider rights explicitly, whatever the umask gave the new file.
    QFile::setPermissions(path, kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    DesktopSecureStore store(storage.path(), DesktopSecureStore::Backend::File);
    EXPECT_EQ(store.secret("sessionid"), "OLD");
    EXPECT_EQ(QFile::permissions(path), kOwnerOnly);
}

} // namespace
