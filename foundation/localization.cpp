#include "foundation/localization.h"

#include <cstring>
#include <string>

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

// Appends the entries of `node` and its descendants. Comments give none; a text node gives its
// element's path; any other node the path, "/" and its node name ("#cdata-section").
void Walk(const XmlNode& node, const CString& path, bool top, int codePage, CStringList& keys,
          CStringList& texts) {
  DOMNodeType type = node.nodeType();
  if (type == NODE_ELEMENT) {
    CString own = path;
    if (!top) {
      CString name(node.nodeName());
      own = path.IsEmpty() ? name : path + "/" + name;
    }
    for (const XmlNode& child : node.childNodes()) Walk(child, own, false, codePage, keys, texts);
    return;
  }
  if (type == NODE_COMMENT) return;
  CString name;
  CString text;
  GetNodeNameAndText(node, name, text, TRUE, static_cast<UINT>(codePage));
  if (name.IsEmpty()) return;
  keys.AddTail(type == NODE_TEXT ? path : path + "/" + name);
  texts.AddTail(text);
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
  if (IsInlineDocument(text)) {
    parsed = doc.loadXML(std::string_view(text));
  } else {
    CString localPath;
    bool fetched = FetchToLocalFile(owner_, text, localPath, &cachePath) == 1;
    parsed = fetched && doc.load(localPath.str());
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
  Walk(root, CString(), true, codePage_, keys, texts);
  keys_.swap(keys);
  texts_.swap(texts);
  return true;
}

void Localization::LoadLanguage(const char* language) {
  StrBuf resource;
  if (!LoadResourceToString(LanguageResourceName(language), resource, kRtHtml)) return;
  fallback_ = std::make_unique<Localization>(resource.GetBuffer(), language, owner_, true);
}

CString Localization::GetString(const char* key, const char* defaultText) const {
  CString text;
  if (GetStringListItem(&texts_, FindInStringList(&keys_, key, true), text)) return text;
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
