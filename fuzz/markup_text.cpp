// Runs the markup text helpers over arbitrary text: the first byte picks the markers and the
// replacement, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/str_buf.h"
#include "foundation/text_helpers.h"
#include "platform/cstring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kStarts[] = {"<?", "<!--", "<", "&"};
  static const char* const kEnds[] = {"?>", "-->", ">", ";"};
  static const char* const kExempt[] = {"xml", nullptr, "", "#"};
  // The low two bits choose one column of the three tables and the next bit sets exact: a first
  // byte of 5 gives pick 1, so "<!--" with "-->", and exact true.
  const int pick = data[0] & 3;
  const bool exact = (data[0] & 4) != 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  // RemoveMarkedBlocks takes a writable, zero-terminated buffer, so it gets a copy and text stays
  // whole for the calls below.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back(0);
  int length = RemoveMarkedBlocks(buffer.data(), kStarts[pick], kEnds[pick], kExempt[pick]);
  if (length < 0 || static_cast<size_t>(length) > text.size()) __builtin_trap();

  CString entities(text);
  RemoveUnknownEntities(entities, 1);
  if (entities.GetLength() > static_cast<int>(text.size())) __builtin_trap();

  StrBuf replaced(text.c_str());
  replaced.ReplaceAll(kStarts[pick], kEnds[pick], exact);

  // The remainder is taken of the whole byte, so 5 passes 2 here though pick is 1;
  // RemoveOpeningTag then works on what StripOuterTag left.
  CString tags(text);
  StripOuterTag(tags, data[0] % 3);
  RemoveOpeningTag(tags, "p");
  CString between;
  ExtractBetween(CString(text), between, kStarts[pick], kEnds[pick]);
  CString escaped(text);
  XmlEscapeText(escaped, exact);
  UnescapeBackslashes(escaped);
  return 0;
}
