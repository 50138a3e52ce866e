#pragma once
#include <string>
#include <string_view>

// The folders the system names through the environment, without a trailing "/".

// $TMPDIR, else /tmp.
std::string GetTempFolder();
// $XDG_CACHE_HOME, else $HOME/.cache: the internet-cache folder.
std::string GetInternetCacheFolder();
// $XDG_CONFIG_HOME, else $HOME/.config.
std::string GetConfigFolder();
// $HOME, else the user database's home folder; empty when neither is known.
std::string GetHomeFolder();
// The user's desktop ("DESKTOP") or documents ("DOCUMENTS") folder: its XDG_<kind>_DIR line in
// user-dirs.dirs of the config folder ("$HOME/" expanded; only an absolute result counts), else
// $HOME/Desktop or $HOME/Documents. Empty for another kind or without a home folder.
std::string GetUserFolder(std::string_view kind);
// The folder holding the component's library (or program, when it is linked in): what the
// system calls the program files folder of an installed component.
std::string GetProgramFilesFolder();
