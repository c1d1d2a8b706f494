// Where the program finds a library it loads when first used (libpq.dll, libcurl.dll): in its own
// folder or the system's, never in the current folder nor on PATH, where anyone could have put a
// library of that name. Windows only: elsewhere the system's loader decides where it looks.
#include "core/SharedLibrary.h"
#include "support/FailureOf.h"
#include "support/QtPrint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <windows.h>

namespace wc {
namespace {

const char* const kPlainLibrary = "wcplain.dll"; // built into the program's folder beside the tests

TEST(SharedLibrary, loadsALibraryFromTheProgramsFolder) {
    const SharedLibrary library(kPlainLibrary);
    EXPECT_EQ(library.function<int (*)()>("wcPlainAnswer")(), 42);
}

TEST(SharedLibrary, neverLoadsFromTheCurrentFolderNorThePath) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(kPlainLibrary),
                            elsewhere.filePath("wcelsewhere.dll")));
    const QString folder = QDir::currentPath();
    const QByteArray path = qgetenv("PATH");
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    qputenv("PATH", QDir::toNativeSeparators(elsewhere.path()).toLocal8Bit() + ';' + path);

    const QString message = test::failureOf([] { const SharedLibrary loaded("wcelsewhere.dll"); });
    QDir::setCurrent(folder);
    qputenv("PATH", path);
    EXPECT_EQ(message, "wcelsewhere.dll could not be loaded: " + qt_error_string(ERROR_MOD_NOT_FOUND));
}

} // namespace
} // namespace wc
