#pragma once
#include <string>

// The folders the system names through the environment, without a trailing "/".

// $TMPDIR, else /tmp.
std::string GetTempFolder();
// $XDG_CACHE_HOME, else $HOME/.cache: the internet-cache folder.
std::string GetInternetCacheFolder();
// $XDG_CONFIG_HOME, else $HOME/.config.
std::string GetConfigFolder();
// $HOME, else the user database's home folder; empty when neither is known.
std::string GetHomeFolder();
