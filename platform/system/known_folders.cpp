/*
 * Looks up folders from environment variables first, then from fixed fallbacks, most of them under
 * the home folder. GetHomeFolder is the base of those fallbacks, so without a home folder they
 * come back empty instead of relative. These lookups keep no cache and do not check that the
 * folder exists. The program folder is found from the loaded module instead.
 */
#include "platform/system/known_folders.h"

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>

namespace {

// A lone "/" is kept, so the root never becomes the empty string that callers read as "not known";
// "/a//" becomes "/a".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Only absolute values count: a relative one would name a different folder in every working
// directory.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return {};
  return WithoutTrailingSlash(value);
}

std::string UnderHome(const char* rest) {
  std::string home = GetHomeFolder();
  return home.empty() ? std::string() : WithoutTrailingSlash(home + rest);
}

}  // namespace

std::string GetTempFolder() {
  std::string tmp = AbsoluteEnv("TMPDIR");
  return tmp.empty() ? "/tmp" : tmp;
}

std::string GetInternetCacheFolder() {
  std::string cache = AbsoluteEnv("XDG_CACHE_HOME");
  return cache.empty() ? UnderHome("/.cache") : cache;
}

std::string GetConfigFolder() {
  std::string config = AbsoluteEnv("XDG_CONFIG_HOME");
  return config.empty() ? UnderHome("/.config") : config;
}

std::string GetHomeFolder() {
  std::string home = AbsoluteEnv("HOME");
  if (!home.empty()) return home;
  // Covers a process started without a usable HOME. The record lies in storage that later lookups
  // may overwrite, so the path is copied into a string at once.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
    return WithoutTrailingSlash(pw->pw_dir);
  return {};
}

std::string GetUserFolder(std::string_view kind) {
  const char* fallback = kind == "DESKTOP" ? "/Desktop" : kind == "DOCUMENTS" ? "/Documents" : nullptr;
  if (!fallback) return {};
  const std::string home = GetHomeFolder();
  // The "=" is part of the key, so a longer variable name with the same beginning does not match.
  const std::string key = "XDG_" + std::string(kind) + "_DIR=";
  std::ifstream file(GetConfigFolder() + "/user-dirs.dirs");
  for (std::string line; std::getline(file, line);) {
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // Six characters are matched but only five dropped, which keeps the slash: with home
    // "/home/a", "$HOME/Docs" becomes "/home/a/Docs".
    if (value.compare(0, 6, "$HOME/") == 0) {
      if (home.empty()) break;
      value = home + value.substr(5);
    }
    if (!value.empty() && value[0] == '/') return WithoutTrailingSlash(value);
    // The first matching line decides; when its value is not absolute, the fallback is used
    // without reading on.
    break;
  }
  return home.empty() ? std::string() : home + fallback;
}

std::string GetProgramFilesFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&GetProgramFilesFolder), &info)) return {};
  // The main program's own entry has no name: it is /proc/self/exe.
  const char* module = info.dli_fname && *info.dli_fname ? info.dli_fname : "/proc/self/exe";
  char resolved[PATH_MAX];
  // Symbolic links are resolved first, so the result is the folder of the real file, not of a link
  // to it.
  if (!realpath(module, resolved)) return {};
  std::string path = resolved;
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}
