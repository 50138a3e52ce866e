/*
 * Checks, converts and compares text held as UTF-8. Utf8SequenceLength alone decides what a valid
 * sequence is; the validity check, the conversion to UTF-16 and CodePointAt build on it, and
 * invalid input advances one byte at a time so that loops always end. The grapheme functions turn
 * a small window around an offset into UTF-16, let Qt find the boundary and map it back to bytes.
 * Functions named Ascii leave bytes from 0x80 up alone, while the Utf8 case functions go through
 * Qt's Unicode rules.
 */
#include "platform/text_encoding.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace {

// Invalid sequences become U+FFFD here, so the case functions do not return such bytes unchanged.
QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQString(const QString& text) {
  QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

// Writes whatever it is given: surrogates and values above 0x10FFFF are not refused, so callers
// must pass real code points. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Returns 0 for empty, cut-off or invalid input. E2 82 AC gives 2, then 0x82, then 0x20AC, and so
// length 3.
int Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  auto b = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = b(0);
  if (lead < 0x80) return 1;
  int n;
  // The smallest value that needs n bytes; anything lower is an overlong form. C0 80 decodes to 0,
  // below 0x80, and is refused.
  char32_t min;
  char32_t cp;
  if ((lead & 0xE0) == 0xC0) { n = 2; min = 0x80; cp = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { n = 3; min = 0x800; cp = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { n = 4; min = 0x10000; cp = lead & 0x07; }
  else return 0;
  if (text.size() < static_cast<size_t>(n)) return 0;
  for (int i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  // Surrogates are refused too: ED A0 80 would decode to 0xD800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    int n = Utf8SequenceLength(text.substr(i));
    if (n == 0) return false;
    i += static_cast<size_t>(n);
  }
  return true;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input, as no sequence gives more UTF-16 units than it has bytes.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    int n = Utf8SequenceLength(text.substr(i));
    if (n == 0) {
      // Each invalid byte gives its own U+FFFD, and reading resumes at the next byte.
      out += u'\xFFFD';
      ++i;
      continue;
    }
    auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    char32_t cp;
    switch (n) {
      case 1: cp = b(0); break;
      case 2: cp = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F); break;
      case 3: cp = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F); break;
      default:
        cp = ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600; its upper bits 0x3D give D83D and its lower ten bits 0x200 give
      // DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += static_cast<size_t>(n);
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // The reverse of the split in Utf8ToUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600. The extra step of i skips the second half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A surrogate without its partner has no UTF-8 form, so U+FFFD takes its place.
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

bool IsWordCodePoint(char32_t c) {
  if (c > 0x10FFFF) return false;
  const QChar::Category category = QChar::category(c);
  // Combining marks count, so a letter written as "e" and U+0301 does not break a word.
  return QChar::isLetterOrNumber(c) || category == QChar::Mark_NonSpacing ||
         category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing;
}

bool IsSpaceCodePoint(char32_t c) { return c <= 0x10FFFF && QChar::isSpace(c); }

namespace {

// A cluster is rarely longer than a few code points; the window reaches this far on each side.
constexpr size_t kClusterWindow = 64;

// The start of the character that holds the byte offset (a stray byte is a character).
size_t CharacterStart(std::string_view text, size_t offset) {
  size_t start = offset;
  // Three steps back are enough, since a sequence has at most four bytes.
  while (start > 0 && offset - start < 3 &&
         (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
    --start;
  size_t length = 1;
  CodePointAt(text, start, &length);
  // The sequence found must reach over the offset. In C3 A9 A9 the offset 2 leads back to 0, but
  // that character ends at 2, so the last byte stands alone.
  return start + length > offset ? start : offset;
}

// The window around the offset as UTF-16, with the byte offset of each UTF-16 unit's
// character (and of the window's end after the last).
struct ClusterWindow {
  QString units;
  // One entry more than units, never decreasing; both halves of a surrogate pair hold the same
  // byte offset.
  std::vector<size_t> byteOf;
  size_t Offset(qsizetype unit) const { return byteOf[static_cast<size_t>(unit)]; }
  // The first unit at or after the byte, which for a surrogate pair is its first half.
  qsizetype UnitAt(size_t byte) const {
    for (size_t i = 0; i < byteOf.size(); ++i)
      if (byteOf[i] >= byte) return static_cast<qsizetype>(i);
    return units.size();
  }
};

ClusterWindow MakeWindow(std::string_view text, size_t offset) {
  ClusterWindow w;
  // Both ends are moved to character starts, so the window does not cut a sequence apart.
  size_t begin = offset > kClusterWindow ? CharacterStart(text, offset - kClusterWindow) : 0;
  size_t end = std::min(text.size(), offset + kClusterWindow);
  end = end < text.size() ? CharacterStart(text, end) : end;
  for (size_t i = begin; i < end;) {
    size_t length = 1;
    char32_t c = CodePointAt(text, i, &length);
    // CodePointAt returns a stray byte as its own value; without this, Qt would see byte E9 as the
    // letter U+00E9.
    if (length == 1 && static_cast<unsigned char>(text[i]) >= 0x80) c = 0xFFFD;
    const char32_t units[2] = {c, 0};
    const QString piece = QString::fromUcs4(units, 1);
    for (qsizetype k = 0; k < piece.size(); ++k) w.byteOf.push_back(i);
    w.units += piece;
    i += length;
  }
  // Lets a boundary after the last unit map to the window's end.
  w.byteOf.push_back(end);
  return w;
}

}  // namespace

size_t NextGraphemeBoundary(std::string_view text, size_t offset) {
  if (offset >= text.size()) return text.size();
  offset = CharacterStart(text, offset);
  ClusterWindow w = MakeWindow(text, offset);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, w.units);
  finder.setPosition(w.UnitAt(offset));
  qsizetype next = finder.toNextBoundary();
  // A cluster that runs past the window is cut at the window's end.
  if (next < 0 || static_cast<size_t>(next) >= w.byteOf.size()) return w.byteOf.back();
  size_t result = w.Offset(next);
  // Guarantees progress by at least one character, so a caller stepping through the text cannot
  // get stuck. The maximum with 1 covers a stray byte, whose length is 0.
  return result > offset ? result : offset + std::max<size_t>(1, Utf8SequenceLength(text.substr(offset)));
}

size_t PreviousGraphemeBoundary(std::string_view text, size_t offset) {
  if (offset == 0) return 0;
  offset = std::min(offset, text.size());
  // An offset inside a character counts as its start; the end of the text has no byte to look at.
  if (offset < text.size()) offset = CharacterStart(text, offset);
  ClusterWindow w = MakeWindow(text, offset);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, w.units);
  finder.setPosition(w.UnitAt(offset));
  qsizetype previous = finder.toPreviousBoundary();
  // Also reached when the offset was moved back to 0.
  if (previous < 0) return w.byteOf.front();
  size_t result = w.Offset(previous);
  // Steps back one whole character if the boundary found does not lie before the offset.
  return result < offset ? result : CharacterStart(text, offset - 1);
}

// The result may differ in length from the input, so byte offsets do not carry over.
std::string Utf8ToLower(std::string_view text) { return FromQString(ToQString(text).toLower()); }

std::string Utf8FoldCase(std::string_view text) {
  return FromQString(ToQString(text).toCaseFolded());
}

// Negative, zero or positive, ordered by code values and not by the user's locale.
int Utf8CompareNoCase(std::string_view a, std::string_view b) {
  return ToQString(a).compare(ToQString(b), Qt::CaseInsensitive);
}

char AsciiToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
char AsciiToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiToLower(c);
  return out;
}

bool AsciiEqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiToLower(a[i]) != AsciiToLower(b[i])) return false;
  return true;
}

char16_t Windows1252ToUnicode(unsigned char byte) {
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // Outside 0x80 to 0x9F the byte is already its code point. 0x85 takes index 5 and gives 0x2026.
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

// The result points into text, so it is valid only as long as that is.
std::string_view CutUtf8(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // This is the first byte dropped. For 61 C3 A9 and a limit of 2 it is A9, a continuation byte,
  // so the cut moves to 1 and only 61 remains.
  size_t end = maxBytes;
  // Step back over continuation bytes to the start of the cut sequence.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

bool AsciiStartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && AsciiEqualsNoCase(text.substr(0, prefix.size()), prefix);
}

size_t AsciiFindNoCase(std::string_view text, std::string_view needle, size_t from) {
  // An empty needle is found at from itself, up to and including the end of the text.
  if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
  if (needle.size() > text.size()) return std::string_view::npos;
  const char first = AsciiToLower(needle[0]);
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    // Comparing the first character saves a full comparison at most positions.
    if (AsciiToLower(text[i]) == first &&
        AsciiEqualsNoCase(text.substr(i, needle.size()), needle)) {
      return i;
    }
  }
  return std::string_view::npos;
}

// Goes by whole ranges, so digits and marks inside them count as well.
bool IsRightToLeftCodePoint(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) ||    // Hebrew to Arabic Extended-A
         (c >= 0xFB1D && c <= 0xFDFF) ||    // Hebrew and Arabic presentation forms
         (c >= 0xFE70 && c <= 0xFEFE) ||    // Arabic presentation forms B (not U+FEFF)
         (c >= 0x10800 && c <= 0x10FFF) ||  // Cypriot to the Arabic extensions
         (c >= 0x1E800 && c <= 0x1EFFF);    // Mende Kikakui, Adlam, Arabic mathematics
}

// pos must lie inside the text. Length 1 with a value from 0x80 up means a stray byte; a real
// U+00E9 has length 2.
char32_t CodePointAt(std::string_view text, size_t pos, size_t* length) {
  auto lead = static_cast<unsigned char>(text[pos]);
  int n = lead < 0x80 ? 1 : Utf8SequenceLength(text.substr(pos));
  if (n < 2) {
    *length = 1;
    return lead;
  }
  // Strips the length bits from the lead byte: the mask is 0x1F for two bytes, 0x0F for three and
  // 0x07 for four.
  char32_t c = lead & (0xFF >> (n + 1));
  for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
  *length = static_cast<size_t>(n);
  return c;
}

bool HasRightToLeftChars(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    // ASCII is passed over without decoding, as no right-to-left range starts below 0x0590.
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t length = 1;
    char32_t c = CodePointAt(text, i, &length);
    if (length > 1 && IsRightToLeftCodePoint(c)) return true;
    i += length;
  }
  return false;
}
