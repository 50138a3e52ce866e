#pragma once
#include <array>
#include <vector>

#include "platform/cstring.h"

// One definition of the subdocument service's describe answer: the elements of a tag are
// subdocuments identified by one attribute, and up to ten more attributes go with each request.
struct SubdocumentDefinition {
  static constexpr int kOptionCount = 10;
  CString elementName;  // compared with the tag name exactly
  CString idAttribute;
  std::array<CString, kOptionCount> optionAttributes;  // empty: that option is not used
};

// What a document knows of its subdocument service. Invariant: state is kDescribed only with
// the definitions of serviceURL's describe answer (possibly none); after a failure nothing is
// asked again until the control's SubdocumentURL differs from serviceURL.
struct SubdocumentState {
  static constexpr int kNotAsked = 0;
  static constexpr int kNoDefinitions = 1;  // asked, and no list came
  static constexpr int kDescribed = 2;

  int state = kNotAsked;
  // The service did not answer (no connection, no XML): every later call fails silently at
  // once instead of waiting on it again.
  bool unreachable = false;
  CString serviceURL;  // the address the state belongs to
  std::vector<SubdocumentDefinition> definitions;

  // Forgets everything: the next call describes the service at url again.
  void Reset(const CString& url) {
    state = kNotAsked;
    unreachable = false;
    serviceURL = url;
    definitions.clear();
  }
  // The first definition for the tag that names an id attribute; null when none does.
  const SubdocumentDefinition* Find(const CString& tagName) const {
    for (const SubdocumentDefinition& d : definitions)
      if (d.elementName == tagName && !d.idAttribute.IsEmpty()) return &d;
    return nullptr;
  }
};
