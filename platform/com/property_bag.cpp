/*
 * Keeps named values in the order of their first writing and turns them into a byte stream and
 * back. The vector holds the names and values, and the index maps each lower-cased name to its
 * position there, so the two have to change together. Encoding walks the vector; decoding fills a
 * separate bag through Write and hands it over once the whole stream has proved well formed.
 */
#include "platform/com/property_bag.h"

#include <cstring>

#include "platform/text_encoding.h"

namespace {

// A null name shares the key of the empty name, so Read and Has accept null; Write refuses it
// before coming here.
std::string Key(const char* name) { return AsciiLower(name ? name : ""); }

constexpr char kMagic[4] = {'Q', 'N', 'P', 'B'};

void PutNumber(std::string& out, std::uint32_t n) {
  // Shifting puts the lowest byte first whatever the machine's own order: 258 is written as 02 01
  // 00 00.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
}
void PutText(std::string& out, const std::string& text) {
  PutNumber(out, static_cast<std::uint32_t>(text.size()));
  out += text;
}

// Reads from the front of a stream; every read fails once the stream runs short.
class StreamReader {
 public:
  // Only a view is kept, so the bytes must outlive the reader.
  explicit StreamReader(std::string_view bytes) : rest_(bytes) {}
  bool Number(std::uint32_t& n) {
    if (rest_.size() < 4) return false;
    n = 0;
    // The unsigned char cast keeps a byte of 0x80 or more from spreading its sign: without it, FF
    // 00 00 00 could read as 4294967295 instead of 255.
    for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
    rest_.remove_prefix(4);
    return true;
  }
  bool Byte(unsigned char& b) {
    if (rest_.empty()) return false;
    b = static_cast<unsigned char>(rest_[0]);
    rest_.remove_prefix(1);
    return true;
  }
  bool Text(std::string& text) {
    std::uint32_t length;
    // The length is checked before any text is copied. On failure its four bytes may already be
    // consumed, so the caller must give up rather than read on.
    if (!Number(length) || length > rest_.size()) return false;
    text.assign(rest_.data(), length);
    rest_.remove_prefix(length);
    return true;
  }
  bool AtEnd() const { return rest_.empty(); }
  size_t Left() const { return rest_.size(); }

 private:
  std::string_view rest_;
};

bool ReadValue(StreamReader& in, Variant& value) {
  unsigned char type;
  if (!in.Byte(type)) return false;
  std::uint32_t n;
  std::string text;
  switch (type) {
    case VT_EMPTY: value = Variant(); return true;
    // Passing through a signed 32-bit number restores the sign where long is wider: FF FF FF FF
    // gives -1, not 4294967295.
    case VT_I4: if (!in.Number(n)) return false; value = Variant(static_cast<long>(static_cast<std::int32_t>(n))); return true;
    case VT_BOOL: { unsigned char b; if (!in.Byte(b) || b > 1) return false; value = Variant(b == 1); return true; }
    case VT_BSTR: if (!in.Text(text)) return false; value = Variant(Bstr(Utf8ToUtf16(text))); return true;
    // An unknown type has no known length to skip, so reading cannot go on past it.
    default: return false;
  }
}

void WriteValue(std::string& out, const Variant& value) {
  switch (value.Type()) {
    case VT_I4:
      out += static_cast<char>(VT_I4);
      PutNumber(out, static_cast<std::uint32_t>(value.ToLong()));
      return;
    case VT_BOOL:
      out += static_cast<char>(VT_BOOL);
      out += static_cast<char>(value.ToBool() ? 1 : 0);
      return;
    case VT_EMPTY:
      out += static_cast<char>(VT_EMPTY);
      return;
    default:  // texts, and doubles in their text form
      out += static_cast<char>(VT_BSTR);
      PutText(out, value.ToBstr().ToUtf8());
      return;
  }
}

}  // namespace

HRESULT PropertyBag::Read(const char* name, Variant& value) const {
  auto it = index_.find(Key(name));
  if (it == index_.end()) return E_INVALIDARG;
  value = items_[it->second].second;
  return S_OK;
}

HRESULT PropertyBag::Write(const char* name, const Variant& value) {
  if (!name) return E_POINTER;
  // The size before the append is the position a new item will get. For a known name emplace
  // changes nothing and gives the old position: writing "A", "B", then "a" replaces the value at 0
  // and keeps the spelling "A".
  auto [it, added] = index_.emplace(Key(name), items_.size());
  if (added)
    items_.emplace_back(CString(name), value);
  else
    items_[it->second].second = value;
  return S_OK;
}

bool PropertyBag::Has(const char* name) const { return index_.count(Key(name)) != 0; }

void PropertyBag::Clear() {
  items_.clear();
  index_.clear();
}

std::string EncodePropertyStream(const PropertyBag& bag) {
  std::string out(kMagic, sizeof kMagic);
  PutNumber(out, static_cast<std::uint32_t>(bag.Items().size()));
  for (const auto& [name, value] : bag.Items()) {
    PutText(out, name.str());
    WriteValue(out, value);
  }
  return out;
}

bool DecodePropertyStream(std::string_view bytes, PropertyBag& bag) {
  // Cleared before the first check, so that each early return leaves the bag empty.
  bag.Clear();
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  StreamReader in(bytes.substr(sizeof kMagic));
  std::uint32_t count;
  // Each value takes at least five bytes (an empty name and a type), which bounds the count.
  if (!in.Number(count) || count > in.Left() / 5) return false;
  PropertyBag read;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string name;
    Variant value;
    if (!in.Text(name) || !ReadValue(in, value)) return false;
    // Names that differ only in case fall together here and the later value wins, so the bag may
    // hold fewer items than count.
    read.Write(name.c_str(), value);
  }
  if (!in.AtEnd()) return false;
  bag = std::move(read);
  return true;
}
