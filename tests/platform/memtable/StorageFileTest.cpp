/*
 * Tests saving a MemTable to a JSON file and loading it back, using files in a temporary folder. A
 * save must replace the earlier content whole and leave no other file behind. Any failure, from a
 * missing folder to a write cut short, must leave the earlier file untouched and report the file
 * layer's message with the native path and the system's reason. A load must cut values to the
 * field size and, when it fails, leave the table closed and empty.
 */
#include "LoginTable.h"

#include "core/Failure.h"
#include "support/HeldFile.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace wc::mem {
namespace {

using test::dataFile;
using test::loginTable;
using test::loginTableWithRow;

// Returns a marker text instead of failing when the file cannot be opened, so the comparisons fail
// with a readable value.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// ASSERT_TRUE in a void helper only returns from the helper. The calling test goes on, though the
// failure is recorded.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Runs action and returns the message of the Failure it throws, or a marker text if it completes;
// any other exception type propagates.
QString failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.message();
    }
    return QStringLiteral("(no failure)");
}

class StorageFile : public ::testing::Test {
protected:
    QString path(const QString& relative) const { return dir_.filePath(relative); }

    // Each test gets a fresh temporary folder, removed with the fixture.
    QTemporaryDir dir_;
};

// The earlier 5000 blank bytes are longer than the new content, so any leftover tail would show up
// in the comparison with storageBytes().
TEST_F(StorageFile, replacesTheWholeEarlierContent) {
    const QString file = path(QStringLiteral("ZelPelti.json"));
    writeFile(file, QByteArray(5000, ' '));
    const auto table = loginTableWithRow(QStringLiteral("Alfa"), QStringLiteral("ion"));
    table->saveToFile(file);
    EXPECT_EQ(contentOf(file), table->storageBytes());
    // Hidden files are listed too, so a temporary file whose name starts with a dot would also be
    // caught.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ZelPelti.json"})
        << "no temporary file is left behind";
}

TEST_F(StorageFile, roundTripsThroughTheFile) {
    const QString file = path(QStringLiteral("ZelPelti.json"));
    // The company text holds non-ASCII letters, an ampersand and quotes to exercise escaping, and
    // username is stored as null.
    loginTableWithRow(QStringLiteral("\u0218tef\u0103nescu & Fiii \"S.R.L.\""), std::nullopt)
        ->saveToFile(file);
    auto table = loginTable();
    table->loadFromFile(file);
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->value(0), QStringLiteral("\u0218tef\u0103nescu & Fiii \"S.R.L.\""));
    // The null survives the round trip as a null, not as empty text.
    EXPECT_EQ(table->value(1), std::nullopt);
}

TEST_F(StorageFile, cutsLoadedValuesToTheFieldSize) {
    const QString file = path(QStringLiteral("long.json"));
    QByteArray bytes = dataFile(QStringLiteral("login_one_row.json"));
    // Replaces the stored username ion with 300 u characters; loading keeps the first 200.
    bytes.replace(R"("username":"ion")", R"("username":")" + QByteArray(300, 'u') + '"');
    writeFile(file, bytes);
    auto table = loginTable();
    table->loadFromFile(file);
    EXPECT_EQ(table->value(1), QString(200, QLatin1Char('u')));
}

struct UnwritableCase {
    const char* name;
    QString (*prepare)(const QTemporaryDir& dir); // returns the path to write
};

class RefusesUnwritablePlaces : public StorageFile, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(RefusesUnwritablePlaces, withTheFileLayersMessage) {
    const QString target = GetParam().prepare(dir_);
    const auto table = loginTableWithRow(QStringLiteral("Alfa"), QStringLiteral("ion"));
    const QString message = failureOf([&] { table->saveToFile(target); });
    // The message must begin with the path in native separators and go on past it with a reason.
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(target))))
        << message.toStdString();
    // The raw path differs from the native one only in its separators, so both have the same
    // length, and this check demands text after the prefix.
    EXPECT_GT(message.size(), QStringLiteral("Cannot create file \"%1\". ").arg(target).size())
        << "gives the reason";
    // No file exists at the target afterwards; in targetIsAFolder the folder found there is not a
    // file either.
    EXPECT_FALSE(QFileInfo(target).isFile());
}

INSTANTIATE_TEST_SUITE_P(StorageFile, RefusesUnwritablePlaces,
                         ::testing::Values(UnwritableCase{"missingFolder",
                                                          [](const QTemporaryDir& dir) {
                                                              return dir.filePath("missing/ZelPelti.json");
                                                          }},
                                           UnwritableCase{"folderIsAFile",
                                                          [](const QTemporaryDir& dir) {
                                                              // A plain file where a folder is expected makes the
                                                              // parent part of the path unusable.
                                                              writeFile(dir.filePath("plain"), "x");
                                                              return dir.filePath("plain/ZelPelti.json");
                                                          }},
                                           UnwritableCase{"targetIsAFolder",
                                                          [](const QTemporaryDir& dir) {
                                                              QDir(dir.path()).mkdir("ZelPelti.json");
                                                              return dir.filePath("ZelPelti.json");
                                                          }}),
                         [](const auto& info) { return info.param.name; });

#ifdef Q_OS_WIN
// What keeps a Windows user's file from being replaced: its read-only mark (Windows keeps no one
// from writing into a folder marked so), or another program that holds it open without sharing.
// Either fails with the file layer's message (a read-only file is refused before anything is
// written) and leaves the earlier file as it was.
TEST_F(StorageFile, leavesTheEarlierFileWhenItIsReadOnly) {
    const QString file = path(QStringLiteral("ZelPelti.json"));
    writeFile(file, "earlier");
    // Leaving only the read permissions makes Qt mark the file read-only on Windows.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    const QString message =
        failureOf([&] { loginTableWithRow(QStringLiteral("Alfa"), std::nullopt)->saveToFile(file); });
    // Write permission is restored before the checks so that the temporary folder can be removed
    // even when an expectation fails.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString expected =
        QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(file));
    EXPECT_TRUE(message.startsWith(expected) && message.size() > expected.size()) << message.toStdString();
    EXPECT_EQ(contentOf(file), QByteArray("earlier"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ZelPelti.json"});
}

TEST_F(StorageFile, leavesTheEarlierFileWhileAnotherProgramHoldsIt) {
    const QString file = path(QStringLiteral("ZelPelti.json"));
    writeFile(file, "earlier");
    QString message;
    {
        // The file is held only within this block and is released before its content is read back.
        const wc::test::HeldFile held(file);
        message =
            failureOf([&] { loginTableWithRow(QStringLiteral("Alfa"), std::nullopt)->saveToFile(file); });
    }
    // A held file yields the Cannot write message, unlike the read-only file, which yields Cannot
    // create.
    const QString expected = QStringLiteral("Cannot write file \"%1\". ").arg(QDir::toNativeSeparators(file));
    EXPECT_TRUE(message.startsWith(expected) && message.size() > expected.size()) << message.toStdString();
    EXPECT_EQ(contentOf(file), QByteArray("earlier"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ZelPelti.json"});
}
#else
// Without write permission on the folder no new file can be created beside the earlier one, so the
// save fails even though the file itself stays writable.
TEST_F(StorageFile, leavesTheEarlierFileInAReadOnlyFolder) {
    const QString folder = path(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("readonly")));
    const QString file = folder + QStringLiteral("/ZelPelti.json");
    writeFile(file, "earlier");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // A user who can write regardless of the permissions would make this test meaningless, so the
    // folder is restored and the test skipped.
    const bool stillWritable = QFileInfo(folder).isWritable();
    if (stillWritable) {
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "this user may write into read-only folders";
    }
    const QString message =
        failureOf([&] { loginTableWithRow(QStringLiteral("Alfa"), std::nullopt)->saveToFile(file); });
    // Permissions are restored before the expectations so that the temporary folder can still be
    // cleaned up.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot create file"))) << message.toStdString();
    EXPECT_EQ(contentOf(file), QByteArray("earlier"));
}

#endif

#ifdef Q_OS_UNIX
// A write that fails half-way (here: the file size limit is reached) must not touch the earlier
// file, which a write in place would already have emptied. This holds even for a superuser.
TEST_F(StorageFile, leavesTheEarlierFileWhenTheWriteFailsHalfWay) {
    const QString file = path(QStringLiteral("ZelPelti.json"));
    const QByteArray earlier = dataFile(QStringLiteral("login_one_row.json"));
    writeFile(file, earlier);
    const auto table = loginTableWithRow(QStringLiteral("Beta"), QStringLiteral("ana"));

    // The current file size limit and the SIGXFSZ handler are saved and restored right after the
    // save, so later tests run with normal limits.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The test relies on the saved content being larger than these 100 bytes, so the write stops
    // part way.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const QString message = failureOf([&] { table->saveToFile(file); });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    // On Unix the path in the message is compared as given, with forward slashes.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot write file \"%1\". ").arg(file)))
        << message.toStdString();
    EXPECT_EQ(contentOf(file), earlier);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ZelPelti.json"});
}
#endif

TEST_F(StorageFile, failsToLoadAMissingFileWithTheFileLayersMessage) {
    const QString file = path(QStringLiteral("ZelPelti.json"));
    // The table holds a row first, so the test also shows that a failed load discards it.
    auto table = loginTableWithRow(QStringLiteral("earlier"), QStringLiteral("ion"));
    const QString message = failureOf([&] { table->loadFromFile(file); });
#ifdef Q_OS_WIN
    // As Windows users read them: the path with backslashes, the system's reason in its words.
    const QString expected = QStringLiteral("Cannot open file \"%1\". %2")
                                 .arg(QDir::toNativeSeparators(file), qt_error_string(ERROR_FILE_NOT_FOUND));
#else
    // The reason is the system's text for a missing file.
    const QString expected = QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(file);
#endif
    EXPECT_EQ(message, expected);
    EXPECT_FALSE(table->isOpen());
    EXPECT_EQ(table->rowCount(), 0);
}

TEST_F(StorageFile, leavesTheTableClosedAndEmptyAfterAFailedLoad) {
    const QString file = path(QStringLiteral("ZelPelti.json"));
    // Dropping the last 10 bytes cuts the JSON short, so parsing fails.
    writeFile(file, dataFile(QStringLiteral("login_one_row.json")).chopped(10));
    auto table = loginTableWithRow(QStringLiteral("earlier"), QStringLiteral("ion"));
    const QString message = failureOf([&] { table->loadFromFile(file); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Invalid JSON storage format at position ")))
        << message.toStdString();
    EXPECT_FALSE(table->isOpen());
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(table->currentRow(), -1);
    table->open();
    EXPECT_EQ(table->rowCount(), 0) << "no earlier row reappears";
}

} // namespace
} // namespace wc::mem
