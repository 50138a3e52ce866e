#include "platform/xml/document_bounds.h"

#include <libxml/entities.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace qnxml {
namespace {

// The characters of markup the scan looks for, whatever the encoding writes them as.
enum class Mark : char {
  Other, Open, Close, Equals, Quote, Apostrophe, Bang, Question, Dash, OpenBracket, Bracket
};

// Reads the text as a sequence of code units of one to four bytes.
class Units {
 public:
  explicit Units(std::string_view bytes) : bytes_(bytes) {
    auto at = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100; };
    auto starts = [&](std::initializer_list<unsigned> b) {
      size_t i = 0;
      for (unsigned v : b)
        if (at(i++) != v) return false;
      return true;
    };
    if (starts({0, 0, 0xFE, 0xFF}) || starts({0, 0, 0, '<'})) {
      width_ = 4;
      bigEndian_ = true;
    } else if (starts({0xFF, 0xFE, 0, 0}) || starts({'<', 0, 0, 0})) {
      width_ = 4;
    } else if (starts({0xFE, 0xFF}) || starts({0, '<'})) {
      width_ = 2;
      bigEndian_ = true;
    } else if (starts({0xFF, 0xFE}) || starts({'<', 0})) {
      width_ = 2;
    } else if (starts({0x4C, 0x6F, 0xA7, 0x94})) {
      ebcdic_ = true;  // "<?xm"
    }
  }

  size_t Count() const { return bytes_.size() / width_; }

  // The first unit at or after i that opens markup, or Count().
  size_t NextOpen(size_t i) const {
    const size_t n = Count();
    if (width_ == 1 && !ebcdic_) {
      size_t at = bytes_.find('<', i);
      return at == std::string_view::npos ? n : at;
    }
    while (i < n && At(i) != Mark::Open) ++i;
    return i;
  }

  Mark At(size_t i) const {
    if (width_ == 1 && !ebcdic_) return FromAscii(static_cast<unsigned char>(bytes_[i]));
    std::uint32_t unit = 0;
    for (size_t k = 0; k < width_; ++k) {
      auto b = static_cast<unsigned char>(bytes_[i * width_ + (bigEndian_ ? k : width_ - 1 - k)]);
      unit = unit << 8 | b;
    }
    return ebcdic_ ? FromEbcdic(unit) : FromAscii(unit);
  }

 private:
  static Mark FromAscii(std::uint32_t c) {
    switch (c) {
      case '<': return Mark::Open;
      case '>': return Mark::Close;
      case '=': return Mark::Equals;
      case '"': return Mark::Quote;
      case '\'': return Mark::Apostrophe;
      case '!': return Mark::Bang;
      case '?': return Mark::Question;
      case '-': return Mark::Dash;
      case '[': return Mark::OpenBracket;
      case ']': return Mark::Bracket;
      default: return Mark::Other;
    }
  }
  static Mark FromEbcdic(std::uint32_t c) {
    switch (c) {
      case 0x4C: return Mark::Open;
      case 0x6E: return Mark::Close;
      case 0x7E: return Mark::Equals;
      case 0x7F: return Mark::Quote;
      case 0x7D: return Mark::Apostrophe;
      case 0x5A: case 0x4F: return Mark::Bang;
      case 0x6F: return Mark::Question;
      case 0x60: return Mark::Dash;
      case 0xAD: case 0xBA: return Mark::OpenBracket;
      case 0xBD: case 0xBB: return Mark::Bracket;
      default: return Mark::Other;
    }
  }

  std::string_view bytes_;
  size_t width_ = 1;
  bool bigEndian_ = false;
  bool ebcdic_ = false;
};

// The position after the first run of `close` at or after i (a comment's "-->", a processing
// instruction's "?>", a CDATA section's "]]>"), or n.
size_t SkipPast(const Units& text, size_t i, size_t n, Mark first, int firstCount) {
  int run = 0;
  for (; i < n; ++i) {
    Mark m = text.At(i);
    if (m == Mark::Close && run >= firstCount) return i + 1;
    run = m == first ? run + 1 : 0;
  }
  return n;
}

}  // namespace

bool AttributeCountsWithinLimit(std::string_view bytes) {
  Units text(bytes);
  const size_t n = text.Count();
  size_t i = 0;
  while (i < n) {
    i = text.NextOpen(i);
    if (i >= n || ++i >= n) break;
    Mark next = text.At(i);
    if (next == Mark::Question) {
      i = SkipPast(text, i + 1, n, Mark::Question, 1);
      continue;
    }
    if (next == Mark::Bang) {
      // A comment or a CDATA section is skipped whole; a declaration is read on as text.
      Mark after = i + 1 < n ? text.At(i + 1) : Mark::Other;
      if (after == Mark::Dash)
        i = SkipPast(text, i + 1, n, Mark::Dash, 2);
      else if (after == Mark::OpenBracket)
        i = SkipPast(text, i + 1, n, Mark::Bracket, 2);
      continue;
    }
    if (next == Mark::Close || next == Mark::Equals) continue;
    // A start or end tag: "=" outside quoted values, up to the ">" that closes it. A "<" ends it
    // even inside quotes: no value holds one, so a stray quote cannot hide the next tag.
    size_t equals = 0;
    Mark quote = Mark::Other;
    for (; i < n; ++i) {
      Mark m = text.At(i);
      if (m == Mark::Open) break;
      if (quote != Mark::Other) {
        if (m == quote) quote = Mark::Other;
      } else if (m == Mark::Quote || m == Mark::Apostrophe) {
        quote = m;
      } else if (m == Mark::Equals) {
        if (++equals > kMaxAttributesPerTag) return false;
      } else if (m == Mark::Close) {
        break;
      }
    }
  }
  return true;
}

namespace {

constexpr int kUnmeasurable = 1 << 30;

class NestingMeasure {
 public:
  explicit NestingMeasure(xmlDocPtr doc) : doc_(doc) {}

  // The deepest nesting below the parent of `first`, over first and its following siblings. A
  // loop over the tree; it calls itself only for entities, each measured once.
  int OfList(xmlNodePtr first, int entityLevel) {
    int deepest = 0;
    int level = 0;  // elements open between the list and `node`
    for (xmlNodePtr node = first; node;) {
      if (node->type == XML_ELEMENT_NODE) {
        deepest = std::max(deepest, level + 1);
        if (node->children) {
          ++level;
          node = node->children;
          continue;
        }
      } else if (node->type == XML_ENTITY_REF_NODE) {
        deepest = std::max(deepest, level + OfEntity(node->name, entityLevel));
      }
      while (!node->next && level > 0) {
        node = node->parent;
        --level;
      }
      node = node->next;
    }
    return deepest;
  }

 private:
  int OfEntity(const xmlChar* name, int entityLevel) {
    xmlEntityPtr entity = xmlGetDocEntity(doc_, name);
    if (!entity || entity->etype != XML_INTERNAL_GENERAL_ENTITY) return 0;
    auto known = depths_.find(entity);
    if (known != depths_.end()) return known->second;
    // A loop, or nesting of entities no parse accepts: refused as too deep.
    if (entityLevel > 64) return kUnmeasurable;
    depths_[entity] = kUnmeasurable;
    int depth = OfList(entity->children, entityLevel + 1);
    depths_[entity] = depth;
    return depth;
  }

  xmlDocPtr doc_;
  std::unordered_map<xmlEntityPtr, int> depths_;
};

}  // namespace

int NestingDepth(xmlDocPtr doc) {
  if (!doc) return 0;
  return NestingMeasure(doc).OfList(doc->children, 0);
}

}  // namespace qnxml
