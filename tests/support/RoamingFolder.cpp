/*
 * Redirects the roaming folder. On Windows it writes the AppData value under the user's
 * shell-folder key; elsewhere it sets XDG_CONFIG_HOME. The constructor saves the old value, if
 * there is one, before pointAt overwrites it. The destructor writes the saved value back, or
 * removes the value or variable when there was none.
 */
#include "support/RoamingFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace wc::test {

#ifdef Q_OS_WIN
namespace {

const wchar_t* const kShellFolders =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const wchar_t* const kAppData = L"AppData";

// The user's shell-folder key, open for reading and writing while the object lives.
class ShellFoldersKey {
public:
    // RegCreateKeyExW opens the key and creates it if it is absent. On failure the test is marked
    // failed but goes on, and each user checks operator bool before touching the key.
    ShellFoldersKey() {
        const LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, nullptr, 0,
                                               KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr);
        if (status != ERROR_SUCCESS) {
            key_ = nullptr;
            ADD_FAILURE() << "the user's shell folders cannot be opened: error " << status;
        }
    }
    ~ShellFoldersKey() {
        if (key_)
            RegCloseKey(key_);
    }
    ShellFoldersKey(const ShellFoldersKey&) = delete;
    ShellFoldersKey& operator=(const ShellFoldersKey&) = delete;

    explicit operator bool() const { return key_ != nullptr; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// Each write opens the key afresh. If the key cannot be opened, the write is skipped.
void setValue(DWORD type, const void* bytes, DWORD size) {
    const ShellFoldersKey key;
    if (!key)
        return;
    const LSTATUS status =
        RegSetValueExW(key.get(), kAppData, 0, type, static_cast<const BYTE*>(bytes), size);
    EXPECT_EQ(status, ERROR_SUCCESS) << "the roaming folder cannot be redirected";
}

} // namespace

RoamingFolder::RoamingFolder(const QString& folder) {
    const ShellFoldersKey key;
    DWORD type = 0;
    DWORD size = 0;
    // The first query passes no buffer and learns only the type and the size in bytes. The second
    // reads the data, and left() trims it to the size actually returned.
    if (key && RegQueryValueExW(key.get(), kAppData, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        QByteArray bytes(qsizetype(size), '\0');
        if (RegQueryValueExW(key.get(), kAppData, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()),
                             &size) == ERROR_SUCCESS)
            saved_ = Saved{type, bytes.left(qsizetype(size))};
    }
    pointAt(folder);
}

RoamingFolder::~RoamingFolder() {
    if (saved_) {
        setValue(saved_->type, saved_->bytes.constData(), DWORD(saved_->bytes.size()));
        return;
    }
    const ShellFoldersKey key;
    if (key)
        RegDeleteValueW(key.get(), kAppData);
}

void RoamingFolder::pointAt(const QString& folder) {
    // As Windows keeps the value: expandable text, ending in its terminating null.
    const std::wstring path = QDir::toNativeSeparators(folder).toStdWString();
    // The size counts the terminating null. For example, a 10-character path gives (10 + 1) * 2 =
    // 22 bytes.
    setValue(REG_EXPAND_SZ, path.c_str(), DWORD((path.size() + 1) * sizeof(wchar_t)));
}
#else
RoamingFolder::RoamingFolder(const QString& folder) {
    // If the variable is unset, saved_ stays empty, so the destructor unsets it rather than
    // setting it to an empty value. The type field is unused here.
    if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
        saved_ = Saved{0, qgetenv("XDG_CONFIG_HOME")};
    pointAt(folder);
}

RoamingFolder::~RoamingFolder() {
    if (saved_)
        qputenv("XDG_CONFIG_HOME", saved_->bytes);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

void RoamingFolder::pointAt(const QString& folder) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
}
#endif

} // namespace wc::test
