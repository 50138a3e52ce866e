#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/services/style_item.h"
#include "platform/cstring.h"
#include "platform/windows_types.h"
#include "platform/xml/xml_document.h"

// The toolbar's configuration as data, with no window: the Toolbar list (which buttons, in
// which order, on which bands and rows), the Buttons definition (what each button is) and the
// button kinds with the commands they post.

// Button kinds. 6 to 28 are the built-in commands; a kind below 6 is never found by kind.
enum ButtonKind : int {
  kKindNothing = 0,
  kKindSeparator = 1,
  kKindCustom = 2,
  kKindStyle = 3,
  kKindSnippet = 4,
  kKindLink = 5,
  kKindOrderedList = 6,
  kKindUnorderedList = 7,
  kKindDrawLayoutTable = 10,
  kKindDrawDataTable = 11,
  kKindCut = 19,
  kKindCopy = 20,
  kKindPaste = 21,
  kKindSource = 23,
  kKindPreview = 24,
  kKindWysiwyg = 25,
  kKindScreenReader = 26,
  kKindLastBuiltIn = 28,
};

// The built-in kind of a button id (compared exactly), kKindNothing for any other id.
int BuiltInButtonKind(const CString& id);
// Kinds 6, 7, 10, 11 and 23 to 26 are check buttons.
bool IsToggleKind(int kind);
// The WM_COMMAND a built-in kind posts to the editing window; 0 for other kinds.
UINT CommandForKind(int kind);
// "numbering" and "bullets" stand for "ordered-list" and "unordered-list" (lower case only).
CString CanonicalButtonId(const CString& id);

// One item of the Toolbar list.
struct ToolbarListItem {
  enum Type { kButton, kSeparator, kBandBreak };
  Type type = kButton;
  CString id;          // kButton: the id as written, trimmed
  bool newRow = false;  // kBandBreak: the new band starts a new row
};
// The list read item by item; an empty list is the default list.
std::vector<ToolbarListItem> ParseToolbarList(const CString& list, const char* defaultList);

// One button record. Invariant: commandId is unique within one build; style is set only for
// kind 3, text only for kinds 4 (markup) and 5 (URL).
struct ToolbarButtonDef {
  static constexpr UINT kChecked = 1;
  static constexpr UINT kEnabled = 2;
  static constexpr size_t kTextBytes = 50;  // tooltip and key

  UINT commandId = 0;
  BOOL toggle = FALSE;
  int kind = kKindNothing;
  CString tooltip;
  CString key;
  std::optional<StyleItem> style;
  CString text;
  UINT state = kEnabled;
  // How the build finds the button's image: its bytes, a definition without an icon, no
  // definition at all. Not read after the build.
  enum IconSource { kIconBytes, kIconMissing, kNoDefinition };
  IconSource iconSource = kNoDefinition;
  std::string iconBytes;
};

// One definition of the Buttons document, read once and found by id in code.
struct ButtonDefinition {
  CString element;  // trimmed and lower-cased
  CString id;
  CString name;     // the first name left after the language filter, trimmed
  CString icon;     // the icon's name, or its image hex-encoded (longer than 49 characters)
  bool toggle = false;
  std::optional<StyleItem> style;
  CString text;
};

// The Buttons document as definitions, in document order: the root's element children that
// hold an "id". The document was filtered by language already.
std::vector<ButtonDefinition> ReadButtonDefinitions(const XmlDocument& document);
// The definitions by id (exact): the first of each id.
using ButtonDefinitionIndex = std::unordered_map<std::string, const ButtonDefinition*>;
ButtonDefinitionIndex IndexButtonDefinitions(const std::vector<ButtonDefinition>& definitions);
// The definition of the id, or null.
const ButtonDefinition* FindButtonDefinition(const ButtonDefinitionIndex& index, const CString& id);
// Applies a definition to a record: the element decides the kind (custom kinds replace the
// built-in one, "button" may make a check button) and its custom fields.
void ApplyDefinitionKind(const ButtonDefinition& definition, ToolbarButtonDef& button);
// The definition list CallToolbarButton uses: every definition as a record (enabled, command 0).
std::vector<ToolbarButtonDef> MakeDefinitionRecords(const std::vector<ButtonDefinition>& definitions);

// Drops the separators that end the band or that another separator follows.
void RemoveExtraSeparators(std::vector<ToolbarButtonDef>& band);

// The program of a browser's open command: the text up to the second quote when it starts with
// one, else the text before the first blank after the last backslash (the whole text when there
// is no such blank). A text given already is kept.
CString BrowserProgramOfCommand(const CString& command);
