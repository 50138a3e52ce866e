/*
 * Splits URLs into scheme, host, port and path, searches text for header and HREF values, and
 * keeps the settings a later request is built from: proxy, POST body and extra headers. A URL
 * passes from SetURL through NormalizeURL, which settles the scheme, to ParseURL, which cuts the
 * string; the URL fields change only when both succeed. RequestWide wraps Request to convert file
 * names and bodies between UTF-16 and UTF-8. A refused URL or header leaves its reason in
 * lastError_ for GetError.
 */
#include "net/http/http_client.h"

#include <cstring>

#include "net/http/http_response.h"
#include "platform/net/http_syntax.h"
#include "platform/text_encoding.h"

namespace {

// 1 to 65535 in decimal digits.
bool ParsePort(std::string_view text, int& port) {
  // Five digits give at most 99999, so value cannot overflow. Leading zeros count as digits:
  // "00080" is 80, "000080" is refused. On failure port keeps what it held.
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  port = value;
  return true;
}

}  // namespace

HttpClient::HttpClient(const char* url) {
  if (url) SetURL(url);
}

HttpClient::~HttpClient() { Disconnect(); }

bool HttpClient::GetHeaderValue(const char* headers, const char* name, CString& value) {
  std::string text;
  bool found = headers && name &&
               FindHeaderValue(std::string_view(headers, strnlen(headers, 8192)), name, text);
  value = text;
  return found;
}

// Unlike Disconnect, this neither joins a worker nor sets the method back to GET. Call it only
// while no worker runs, because the worker uses the same socket_ without a lock.
void HttpClient::CloseSocket() {
  socket_.reset();
  connected_ = false;
  result_.reset();
  resultLength_ = 0;
  status_ = 0;
  receivedLength_ = 0;
}

bool HttpClient::GetHref(const char* text, int length, CString& value, int n) {
  value.Empty();
  if (!text || length <= 0 || n < 1) return false;
  std::string_view rest(text, static_cast<std::size_t>(length));
  constexpr std::string_view kStops = " \t\r\n\"'";
  for (int found = 0;;) {
    std::size_t at = std::string_view::npos;
    // The sum stays on the left because rest.size() - 5 would wrap around for a text shorter than
    // five characters.
    for (std::size_t i = 0; i + 5 <= rest.size(); ++i)
      if (AsciiEqualsNoCase(rest.substr(i, 5), "HREF=")) {
        at = i;
        break;
      }
    if (at == std::string_view::npos) return false;
    rest.remove_prefix(at + 5);
    if (++found < n) continue;
    // The 300 characters include the skipped blanks and quotes: after 10 of them at most 290 are
    // left for the value. Without a closing stop the value runs to the end of this window.
    std::string_view scan = rest.substr(0, 300);
    std::size_t start = scan.find_first_not_of(kStops);
    if (start == std::string_view::npos) return false;
    scan.remove_prefix(start);
    value = std::string(scan.substr(0, scan.find_first_of(kStops)));
    return !value.IsEmpty();
  }
}

bool HttpClient::SetURL(const char* url) {
  std::string host, path;
  int port = 80;
  // The parts land in locals first, so a refused URL leaves the previous one usable. A null url is
  // refused here too, before a view is made of it.
  if (!NormalizeURL(url, host, port, path)) return false;
  std::string_view text = url;
  bool secure = AsciiStartsWithNoCase(text, "https://");
  bool named = secure || AsciiStartsWithNoCase(text, "http://");
  url_ = named ? std::string(text) : "http://" + std::string(text);
  scheme_ = secure ? "https://" : "http://";
  host_ = host;
  port_ = port;
  path_ = path;
  return true;
}

bool HttpClient::GetResult(char** body, int* length) {
  if (!IsDone()) return false;
  // Ownership leaves with release(), so a second call still answers true but hands out null and
  // length 0.
  if (body) *body = result_.release();
  if (length) *length = resultLength_;
  resultLength_ = 0;
  return true;
}

void HttpClient::SetProxy(const char* host, const char* user, const char* password, int port) {
  // Without a host an earlier proxy stays in force; likewise an empty user or password keeps the
  // earlier one.
  if (!host || !*host) return;
  proxyHost_ = host;
  proxyPort_ = port;
  if (user && *user) proxyUser_ = user;
  if (password && *password) proxyPassword_ = password;
  useProxy_ = true;
}

bool HttpClient::SetPostData(const char* data, int length) {
  if (data && length > 0) {
    method_ = 1;
    body_.assign(data, static_cast<std::size_t>(length));
  }
  return true;
}

int HttpClient::RequestWide(const char* path, char16_t** target, int timeout) {
  if (target && *target) {
    // The converted name must live until Request returns; for an asynchronous request, Request
    // copies it into workerTarget_ first.
    std::string name = Utf16ToUtf8(*target);
    char* file = name.data();
    return Request(path, &file, timeout);
  }
  char* body = nullptr;
  int length = Request(path, &body, timeout);
  if (target && body) {
    std::u16string text;
    if (length >= 2 && static_cast<unsigned char>(body[0]) == 0xFF &&
        static_cast<unsigned char>(body[1]) == 0xFE) {
      // The mark stays in the text as its first unit and an odd last byte is dropped: 7 bytes give
      // 3 units, the mark and two characters.
      text.resize(static_cast<std::size_t>(length) / 2);
      std::memcpy(text.data(), body, text.size() * 2);
    } else {
      text = Utf8ToUtf16(std::string_view(body, static_cast<std::size_t>(length)));
    }
    *target = new char16_t[text.size() + 1];
    std::memcpy(*target, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  }
  delete[] body;
  return length;
}

int HttpClient::ParseURL(const char* scheme, const char* url, std::string& host, int& port,
                         std::string& path) {
  if (!scheme || !url) {
    lastError_ = "ParseURL error: parameters error";
    return -1;
  }
  std::string_view text = url, prefix = scheme;
  if (text.substr(0, prefix.size()) != prefix || text.size() < 9) {
    lastError_ = "Protocol string not match";
    return -2;
  }
  std::string_view rest = text.substr(prefix.size());
  std::size_t slash = rest.find('/');
  std::size_t hostEnd = rest.find_first_of(":/");
  host = rest.substr(0, hostEnd);
  port = AsciiEqualsNoCase(prefix, "https://") ? 443 : 80;
  // A colon counts only before the first slash. In "h:8080/a" hostEnd is 1 and slash is 6, so 6 -
  // 1 - 1 = 4 characters go to ParsePort. "h:" leaves an empty port and fails.
  if (hostEnd != std::string_view::npos && rest[hostEnd] == ':' &&
      !ParsePort(rest.substr(hostEnd + 1, slash == std::string_view::npos ? slash
                                                                          : slash - hostEnd - 1),
                 port)) {
    lastError_ = "ParseURL error: bad port";
    return -1;
  }
  path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  return 1;
}

bool HttpClient::NormalizeURL(const char* url, std::string& host, int& port, std::string& path) {
  if (!url) {
    lastError_ = "ParseURL error: parameters error";
    return false;
  }
  std::string text = url;
  if (!IsSafeRequestTarget(text)) {
    lastError_ = "URL holds a blank or a control character!";
    return false;
  }
  std::string scheme;
  if (AsciiStartsWithNoCase(text, "http://")) {
    scheme = text.substr(0, 7);
  } else if (AsciiStartsWithNoCase(text, "https://")) {
    scheme = text.substr(0, 8);
  } else if (text[0] == '/') {
    lastError_ = "URL is not absolute!";
    return false;
  } else {
    scheme = "http://";
    text = scheme + text;
  }
  return ParseURL(scheme.c_str(), text.c_str(), host, port, path) == 1;
}

const char* HttpClient::GetError() { return lastError_.c_str(); }

int HttpClient::AddHeader(const char* name, const char* value) {
  std::string_view n = name ? name : "", v = value ? value : "";
  if (!IsHttpToken(n) || !IsSafeHeaderValue(v)) {
    lastError_ = "HTTP header refused: its name or value would break the request!";
  } else {
    headers_.push_back({std::string(n), std::string(v)});
  }
  int length = 0;
  // The 4 stands for the ": " and the line end that SendRequest adds, so "A" with "b" counts 6. A
  // refused header leaves the sum as it was.
  for (const Header& h : headers_) length += static_cast<int>(h.name.size() + h.value.size() + 4);
  return length;
}

bool HttpClient::IsSecureUrl() const { return scheme_ == "https://"; }
