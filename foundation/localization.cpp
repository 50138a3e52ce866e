#include "foundation/localization.h"

#include <cstring>
#include <string>
#include <vector>

#include "foundation/file_helpers.h"
#include "foundation/resource_text.h"
#include "foundation/services/fetch.h"
#include "foundation/str_buf.h"
#include "foundation/text_helpers.h"
#include "foundation/xml_helpers.h"
#include "foundation/xml_transform.h"
#include "platform/system/file_system.h"
#include "platform/xml/xml_document.h"

namespace {

constexpr int kRtHtml = 23;

// Inline XML holds the root's start tag; anything else is an address. The tag may carry
// attributes (xml:lang) or be written with a blank before ">".
bool IsInlineDocument(const char* text) {
  static constexpr char kTag[] = "<localization";
  for (const char* at = std::strstr(text, kTag); at; at = std::strstr(at + 1, kTag)) {
    char next = at[sizeof kTag - 1];
    if (next == '>' || next == '/' || IsBlank(next))
      return true;
  }
  return false;
}

CString Normalised(const char* text) {
  CString s(text);
  s.MakeUpper();
  s.Trim();
  return s;
}

// Room for the keys of a document of that many bytes. A key repeats the path of its element, so
// a document of deep paths holding many entries would otherwise build a thousand times its size.
size_t KeyBudget(size_t documentBytes) { return 4 * documentBytes + (64u << 10); }

// Appends the entries below the root in document order. Comments give none; a text node gives
// its element's path; any other node the path, "/" and its node name ("#cdata-section").
// False, with the lists in any state, when the keys pass the budget.
bool CollectEntries(const XmlNode& root, int codePage, size_t keyBudget, CStringList& keys,
                    CStringList& texts) {
  struct Level {
    XmlNode element;
    CString path;
  };
  std::vector<Level> open{{root, CString()}};
  size_t keyBytes = 0;
  XmlNode node = root.firstChild();
  while (!open.empty()) {
    if (!node) {
      node = open.back().element.nextSibling();
      open.pop_back();
      if (open.empty()) break;
      continue;
    }
    DOMNodeType type = node.nodeType();
    const CString& path = open.back().path;
    if (type == NODE_ELEMENT) {
      CString name(node.nodeName());
      open.push_back({node, path.IsEmpty() ? name : path + "/" + name});
      node = node.firstChild();
      continue;
    }
    if (type != NODE_COMMENT) {
      CString name;
      CString text;
      GetNodeNameAndText(node, name, text, TRUE, static_cast<UINT>(codePage));
      if (!name.IsEmpty()) {
        CString key = type == NODE_TEXT ? path : path + "/" + name;
        keyBytes += static_cast<size_t>(key.GetLength());
        if (keyBytes > keyBudget) return false;
        keys.AddTail(key);
        texts.AddTail(text);
      }
    }
    node = node.nextSibling();
  }
  return true;
}

}  // namespace

Localization::Localization(const char* text, const char* language, ControlServices* owner,
                           bool noFilter)
    : owner_(owner) {
  if (text) Load(text, language, noFilter);
}

Localization::~Localization() = default;

int Localization::Load(const char* text, const char* language, bool noFilter) {
  loaded_ = true;
  codePage_ = CodePageForLanguage(language);
  try {
    lastLoadSucceeded_ = LoadDocument(text ? text : "", language ? language : "", noFilter);
  } catch (...) {
    // The previous entries stay, as after any other failed load.
    lastLoadSucceeded_ = false;
  }
  return 1;
}

bool Localization::LoadDocument(const char* text, const char* language, bool noFilter) {
  XmlDocument doc = XmlDocument::Create();
  if (!doc) return false;
  doc.setValidateOnParse(false);

  CString cachePath;
  bool parsed = false;
  size_t documentBytes = 0;
  if (IsInlineDocument(text)) {
    documentBytes = std::strlen(text);
    parsed = doc.loadXML(std::string_view(text, documentBytes));
  } else {
    CString localPath;
    StrBuf bytes;
    // A regular file only: a named pipe or a device would never end.
    parsed = FetchToLocalFile(owner_, text, localPath, &cachePath) == 1 &&
             ReadFileToString(localPath, bytes) &&
             doc.loadBytes(std::string_view(bytes.GetBuffer(), static_cast<size_t>(bytes.GetLength())));
    documentBytes = static_cast<size_t>(bytes.GetLength());
  }
  if (parsed && !noFilter && *language) parsed = FilterXMLByLanguage(doc, language) != 0;
  if (!parsed) {
    // A broken download must not be served again from the cache.
    if (!cachePath.IsEmpty()) DeleteFile(cachePath.str());
    return false;
  }

  XmlNode root = doc.documentElement();
  if (!root) return false;
  CStringList keys;
  CStringList texts;
  if (!CollectEntries(root, codePage_, KeyBudget(documentBytes), keys, texts)) return false;
  keys_.swap(keys);
  texts_.swap(texts);
  IndexEntries();
  return true;
}

void Localization::LoadLanguage(const char* language) {
  StrBuf resource;
  if (!LoadResourceToString(LanguageResourceName(language), resource, kRtHtml)) return;
  fallback_ = std::make_unique<Localization>(resource.GetBuffer(), language, owner_, true);
}

void Localization::IndexEntries() {
  index_.clear();
  index_.reserve(static_cast<size_t>(keys_.GetCount()));
  auto text = texts_.begin();
  for (const CString& key : keys_) {
    CString trimmed = *text++;
    trimmed.Trim();
    index_.emplace(Normalised(key).str(), std::move(trimmed));  // the first entry of a key wins
  }
}

CString Localization::GetString(const char* key, const char* defaultText) const {
  if (key) {
    auto found = index_.find(Normalised(key).str());
    if (found != index_.end()) return found->second;
  }
  if (loaded_) return CString(key);
  if (fallback_) return fallback_->GetString(key, defaultText);
  return CString(defaultText);
}

int FindInStringList(const CStringList* list, const char* text, bool normalise) {
  if (!list || !text) return -1;
  CString wanted = normalise ? Normalised(text) : CString(text);
  int index = 0;
  for (const CString& entry : *list) {
    if ((normalise ? Normalised(entry) : entry) == wanted) return index;
    ++index;
  }
  return -1;
}

bool GetStringListItem(const CStringList* list, int index, CString& text) {
  text.Empty();
  if (!list || index < 0 || index >= list->GetCount()) return false;
  auto it = list->begin();
  std::advance(it, index);
  text = *it;
  text.Trim();
  return true;
}

CString LanguageResourceName(const char* language) {
  CString name = CString("IDR_") + (language ? language : "");
  name.MakeUpper();
  return name;
}

int CodePageForLanguage(const char* language) {
  return language && std::strcmp(language, "cn") == 0 ? 936 : 0;
}
