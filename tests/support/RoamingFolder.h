#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace wc::test {

// Points the current user's roaming application-data folder, as the program asks the system for
// it, at another folder while the object lives, and puts back what was there when it goes.
// Linux: $XDG_CONFIG_HOME. Windows: the user's shell folder "AppData" in the registry, which
// SHGetFolderPathW reads (the setting that folder redirection changes); the environment's
// APPDATA does not move it. That value is the account's own: a test process that dies half-way
// leaves it pointing at the test's folder, so run the Windows tests under a throwaway account or
// Wine prefix (scripts/windows.sh makes one for the build).
class RoamingFolder {
public:
    explicit RoamingFolder(const QString& folder);
    ~RoamingFolder();
    RoamingFolder(const RoamingFolder&) = delete;
    RoamingFolder& operator=(const RoamingFolder&) = delete;

    void pointAt(const QString& folder);

private:
    struct Saved {
        unsigned long type; // the registry value's kind, on Windows
        QByteArray bytes;
    };
    std::optional<Saved> saved_;
};

} // namespace wc::test
