/*
 * Rewrites short texts for markup, CSS and attribute handling: escaping, decoding, cutting out
 * tags or marked blocks, trimming and reversing. The CString functions either edit the string in
 * place or build a second one and move it in at the end, while the char* ones work in the caller's
 * buffer and never lengthen the text. Bytes decoded from backslash escapes pass through
 * MakeValidUtf8 before they are stored. RemoveMarkedBlocks works through JoinedText, which keeps
 * the finished front and the unread rest in one buffer, so that removing many blocks does not
 * shift the unread rest each time.
 */
#include "foundation/text_helpers.h"

#include <algorithm>
#include <cstring>

#include "foundation/encoders.h"
#include "platform/text_encoding.h"
#include "platform/xml/xml_escape.h"

namespace {

// The tab counts too, so both users, TrimLineBreaks and RemoveLineBreaks, also take tabs out.
bool IsLineBreak(char c) { return c == '\r' || c == '\n' || c == '\t'; }

}  // namespace

// The result is a view into the caller's bytes and must not outlive them. For a text of blanks
// only, start reaches the end and the second loop stops at once, which gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  size_t end = text.size();
  while (end > start && IsBlank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string MakeValidUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    // A positive length means a whole valid sequence starts here, and it is copied untouched.
    // Otherwise one byte is converted and the scan resumes at the very next byte, so a damaged
    // sequence costs no valid text after it.
    int n = Utf8SequenceLength(bytes.substr(i));
    if (n > 0) {
      out.append(bytes.substr(i, static_cast<size_t>(n)));
      i += static_cast<size_t>(n);
      continue;
    }
    char16_t cp = Windows1252ToUnicode(static_cast<unsigned char>(bytes[i++]));
    out += Utf16ToUtf8(std::u16string_view(&cp, 1));
  }
  return out;
}

// Existing entities are not recognised: the "&" of "&amp;" is escaped again, so this must run once
// on plain text.
void XmlEscapeText(CString& text, int spaceOption) {
  const std::string& in = text.str();
  std::string out;
  out.reserve(in.size());
  bool inSpaceRun = false;
  for (char c : in) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case ' ':
        // The first space of a run stays ordinary. With the option, "a", three spaces and "b"
        // become "a", one space, two "&#160;" and "b".
        if (spaceOption && inSpaceRun)
          out += "&#160;";
        else
          out += ' ';
        break;
      default:
        if (IsControlXmlCannotHold(c)) out += kXmlReplacementCharacter;
        else out += c;
    }
    // Set after the switch, so that the case for a space still sees whether the character before
    // it was one.
    inSpaceRun = c == ' ';
  }
  text.str() = std::move(out);
}

void EscapeQuotes(CString& text, int flag) {
  if (flag)
    text.Replace("\"", "&#34;");
  else
    text.Replace("'", "&#39;");
}

// Copies the stretches between deleted references. In "a&nbsp;b" the "&" is at 1 and the ";" at 6,
// so "a" is copied, copied becomes 7, and the final append adds "b".
void RemoveUnknownEntities(CString& text, int flag) {
  if (!flag) return;
  static const char* const kKept[] = {"lt", "gt", "amp", "quot", "apos"};
  constexpr size_t kReach = 14;  // the farthest the ";" may lie after the "&"
  const std::string& s = text.str();
  std::string out;
  size_t copied = 0;
  for (size_t amp = s.find('&'); amp != std::string::npos; amp = s.find('&', amp + 1)) {
    if (amp < copied) continue;  // inside a reference already deleted
    // Limits the search to the bytes that exist. With "&" as the last byte the reach is 0, memchr
    // finds nothing and the "&" stays.
    size_t reach = std::min(kReach, s.size() - amp - 1);
    const void* found = std::memchr(s.data() + amp + 1, ';', reach);
    // Numeric references such as "&#160;" stay.
    if (!found || s[amp + 1] == '#') continue;
    size_t semi = static_cast<size_t>(static_cast<const char*>(found) - s.data());
    std::string_view name(s.data() + amp + 1, semi - amp - 1);
    bool kept = false;
    // A prefix is enough, so "&ltimes;" is kept because it begins with "lt".
    for (const char* k : kKept) kept = kept || name.starts_with(k);
    if (kept) continue;
    out.append(s, copied, amp - copied);
    copied = semi + 1;
  }
  if (copied == 0) return;
  out.append(s, copied, std::string::npos);
  text.str() = std::move(out);
}

// A two-state scan: outside an escape bytes are copied, inside one up to two hex digits are
// gathered. "\41" gives value 4, then 4 * 16 + 1 = 65, the letter A.
void UnescapeBackslashes(CString& text) {
  const std::string& in = text.str();
  std::string out;
  out.reserve(in.size());
  bool escape = false;
  int digits = 0;
  int value = 0;
  for (char c : in) {
    if (!escape) {
      if (c == '\\') {
        escape = true;
        digits = 0;
        value = 0;
      } else {
        out += c;
      }
      continue;
    }
    // Tested before the letter escapes, so the letters a to f after a backslash are digits and do
    // not stand for themselves.
    if (HexDigitValue(c) >= 0) {
      value = value * 16 + HexDigitValue(c);
      if (++digits == 2) {
        out += static_cast<char>(value);
        escape = false;
      }
      continue;
    }
    out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
    escape = false;
  }
  // Only the complete output can be checked, since several escapes may form one character:
  // "\C3\A9" is a single two-byte sequence.
  text.str() = MakeValidUtf8(out);
}

void Unquote(char* text) {
  if (!text) return;
  size_t len = std::strlen(text);
  if (len > 0 && (text[0] == '"' || text[0] == '\'')) {
    std::memmove(text, text + 1, len);  // the terminator moves too
    --len;
  }
  // len was lowered with the shift, so a text of one lone quote is empty by now and text[len - 1]
  // is not read.
  if (len > 0 && (text[len - 1] == '"' || text[len - 1] == '\'')) text[len - 1] = 0;
}

// In mode 0 the second step searches the text the first has already shortened, so a text with a
// single tag loses just that one. An unfinished tag stays, because npos is passed on from one
// search to the next.
void StripOuterTag(CString& text, int mode) {
  std::string& s = text.str();
  if (mode == 0 || mode == 1) {
    size_t lt = s.find('<');
    size_t gt = lt == std::string::npos ? lt : s.find('>', lt);
    if (gt != std::string::npos) s.erase(lt, gt - lt + 1);
  }
  if (mode == 0 || mode == 2) {
    size_t gt = s.rfind('>');
    size_t lt = gt == std::string::npos ? gt : s.rfind('<', gt);
    if (lt != std::string::npos) s.erase(lt, gt - lt + 1);
  }
}

// Finds the name first, then walks back over blanks to the "<" and forward to the ">". The
// comparison is case-sensitive.
void RemoveOpeningTag(CString& text, const char* name) {
  if (!name || !*name) return;
  std::string& s = text.str();
  size_t at = s.find(name);
  if (at == std::string::npos || at == 0) return;
  size_t lt = at;
  while (lt > 0 && IsBlank(s[lt - 1])) --lt;
  if (lt == 0 || s[lt - 1] != '<') return;
  --lt;
  // Meeting another "<" before a ">" means that this tag is never closed, and the text is left
  // alone.
  size_t close = s.find_first_of("<>", at + std::strlen(name));
  if (close == std::string::npos || s[close] != '>') return;
  s.erase(lt, close - lt + 1);
}

namespace {

// The text RemoveMarkedBlocks searches, compacted in place in one pass: bytes [0, kept) are the
// result so far, bytes [next, length) the input not yet reached, and the text searched is the
// two joined. Positions are in the joined text. Input bytes from `next` on are never written.
class JoinedText {
 public:
  JoinedText(char* text, size_t length) : text_(text), length_(length) {}

  // Past the end this gives 0, which no marker byte equals because the markers come from C
  // strings. MatchesAt can therefore run over the end, and also across the seam between the two
  // parts.
  char At(size_t p) const {
    if (p < kept_) return text_[p];
    size_t i = next_ + (p - kept_);
    return i < length_ ? text_[i] : 0;
  }
  bool MatchesAt(size_t p, std::string_view marker) const {
    for (size_t k = 0; k < marker.size(); ++k)
      if (At(p + k) != marker[k]) return false;
    return true;
  }
  // The first position at or after `from` where the marker begins; npos when none.
  size_t Find(size_t from, std::string_view marker) const {
    // Matches that begin in the kept part may continue into the input, so they are compared byte
    // by byte; memmem serves only for the contiguous rest.
    for (size_t p = from; p < kept_; ++p)
      if (MatchesAt(p, marker)) return p;
    size_t q = next_ + (std::max(from, kept_) - kept_);
    size_t found = FindInInput(q, marker);
    return found == std::string_view::npos ? found : kept_ + (found - next_);
  }
  // As Find, for a marker searched from positions that never move back in the input (the end
  // marker): the last answer is reused while it still lies ahead.
  size_t FindAhead(size_t from, std::string_view marker) {
    for (size_t p = from; p < kept_; ++p)
      if (MatchesAt(p, marker)) return p;
    size_t q = next_ + (std::max(from, kept_) - kept_);
    // The remembered answer is an offset into the input, not a joined position, so Remove does not
    // make it stale. It holds if the earlier search began at or before q and its hit is not behind
    // q. The initial npos in searchedFrom_ forces the first search.
    if (!(searchedFrom_ <= q && (aheadAt_ == std::string_view::npos || aheadAt_ >= q))) {
      searchedFrom_ = q;
      aheadAt_ = FindInInput(q, marker);
    }
    return aheadAt_ == std::string_view::npos ? aheadAt_ : kept_ + (aheadAt_ - next_);
  }
  // Removes [from, to) of the joined text.
  void Remove(size_t from, size_t to) {
    if (to <= kept_) {
      std::memmove(text_ + from, text_ + to, kept_ - to);
      kept_ -= to - from;
      return;
    }
    size_t resume = next_ + (to - kept_);
    // Input bytes before the cut join the result first. With nothing kept yet, removing [2, 5)
    // from "ab[x]cd" leaves kept_ at 2 and next_ at 5, which reads as "abcd".
    if (from > kept_) std::memmove(text_ + kept_, text_ + next_, from - kept_);
    kept_ = from;
    next_ = resume;
  }
  // Joins the rest of the input to the result; answers the final length.
  size_t Finish() {
    if (next_ != kept_) std::memmove(text_ + kept_, text_ + next_, length_ - next_);
    kept_ += length_ - next_;
    next_ = length_;
    text_[kept_] = 0;
    return kept_;
  }

 private:
  size_t FindInInput(size_t q, std::string_view marker) const {
    if (q >= length_) return std::string_view::npos;
    const void* at = memmem(text_ + q, length_ - q, marker.data(), marker.size());
    return at ? static_cast<size_t>(static_cast<const char*>(at) - text_) : std::string_view::npos;
  }

  char* text_;
  size_t length_;
  // kept_ <= next_ <= length_ holds throughout, which is why writing the result never overruns
  // unread input.
  size_t kept_ = 0;
  size_t next_ = 0;
  size_t searchedFrom_ = std::string_view::npos;
  size_t aheadAt_ = std::string_view::npos;
};

}  // namespace

int RemoveMarkedBlocks(char* text, const char* startMarker, const char* endMarker,
                       const char* exemptPrefix, int length) {
  if (!text || !startMarker || !endMarker || length == 0) return 0;
  size_t len = length < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(length));
  std::string_view start(startMarker);
  std::string_view end(endMarker);
  std::string_view exempt(exemptPrefix ? exemptPrefix : "");
  // Empty markers would match everywhere without shortening the text.
  if (start.empty() || end.empty()) return static_cast<int>(len);
  // With a positive length and no terminator within it, this writes text[length], so the buffer
  // needs length + 1 bytes.
  text[len] = 0;
  JoinedText joined(text, len);
  size_t from = 0;
  while (true) {
    size_t at = joined.Find(from, start);
    if (at == std::string_view::npos) break;
    size_t body = at + start.size();
    size_t close = joined.FindAhead(body, end);
    // Without an end marker after it no later block has one either.
    if (close == std::string_view::npos) break;
    // The null test is needed: an empty prefix matches everywhere, so a null one would otherwise
    // exempt every block. The search resumes one byte on, so blocks starting inside an exempt one
    // are still found.
    if (exemptPrefix && joined.MatchesAt(body, exempt)) {
      from = at + 1;
      continue;
    }
    joined.Remove(at, close + end.size());
    // Resume where a marker could have formed across the cut, or where an exempt test could now
    // read differently; everything before was already searched and stays as it was.
    size_t back = start.size() + exempt.size();
    // With markers "ab" and "z" and no prefix, "aabxzbyz" loses [1, 5) and becomes "abyz".
    // Stepping back 2 from 1 gives 0, where the newly formed "ab" is found.
    from = at > back ? at - back : 0;
  }
  return static_cast<int>(joined.Finish());
}

// out is emptied before text is read, so the two must be different objects.
int ExtractBetween(const CString& text, CString& out, const char* startMarker,
                   const char* endMarker) {
  out.Empty();
  if (!startMarker || !endMarker) return -1;
  const std::string& s = text.str();
  size_t start = s.find(startMarker);
  if (start == std::string::npos) return -1;
  size_t body = start + std::strlen(startMarker);
  // Quoted sections become spaces so that a marker inside quotes is not found.
  std::string masked = s.substr(body);
  char open = 0;
  for (char& c : masked) {
    if (open) {
      if (c == open) open = 0;
      c = ' ';
    } else if (c == '"' || c == '\'') {
      open = c;
      c = ' ';
    }
  }
  // Masking keeps the length, so this offset also fits the unmasked text. With "(" and ")" on
  // "f(')' x)", end is 5 and out is "')' x". Quotes are always masked, so an end marker holding
  // one is never found.
  size_t end = masked.find(endMarker);
  if (end == std::string::npos) return -1;
  out = CString(s.substr(body, end));
  return static_cast<int>(start);
}

bool IsCoreAttribute(const char* name) {
  if (!name) return false;
  static const char* const kCore[] = {
      "id",          "title",      "xml:lang",    "dir",       "onclick",
      "ondblclick",  "onmousedown", "onmouseup",  "onmouseover", "onmouseout",
      "onkeypress",  "onkeydown",  "onkeyup"};
  size_t len = strnlen(name, 1024);
  if (len >= 1024) return false;
  for (const char* core : kCore)
    if (AsciiEqualsNoCase(std::string_view(name, len), core)) return true;
  return false;
}

void CopyAttributeMap(CMapStringToString& dest, const CMapStringToString& source, int lowerCase) {
  // Emptying dest would also empty the source if they are the same map, so the copy is made first.
  if (&dest == &source) {
    CMapStringToString copy(source);
    CopyAttributeMap(dest, copy, lowerCase);
    return;
  }
  dest.RemoveAll();
  for (const auto& [key, value] : source)
    dest.SetAt(lowerCase ? CString(AsciiLower(key.str())) : key, value);
}

void TrimLineBreaks(CString& text, int side) {
  std::string& s = text.str();
  if (side >= 0) {
    size_t end = s.size();
    while (end > 0 && IsLineBreak(s[end - 1])) --end;
    s.erase(end);
  }
  if (side <= 0) {
    size_t begin = 0;
    while (begin < s.size() && IsLineBreak(s[begin])) ++begin;
    s.erase(0, begin);
  }
}

// Nothing takes the place of a removed break: words on two lines are joined.
void RemoveLineBreaks(CString& text) {
  std::string& s = text.str();
  std::erase_if(s, IsLineBreak);
}

void CollapseWhitespaceRuns(CString& text) {
  std::string& s = text.str();
  size_t begin = 0, end = s.size();
  while (begin < end && (s[begin] == '\r' || s[begin] == '\n')) ++begin;
  while (end > begin && (s[end - 1] == '\r' || s[end - 1] == '\n')) --end;
  std::string out;
  out.reserve(end - begin);
  bool inRun = false;
  for (size_t i = begin; i < end; ++i) {
    const char c = s[i];
    // A tab is no blank here; it is copied and ends a run. Spaces at either end shrink to one but
    // are not removed.
    const bool blank = c == ' ' || c == '\r' || c == '\n';
    if (blank && inRun) continue;
    out += blank ? ' ' : c;
    inRun = blank;
  }
  s = std::move(out);
}

void TrimSpaces(char* text, int side) {
  if (!text) return;
  size_t len = std::strlen(text);
  if (side == 1) {
    size_t begin = 0;
    while (text[begin] == ' ') ++begin;
    // The count includes the terminator, and memmove is needed because the ranges overlap.
    std::memmove(text, text + begin, len - begin + 1);
  } else {
    while (len > 0 && text[len - 1] == ' ') text[--len] = 0;
  }
}

// ASCII letters only; a capital with an accent does not count.
bool HasUpperCase(const char* text) {
  if (!text) return false;
  for (; *text; ++text)
    if (*text >= 'A' && *text <= 'Z') return true;
  return false;
}

// Fills out from its end while reading forward, keeping the bytes of each character in order: for
// "aé" the "a" goes to index 2 and the two bytes of "é" to 0.
void ReorderBidiText(CString& text, int reverse) {
  if (!reverse) return;
  std::string_view in = text.str();
  std::string out(in.size(), '\0');
  size_t i = 0;
  size_t write = in.size();
  while (i < in.size()) {
    // A byte that starts no valid sequence moves on its own.
    size_t n = static_cast<size_t>(std::max(1, Utf8SequenceLength(in.substr(i))));
    write -= n;
    out.replace(write, n, in.substr(i, n));
    i += n;
  }
  text.str() = std::move(out);
}
