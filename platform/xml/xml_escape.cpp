#include "platform/xml/xml_escape.h"

#include <libxml/HTMLparser.h>

#include <mutex>
#include <string>
#include <unordered_map>

std::string EscapeXmlAttributeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out += c;
    }
  }
  return out;
}

char32_t LookupCharacterEntity(std::string_view name) {
  // libxml2 scans its table for every lookup; names found are kept, so a text full of "&nbsp;"
  // costs one scan. Unknown names are not kept: their number has no bound.
  static std::mutex lock;
  static std::unordered_map<std::string, char32_t> found;
  if (name.empty() || name.size() > 16) return 0;
  std::string key(name);
  std::lock_guard<std::mutex> guard(lock);
  auto it = found.find(key);
  if (it != found.end()) return it->second;
  const htmlEntityDesc* entity = htmlEntityLookup(reinterpret_cast<const xmlChar*>(key.c_str()));
  if (!entity) return 0;
  found.emplace(std::move(key), entity->value);
  return entity->value;
}
