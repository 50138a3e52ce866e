// quillnote-fetch [--proxy HOST:PORT] [--proxy-user USER:PASSWORD] [--header NAME:VALUE]...
//                 [--post FILE] [--timeout SECONDS] [--transport own|curl] [--cache DIR] URL [OUT]
//
// Fetches URL through SendHttpRequest as the control does: the own client or the libcurl
// transport ("curl", the control's default), the proxy and its credentials, the extra headers,
// a POST of the file's text, the idle limit in seconds. With --cache the download cache in DIR
// is used as the resource loaders use it: a cached copy is the result, else the download is
// stored there. The body goes to OUT (a new name or a regular file is replaced once the body is
// whole; a FIFO or a device is written in place; a folder is refused); without OUT the local
// path of the result is printed.
// Prints "status N" (or "status cached"). Exit status 0 when the fetch succeeded; otherwise 1
// with the error text on standard error (2 for a wrong command line).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/services/process_values.h"
#include "net/http/send_http_request.h"
#include "platform/collections.h"
#include "platform/cstring.h"
#include "platform/system/file_handle.h"
#include "platform/system/file_system.h"
#include "platform/system/known_folders.h"

namespace {

struct Options {
  CTarvoXEditorCtrl control;
  CMapStringToString headers;
  std::string body;
  bool post = false;
  int timeoutSeconds = -1;
  std::string url;
  std::string out;
};

int Usage(const char* problem) {
  if (problem) std::fprintf(stderr, "quillnote-fetch: %s\n", problem);
  std::fprintf(stderr,
               "usage: quillnote-fetch [--proxy HOST:PORT] [--proxy-user USER:PASSWORD]\n"
               "         [--header NAME:VALUE]... [--post FILE] [--timeout SECONDS]\n"
               "         [--transport own|curl] [--cache DIR] URL [OUT]\n");
  return 2;
}

// NAME:VALUE split at the first colon; false when there is none or the first part is empty.
bool SplitPair(std::string_view text, std::string& first, std::string& second) {
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  first = text.substr(0, colon);
  second = text.substr(colon + 1);
  return true;
}

bool ParseNumber(const std::string& text, int& number) {
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || value < -1 || value > 0x7FFFFFFF) return false;
  number = static_cast<int>(value);
  return true;
}

// Fills options from the command line; an error text, or null when it is right.
const char* Parse(int argc, char** argv, Options& o) {
  CTarvoXEditorCtrl& control = o.control;
  // The download cache only with --cache, not the one the control prepares for itself.
  control.cacheFolder.Empty();
  std::string positional[2];
  int positionals = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool takesValue = arg == "--proxy" || arg == "--proxy-user" || arg == "--header" ||
                      arg == "--post" || arg == "--timeout" || arg == "--transport" ||
                      arg == "--cache";
    if (!takesValue) {
      if (arg.rfind("--", 0) == 0) return "unknown option";
      if (positionals == 2) return "too many arguments";
      positional[positionals++] = arg;
      continue;
    }
    if (i + 1 >= argc) return "an option lacks its value";
    std::string value = argv[++i];
    std::string first, second;
    if (arg == "--proxy") {
      int port = 0;
      if (!SplitPair(value, first, second) || !ParseNumber(second, port) || port <= 0)
        return "--proxy takes HOST:PORT";
      control.Proxy = first.c_str();
      control.ProxyPort = port;
    } else if (arg == "--proxy-user") {
      if (!SplitPair(value, first, second)) return "--proxy-user takes USER:PASSWORD";
      control.ProxyUser = first.c_str();
      control.SetProxyPassword(second.c_str());
    } else if (arg == "--header") {
      if (!SplitPair(value, first, second)) return "--header takes NAME:VALUE";
      second.erase(0, second.find_first_not_of(' '));
      o.headers.SetAt(first.c_str(), second.c_str());
    } else if (arg == "--post") {
      if (!ReadWholeFile(value, o.body)) return "the POST file cannot be read";
      // The request body is text: a zero byte would cut it short.
      if (o.body.find('\0') != std::string::npos) return "the POST file holds a zero byte";
      o.post = true;
    } else if (arg == "--timeout") {
      if (!ParseNumber(value, o.timeoutSeconds)) return "--timeout takes a number of seconds";
    } else if (arg == "--transport") {
      if (value != "own" && value != "curl") return "--transport takes own or curl";
      control.EnableProxyAuthentication = value == "curl" ? TRUE : FALSE;
    } else {
      control.cacheFolder = value.c_str();
      control.enableCache = true;
    }
  }
  if (positionals == 0) return "no URL";
  o.url = positional[0];
  o.out = positional[1];
  control.ReadSystemProxySettings();
  return nullptr;
}

// How the body reaches OUT. A new name or a regular file is replaced whole by a rename, so it
// never holds part of an answer; a FIFO, a device or a link is written in place, never replaced
// (a rename over /dev/null would put a file there); a folder cannot take a body.
enum class OutWay { kReplace, kInPlace, kRefused };

OutWay WayInto(const std::string& out) {
  FileStatus link, target;
  if (!GetLinkStatus(out, link) || link.isRegular) return OutWay::kReplace;
  if (GetFileStatus(out, target) && target.isDirectory) return OutWay::kRefused;
  return OutWay::kInPlace;
}

bool WriteInPlace(const std::string& out, std::string_view bytes) {
  FileHandle file = FileHandle::OpenForWriting(out, true);
  return file.IsValid() && file.Write(bytes.data(), bytes.size()) && file.Close();
}

// The component's temp folder, where a download without a target lands.
void PrepareTempFolder() {
  std::string base = GetTempFolder() + "/Quillnote";
  CreateDirectory(base);
  CreateDirectory(base + "/Temp");
  ProcessValues::tempFolder = (base + "/Temp").c_str();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const char* problem = Parse(argc, argv, o)) return Usage(problem);
  PrepareTempFolder();
  CTarvoXEditorCtrl& control = o.control;

  const OutWay way = o.out.empty() ? OutWay::kReplace : WayInto(o.out);
  if (way == OutWay::kRefused) {
    std::fprintf(stderr, "quillnote-fetch: %s is a folder: OUT must name a file\n", o.out.c_str());
    return 1;
  }
  CString url = o.url.c_str(), cachePath, localPath, error;
  const bool useCache = !control.cacheFolder.IsEmpty();
  if (useCache) CreateDirectory(control.cacheFolder.str());
  int result = 1;
  int status = 0;
  if (useCache && control.GetCachedPath(url, cachePath)) {
    localPath = url;
    std::printf("status cached\n");
  } else {
    // The body streams straight to OUT unless the cache keeps it.
    const char* target = !cachePath.IsEmpty()                   ? cachePath.GetString()
                         : !o.out.empty() && way == OutWay::kReplace ? o.out.c_str()
                                                                     : nullptr;
    const bool proxy = control.IsProxyInUse();
    result = SendHttpRequest(&control, o.url.c_str(), localPath, o.post ? o.body.c_str() : nullptr,
                             o.timeoutSeconds, target, nullptr,
                             proxy ? control.GetEffectiveProxy().GetString() : nullptr,
                             control.GetEffectiveProxyPort(),
                             proxy ? control.ProxyUser.GetString() : nullptr,
                             control.GetProxyPassword(), nullptr, nullptr, "application/soap+xml",
                             &o.headers, &status, &error);
    if (result != 1 && !cachePath.IsEmpty()) DeleteFile(cachePath.str());
    std::printf("status %d\n", status);
  }
  if (result != 1) {
    if (way == OutWay::kInPlace && cachePath.IsEmpty()) DeleteFile(localPath.str());
    std::fprintf(stderr, "quillnote-fetch: %s\n", error.GetString());
    return 1;
  }
  if (o.out.empty()) {
    std::printf("%s\n", localPath.GetString());
  } else if (localPath.str() != o.out) {
    std::string bytes;
    bool copied = ReadWholeFile(localPath.str(), bytes) &&
                  (way == OutWay::kInPlace ? WriteInPlace(o.out, bytes)
                                           : WriteWholeFileAtomic(o.out, bytes));
    // A download made only on the way to OUT does not stay in the temp folder.
    if (cachePath.IsEmpty()) DeleteFile(localPath.str());
    if (!copied) {
      std::fprintf(stderr, "quillnote-fetch: %s cannot be copied to %s\n", localPath.GetString(),
                   o.out.c_str());
      return 1;
    }
  }
  return 0;
}
