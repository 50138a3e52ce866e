#pragma once
#include "platform/cstring.h"

// The built-in tables of element names, compared exactly (case-sensitive) unless said otherwise.
// Each table is a null-terminated list, in the order the factory and the loader expect.
namespace element_names {

extern const char* const kXhtmlNames[];      // all XHTML element names (85; del and ins twice)
extern const char* const kBlockNames[];      // 21
extern const char* const kListNames[];       // 6
extern const char* const kInlineNames[];     // 35
extern const char* const kHeadingNames[];    // 6
extern const char* const kHeadNames[];       // 9
extern const char* const kCaseFoldNames[];   // 45, lower-cased on load

bool IsInTable(const char* const table[], const CString& name);
bool IsXhtmlName(const CString& name);
bool IsBlockName(const CString& name);
bool IsListName(const CString& name);
bool IsInlineName(const CString& name);
bool IsHeadingName(const CString& name);
bool IsHeadName(const CString& name);
// The table's spelling of a name of the case-folding table matched in any (ASCII) case; null
// when the name is not in it.
const char* FindCaseFoldName(const CString& name);

}  // namespace element_names
