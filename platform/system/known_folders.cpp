#include "platform/system/known_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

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
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
    return WithoutTrailingSlash(pw->pw_dir);
  return {};
}
