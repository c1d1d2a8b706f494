#pragma once

#include <QString>

namespace wc {

// The current user's roaming application-data folder; empty when the system does not report
// one. Elsewhere than on Windows: $XDG_CONFIG_HOME when set and not empty, else $HOME/.config.
QString roamingAppDataFolder();

// Creates `folder` and its missing parents, as the platform does for a new account's settings
// folder: each created folder readable and writable by its owner only. A folder that cannot
// be created is left for the file layer to report when the file is written.
void createSettingsFolder(const QString& folder);

// The remembered login file in `folder`: joined with one separator unless the folder already
// ends in one; an empty folder gives the bare name, a file in the current directory.
QString rememberedLoginPath(const QString& folder);

} // namespace wc
