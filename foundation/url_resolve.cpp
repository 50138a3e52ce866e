// ResolveUrl and ResolveUrlBstr of url_helpers.h.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/str_buf.h"
#include "foundation/url_helpers.h"
#include "platform/text_encoding.h"

namespace {

// One piece of the path between slashes. The text is a view into the candidate, which must outlive
// it. A piece is marked as dropped and not erased, so that the indexes on the standing stack stay
// valid and the rebuild still sees where a slash belongs.
struct Segment {
  std::string_view text;
  bool dropped = false;
};

// The candidate path (it begins with "/") with its "." and ".." segments resolved.
std::string RemoveDotSegments(std::string_view candidate) {
  std::vector<Segment> segments;
  std::string_view rest = candidate.substr(1);
  // Even "/" alone gives one segment (an empty one), so back() below is valid.
  while (true) {
    size_t slash = rest.find('/');
    segments.push_back({rest.substr(0, slash)});
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }
  if (segments.back().text.empty()) segments.back().dropped = true;  // the trailing "/"
  // A ".." drops itself and the nearest segment before it that still stands, unless that one
  // is a ".." too; the standing segments wait on a stack.
  std::vector<size_t> standing;
  for (size_t i = 0; i < segments.size(); ++i) {
    if (segments[i].dropped) continue;
    if (segments[i].text == ".") {
      segments[i].dropped = true;
    } else if (segments[i].text == ".." && !standing.empty() &&
               segments[standing.back()].text != "..") {
      // For "/a/b/../c" the stack holds a and b when ".." comes; b and ".." are dropped, which
      // gives "/a/c". With nothing standing, as in "/../c", the ".." is kept.
      segments[standing.back()].dropped = true;
      segments[i].dropped = true;
      standing.pop_back();
    } else {
      standing.push_back(i);
    }
  }
  std::string path = "/";
  // A run of dropped segments leaves a single slash: "/a/b/.." becomes "/a/". An empty segment
  // inside the path still stands, so "/a//b" keeps both slashes.
  bool slashLast = true;
  for (const Segment& s : segments) {
    if (!s.dropped) {
      if (!slashLast) path += '/';
      path += s.text;
      slashLast = false;
    } else if (!slashLast) {
      path += '/';
      slashLast = true;
    }
  }
  return path;
}

std::string Resolve(std::string_view base, std::string_view ref) {
  if (ref.find(':') != std::string_view::npos || base.empty()) return std::string(ref);
  // Past this line ref has a first character, which the ref[0] tests below rely on.
  if (ref.empty()) return std::string(base);
  size_t colon = base.find(':');
  if (colon == std::string_view::npos) return std::string(base) + std::string(ref);
  std::string_view scheme = base.substr(0, colon + 1);
  std::string_view afterScheme = base.substr(colon + 1);
  if (afterScheme.size() < 3 || !afterScheme.starts_with("//"))
    return std::string(base) + std::string(ref);

  std::string_view authority = afterScheme.substr(2);
  size_t hostEnd = authority.find('/');
  std::string_view host = authority.substr(0, hostEnd);
  std::string_view path =
      hostEnd == std::string_view::npos ? std::string_view() : authority.substr(hostEnd + 1);
  size_t lastSlash = path.rfind('/');
  std::string_view folder =
      lastSlash == std::string_view::npos ? std::string_view() : path.substr(0, lastSlash + 1);

  std::string origin = std::string(scheme) + "//" + std::string(host);
  if (ref.size() > 2 && ref.starts_with("//")) return std::string(scheme) + std::string(ref);
  if (ref[0] == '/') return origin + std::string(ref);

  std::string candidate = "/";
  // With the base path "a/b?x=1", "?y=2" gives "/a/b?y=2" and "#top" gives "/a/b?x=1#top": the
  // base is cut at the same mark, if it has one.
  if (ref[0] == '?' || ref[0] == '#' || ref[0] == ';')
    candidate += path.substr(0, path.find(ref[0]));
  else
    candidate += folder;
  candidate += ref;
  // RemoveDotSegments splits at every "/", also one in a query, so a candidate with one of these
  // marks keeps its "." and ".." as written.
  if (candidate.find_first_of("?#;") != std::string::npos) return origin + candidate;
  return origin + RemoveDotSegments(candidate);
}

}  // namespace

int ResolveUrl(const char* base, const char* reference, StrBuf& out) {
  // A string_view cannot be made from a null pointer, so this test must come before Resolve.
  if (!base || !reference) {
    out.Empty();
    return 0;
  }
  std::string url = Resolve(base, reference);
  out.AssignBytes(url.data(), static_cast<int>(url.size()));
  return 1;
}

int ResolveUrlBstr(const char* base, const char* reference, Bstr& out) {
  if (!base || !reference) {
    out = Bstr();
    return 0;
  }
  out = Bstr(Utf8ToUtf16(Resolve(base, reference)));
  return 1;
}
