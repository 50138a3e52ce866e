// The toolbar as data: the Toolbar list, the button kinds and their commands, the Buttons
// definitions, the separators' clean-up and the browser's open command.
#include "control/toolbar_definitions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/xml_helpers.h"

namespace {

// The list as one text: ids, "SEP" and "|" (a band on the same row) or ";" (a new row).
std::string Read(const char* list) {
  // The second argument of the parser is the list used when the first is empty, which the last row
  // of the table relies on.
  std::string out;
  for (const ToolbarListItem& item : ParseToolbarList(CString(list), "default")) {
    if (!out.empty()) out += " ";
    switch (item.type) {
      case ToolbarListItem::kButton: out += "[" + item.id.str() + "]"; break;
      case ToolbarListItem::kSeparator: out += "SEP"; break;
      case ToolbarListItem::kBandBreak: out += item.newRow ? ";" : "|"; break;
    }
  }
  return out;
}

// The document is gone once this returns, so the definitions have to stand without it.
std::vector<ButtonDefinition> Definitions(const char* xml) {
  XmlDocument document;
  EXPECT_TRUE(LoadXMLDocument(document, CString(xml)));
  return ReadButtonDefinitions(document);
}

}  // namespace

// An empty place between commas is a separator, so "a,,,b" has two. "|" and ";" start a new band,
// but a single item is split at its first one only: in "a|b|c" the rest, "b|c", stays one id. A
// break with nothing after it is dropped, while an item that is just "|" counts as a break by
// itself. Ids lose their outer spaces.
TEST(ToolbarList, ItemsSeparatorsAndBandsAsTheGrammarReadsThem) {
  struct Case {
    const char* list;
    const char* read;
  } cases[] = {
      {"a,,b", "[a] SEP [b]"},
      {"a,,,b", "[a] SEP SEP [b]"},  // the band's clean-up keeps the last of a run
      {",a", "SEP [a]"},
      {"a|b", "[a] | [b]"},
      {"a;b", "[a] ; [b]"},
      {"a|", "[a]"},
      {"a;", "[a]"},
      {"a|b|c", "[a] | [b|c]"},
      {" a | b ", "[a] | [b]"},
      {"a|b;c", "[a] | [b;c]"},
      {"|,a", "| [a]"},
      {"|a", "[|a]"},  // a join needs a first character
      {"", "[default]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.list), c.read) << c.list;
}

// Kind 1 is the separator. A run keeps its last one, and a separator that ends the band goes,
// while one at the start stays. For two separators alone both rules apply in turn: the run shrinks
// to one, which then ends the band, so nothing is left.
TEST(ToolbarList, SeparatorsThatEndABandOrComeInARunGo) {
  auto band = [](std::vector<int> kinds) {
    std::vector<ToolbarButtonDef> buttons;
    // The ids are given out before the clean-up and count separators too, so the survivors show
    // which items were removed: after 36000 comes 36002.
    UINT id = 36000;
    for (int kind : kinds) {
      ToolbarButtonDef b;
      b.kind = kind;
      b.commandId = id++;
      buttons.push_back(b);
    }
    RemoveExtraSeparators(buttons);
    std::vector<UINT> ids;
    for (const ToolbarButtonDef& b : buttons) ids.push_back(b.commandId);
    return ids;
  };
  // a,,,b: the ids count every item, and only the last separator of the run stays.
  EXPECT_EQ(band({14, 1, 1, 14}), (std::vector<UINT>{36000, 36002, 36003}));
  EXPECT_EQ(band({1, 14}), (std::vector<UINT>{36000, 36001}));
  EXPECT_EQ(band({14, 1}), (std::vector<UINT>{36000}));
  EXPECT_EQ(band({1, 1}), (std::vector<UINT>{}));
}

// Pins the ids, the kinds 6 to 28 and their commands as one table, so a renumbered kind or command
// shows up here. The lookup minds upper and lower case: "Image" is no built-in id. A custom button
// has no command of its own and gets 0.
TEST(ButtonKinds, BuiltInIdsTheirCommandsAndToggles) {
  struct Row {
    const char* id;
    int kind;
    UINT command;
  } rows[] = {
      {"ordered-list", 6, 32802},  {"unordered-list", 7, 32801}, {"undo-blockquote", 8, 32829},
      {"blockquote", 9, 32828},    {"draw-layout-table", 10, 32872}, {"draw-data-table", 11, 32873},
      {"layout-table", 12, 32773}, {"data-table", 13, 32838},    {"image", 14, 32792},
      {"line", 15, 32775},         {"expand", 16, 32875},        {"hyperlink", 17, 32793},
      {"attachment", 18, 32830},   {"cut", 19, 32811},           {"copy", 20, 32812},
      {"paste", 21, 32813},        {"undo", 22, 32814},          {"source", 23, 12001},
      {"preview", 24, 12002},      {"wysiwyg", 25, 32865},       {"screen-reader", 26, 12004},
      {"spellchecker", 27, 32844}, {"directory", 28, 32855},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(BuiltInButtonKind(r.id), r.kind) << r.id;
    EXPECT_EQ(CommandForKind(r.kind), r.command) << r.id;
  }
  EXPECT_EQ(BuiltInButtonKind("Image"), kKindNothing);
  EXPECT_EQ(CommandForKind(kKindCustom), 0u);
  // Goes through the kinds from 0, not just those in the table, so a kind that wrongly became a
  // toggle is caught as well.
  for (int kind = 0; kind <= 28; ++kind) {
    const bool toggle = kind == 6 || kind == 7 || kind == 10 || kind == 11 || (kind >= 23 && kind <= 26);
    EXPECT_EQ(IsToggleKind(kind), toggle) << kind;
  }
  EXPECT_EQ(CanonicalButtonId("numbering"), "ordered-list");
  EXPECT_EQ(CanonicalButtonId("bullets"), "unordered-list");
  // The aliases mind their case too; an id that matches none is handed back unchanged.
  EXPECT_EQ(CanonicalButtonId("Bullets"), "Bullets");
}

// The button, style, snippet and window elements set the kinds 2 to 5, whatever the case of their
// tag. For cmd and for an unknown element the id decides, so "image" gives 14 and "line" gives 15.
// An element without an id makes no record, which leaves seven of the eight. Records have command
// id 0 at this stage.
TEST(ButtonDefinitions, TheElementDecidesTheKindAndItsFields) {
  const auto definitions = Definitions(
      "<buttons>"
      "<cmd><id>image</id><name>Image</name><icon>image</icon></cmd>"
      "<button><id>save</id><toggle>yes</toggle></button>"
      "<button><id>print</id><toggle>no</toggle></button>"
      "<STYLE ><id>u</id><elt> span </elt><attr><name>class</name><value>underline</value></attr></STYLE>"
      "<snippet><id>c</id><value> &#169; </value></snippet>"
      "<window><id>help</id><url> https://example.org/help </url></window>"
      "<other><id>line</id></other>"
      "<noid/>"
      "</buttons>");
  const auto records = MakeDefinitionRecords(definitions);
  ASSERT_EQ(records.size(), 7u);
  struct Expect {
    const char* key;
    int kind;
    BOOL toggle;
  } expected[] = {{"image", 14, FALSE}, {"save", 2, TRUE}, {"print", 2, FALSE}, {"u", 3, FALSE},
                  {"c", 4, FALSE},      {"help", 5, FALSE}, {"line", 15, FALSE}};
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].key, expected[i].key);
    EXPECT_EQ(records[i].kind, expected[i].kind) << expected[i].key;
    EXPECT_EQ(records[i].toggle, expected[i].toggle) << expected[i].key;
    EXPECT_EQ(records[i].commandId, 0u);
  }
  ASSERT_TRUE(records[3].style.has_value());
  EXPECT_EQ(records[3].style->elementName, "span");
  ASSERT_EQ(records[3].style->attributes.size(), 1u);
  EXPECT_EQ(records[3].style->attributes[0].value, "underline");
  // The character reference is decoded to UTF-8 and the spaces around it are cut.
  EXPECT_EQ(records[4].text, "\xC2\xA9");
  EXPECT_EQ(records[5].text, "https://example.org/help");
  // Ids are found in code, so one holding quotes is found like any other.
  const auto quoted = Definitions(
      "<buttons><cmd><id>a\"b'c</id><name>Q</name></cmd><cmd><id>a\"b'c</id><name>R</name></cmd></buttons>");
  // Two definitions share one id here. The index keeps the first, so the name found is "Q", and a
  // different case in the id finds nothing.
  const ButtonDefinitionIndex index = IndexButtonDefinitions(quoted);
  ASSERT_NE(FindButtonDefinition(index, "a\"b'c"), nullptr);
  EXPECT_EQ(FindButtonDefinition(index, "a\"b'c")->name, "Q");
  EXPECT_EQ(FindButtonDefinition(index, "A\"b'c"), nullptr);
}

// For a quoted command the program is what stands between the first two quotes. Without quotes,
// spaces in a folder's name belong to the path, and only what follows the file name is cut. A name
// without any folder and a quote that isn't closed come back as they were given.
TEST(BrowserCommand, TheProgramOfTheOpenCommand) {
  struct Case {
    const char* command;
    const char* program;
  } cases[] = {
      {"\"C:\\P F\\b.exe\" -nohome", "C:\\P F\\b.exe"},
      // Up to the second quote, not the last one.
      {"\"C:\\B\\b.exe\" -osint -url \"%1\"", "C:\\B\\b.exe"},
      {"C:\\B\\b.exe -x", "C:\\B\\b.exe"},
      {"C:\\Program Files\\B\\b.exe -x", "C:\\Program Files\\B\\b.exe"},
      {"b.exe -x", "b.exe -x"},
      {"\"unclosed", "\"unclosed"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BrowserProgramOfCommand(c.command), c.program) << c.command;
}
