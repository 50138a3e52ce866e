// The proxy in use: the Proxy property, else the system's (the http_proxy environment variable
// in the place of the system's proxy setting), while EnableProxy is on.
#include <cstdlib>
#include <string>
#include <string_view>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/text_helpers.h"
#include "platform/text_encoding.h"

namespace {

// The lower-case name wins, and a variable set to nothing counts as unset, so callers get null or
// a non-empty text. The pointer belongs to the environment; callers copy from it at once.
const char* Environment(const char* lower, const char* upper) {
  const char* value = std::getenv(lower);
  if (!value || !*value) value = std::getenv(upper);
  return value && *value ? value : nullptr;
}

// "[scheme://][user[:password]@]host[:port][/...]" read into its parts; port 0 when none or
// when the text after ":" names no port.
struct ProxyAddress {
  std::string host, user, password;
  int port = 0;
};

// "user:word@host:8080/x" loses "/x", then splits at "@" into user "user" and password "word", and
// leaves host "host" with port 8080.
ProxyAddress ParseProxyAddress(std::string_view text) {
  ProxyAddress address;
  text = TrimBlanks(text);
  if (size_t scheme = text.find("://"); scheme != std::string_view::npos)
    text.remove_prefix(scheme + 3);
  text = text.substr(0, text.find('/'));
  // The last "@" ends the credentials and the first ":" within them ends the user, so a password
  // may hold both: "u:a@b:c@host" gives the password "a@b:c".
  if (size_t at = text.rfind('@'); at != std::string_view::npos) {
    std::string_view credentials = text.substr(0, at);
    const size_t colon = credentials.find(':');
    address.user = credentials.substr(0, colon);
    if (colon != std::string_view::npos) address.password = credentials.substr(colon + 1);
    text.remove_prefix(at + 1);
  }
  const size_t colon = text.rfind(':');
  address.host = text.substr(0, colon);
  if (colon != std::string_view::npos) {
    const int port = std::atoi(std::string(text.substr(colon + 1)).c_str());
    // Text that isn't a number reads as 0 and fails the range test, so port stays 0 and the caller
    // chooses its default.
    if (port >= 1 && port <= 65535) address.port = port;
  }
  return address;
}

// The host of an "scheme://[user@]host[:port]/..." URL, lower-cased.
std::string HostOf(std::string_view url) {
  if (size_t scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  // The path goes before the search for "@", so that an "@" in a path or query isn't taken for the
  // end of a user name.
  url = url.substr(0, url.find_first_of("/?#"));
  if (size_t at = url.rfind('@'); at != std::string_view::npos) url.remove_prefix(at + 1);
  if (!url.empty() && url.front() == '[') return AsciiLower(url.substr(1, url.find(']') - 1));
  return AsciiLower(url.substr(0, url.rfind(':')));
}

}  // namespace

void CTarvoXEditorCtrl::ReadSystemProxySettings() {
  // Both results are emptied first, so each early return below leaves no proxy or bypass list from
  // an earlier call.
  effectiveProxy_.Empty();
  noProxy_.Empty();
  if (!EnableProxy) return;
  effectiveProxy_ = Proxy;
  effectiveProxy_.Trim();
  // A proxy set by the property ends here: no_proxy isn't read and UsesProxyFor then finds no
  // exceptions.
  if (!effectiveProxy_.IsEmpty()) return;
  const char* system = Environment("http_proxy", "HTTP_PROXY");
  if (!system) return;
  const ProxyAddress address = ParseProxyAddress(system);
  effectiveProxy_ = address.host;
  effectiveProxy_.Trim();
  if (effectiveProxy_.IsEmpty()) return;
  ProxyPort = address.port > 0 ? address.port : 80;
  // Name and password are taken together and only when no name is set, so a name given by property
  // is never paired with the environment's password.
  if (ProxyUser.IsEmpty() && !address.user.empty()) {
    ProxyUser = address.user;
    proxyPassword_ = address.password;
  }
  if (const char* bypass = Environment("no_proxy", "NO_PROXY")) noProxy_ = bypass;
}

bool CTarvoXEditorCtrl::UsesProxyFor(const char* url) const {
  if (!IsProxyInUse()) return false;
  if (noProxy_.IsEmpty() || !url) return true;
  const std::string host = HostOf(url);
  std::string_view rest = noProxy_.str();
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    std::string entry = AsciiLower(TrimBlanks(rest.substr(0, comma)));
    // The last entry has no comma; removing all that is left ends the loop.
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    if (entry == "*") return false;
    if (size_t colon = entry.rfind(':'); colon != std::string::npos && entry.find(']') == std::string::npos)
      entry.erase(colon);
    // ".example.org" and "example.org" mean the same: the domain and every host below it.
    if (!entry.empty() && entry.front() == '.') entry.erase(0, 1);
    if (entry.empty()) continue;
    if (host == entry ||
        (host.size() > entry.size() && host.compare(host.size() - entry.size(), entry.size(), entry) == 0 &&
         host[host.size() - entry.size() - 1] == '.'))
      return false;
  }
  return true;
}

void CTarvoXEditorCtrl::SetEnableProxy(BOOL enable) {
  EnableProxy = enable;
  // Works the proxy out again at each switch; turning it off empties the one in use.
  ReadSystemProxySettings();
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetProxyPassword(const char* password) {
  proxyPassword_ = password ? password : "";
  SetModifiedFlag();
}
