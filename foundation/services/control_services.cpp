/*
 * Normalises element lists and looks names up in them by plain text search.
 */
#include "foundation/services/control_services.h"

#include <string>

#include "foundation/text_helpers.h"

CString ControlServices::NormalizeElementList(const CString& text) {
  std::string list;
  for (char c : text.str()) {
    if (!IsAsciiSpace(c)) list += c;
  }
  if (list.empty()) return CString();
  if (list.front() != ',') list.insert(list.begin(), ',');
  if (list.back() != ',') list += ',';
  return CString(std::move(list));
}

bool ControlServices::IsListedElement(const CString& normalizedList, const CString& name) {
  if (name.IsEmpty() || normalizedList.IsEmpty()) return false;
  // The commas around the name make the match whole: "b" is not found in ",sub,".
  return normalizedList.Find("," + name + ",") >= 0;
}
