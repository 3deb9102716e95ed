// Where the application keeps its data, finds its read-only resources and the user's pictures.
//
// Every answer is worked out from the environment when asked, so tests that point XDG_DATA_HOME,
// XDG_CONFIG_HOME or QUILT_BUNDLE_DIR at a scratch folder see the change at once. Nothing here creates
// folders except ensureHomeDirectories().
#pragma once

#include <string>

#include <tl/expected.hpp>

namespace core {

// The application's name in folder and file names: the data home, the preferences file, the config folder.
inline constexpr const char* kApplicationId = "quiltorama";

// $HOME, or the password database's home folder when HOME is unset.
std::string userHomeDirectory();

// $XDG_DATA_HOME/quiltorama, or ~/.local/share/quiltorama (a relative XDG_DATA_HOME is ignored).
std::string applicationHomeDirectory();
std::string documentsDirectory();    // <home>/Documents
std::string libraryDirectory();      // <home>/Library
std::string preferencesDirectory();  // <home>/Library/Preferences
std::string temporaryDirectory();    // <home>/tmp

// $XDG_CONFIG_HOME/quiltorama, or ~/.config/quiltorama.
std::string configDirectory();

// The read-only resources: $QUILT_BUNDLE_DIR when set; else the folder "bundle" next to the executable
// when it exists; else <prefix>/share/quiltorama for an executable installed in <prefix>/bin.
std::string bundleDirectory();

// The user's pictures folder: XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs when it names one,
// else ~/Pictures.
std::string picturesDirectory();

// Creates Documents/, Library/Preferences/ and tmp/ under the application home when missing.
tl::expected<void, std::string> ensureHomeDirectories();

}  // namespace core
