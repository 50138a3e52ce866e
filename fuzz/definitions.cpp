// Reads arbitrary text as each of the control's definitions (buttons, styles, icons,
// placeholders) and the Toolbar list, as the control does with what a host or a URL gives.
#include <cstddef>
#include <cstdint>
#include <string>

#include "control/style_definitions.h"
#include "control/toolbar_definitions.h"
#include "foundation/xml_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const ToolbarListItem& item : ParseToolbarList(CString(text), "a")) (void)BuiltInButtonKind(item.id);
  (void)BrowserProgramOfCommand(CString(text));
  XmlDocument document;
  if (!LoadXMLDocument(document, CString(text))) return 0;
  const auto definitions = ReadButtonDefinitions(document);
  auto records = MakeDefinitionRecords(definitions);
  RemoveExtraSeparators(records);
  (void)ReadStyleList(document, (size & 1) ? "de" : "en", "None");
  (void)ReadIcons(document);
  (void)ReadPlaceholders(document);
  return 0;
}
