/*
 * Reads and changes single declarations in the style attribute's text while leaving the other
 * declarations as written. The property methods fetch the attribute and pass its text to the
 * declaration methods, which find the name through FindProperty. Writing an empty value means
 * removal.
 */
#include "layout/tree/element.h"
#include "platform/text_encoding.h"

// Editing the inline "style" attribute as text.

namespace {

// Keeps "color" from matching inside "background-color", where the character before it is a
// hyphen.
bool IsNameStart(const std::string& text, size_t pos) {
  if (pos == 0) return true;
  char c = text[pos - 1];
  return c == ' ' || c == '\t' || c == ';';
}

bool MatchesAt(const std::string& text, size_t pos, const std::string& name) {
  return AsciiEqualsNoCase(std::string_view(text).substr(pos, name.size()), name);
}

// Finds the property: the position of its name and of its ":"; false when absent.
bool FindProperty(const std::string& text, const std::string& name, size_t& nameAt,
                  size_t& colonAt) {
  if (name.empty()) return false;
  for (size_t pos = 0; pos + name.size() <= text.size(); ++pos) {
    if (!IsNameStart(text, pos) || !MatchesAt(text, pos, name)) continue;
    size_t p = pos + name.size();
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    // A name without a colon after it is not a declaration, so the search moves on.
    if (p < text.size() && text[p] == ':') {
      nameAt = pos;
      colonAt = p;
      return true;
    }
  }
  return false;
}

}  // namespace

BOOL Element::GetStyleDeclaration(const CString& styleText, const CString& name, CString& value) {
  value.Empty();
  const std::string& text = styleText.str();
  size_t nameAt = 0, colonAt = 0;
  if (!FindProperty(text, name.str(), nameAt, colonAt)) return FALSE;
  size_t end = text.find(';', colonAt + 1);
  value = CString(text.substr(colonAt + 1, end == std::string::npos ? std::string::npos
                                                                    : end - colonAt - 1));
  value.Trim();
  return TRUE;
}

// The result tells whether the property was there before the call, not whether the text changed.
BOOL Element::SetStyleDeclaration(CString& styleText, const CString& name, const CString& value) {
  std::string& text = styleText.str();
  size_t nameAt = 0, colonAt = 0;
  bool present = FindProperty(text, name.str(), nameAt, colonAt);
  if (value.IsEmpty()) {
    if (present) {
      // Up to and including its ";", or to the end when it is the last declaration.
      size_t end = text.find(';', colonAt + 1);
      // Removing color from "color: red; top: 1" erases 10-0+1=11 characters and leaves " top: 1".
      text.erase(nameAt, end == std::string::npos ? std::string::npos : end - nameAt + 1);
    }
    return present;
  }
  if (present) {
    size_t end = text.find(';', colonAt + 1);
    // Supplies the missing semicolon of a last declaration: "color: red" set to blue becomes
    // "color: blue;".
    std::string rest = end == std::string::npos ? ";" : text.substr(end);
    text = text.substr(0, colonAt + 1) + " " + value.str() + rest;
    return TRUE;
  }
  size_t last = text.find_last_not_of(" \t\r\n");
  // Closes the last declaration first, or the new name would become part of its value.
  if (last != std::string::npos && text[last] != ';') text += ';';
  text += name.str() + ": " + value.str() + ";";
  return FALSE;
}

BOOL Element::GetStyleProperty(const CString& name, CString& value) {
  value.Empty();
  const CString* styleText = attributes.Find("style");
  if (!styleText) return FALSE;
  return GetStyleDeclaration(*styleText, name, value);
}

BOOL Element::SetStyleProperty(const CString& name, const CString& value) {
  const CString* styleText = attributes.Find("style");
  if (!styleText) {
    if (!value.IsEmpty()) attributes.Set("style", name + ": " + value);
    // FALSE means there was no style attribute before, even if one has just been created.
    return FALSE;
  }
  // Edits a copy, as the stored text is reached through a const pointer into the attributes.
  CString edited = *styleText;
  SetStyleDeclaration(edited, name, value);
  CString trimmed = edited;
  trimmed.Trim();
  // When only blanks remain, the attribute is removed and not stored empty.
  if (trimmed.IsEmpty()) attributes.Remove("style");
  else attributes.Set("style", edited);
  return TRUE;
}
