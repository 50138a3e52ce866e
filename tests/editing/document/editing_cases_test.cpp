// Every case of tests/data/editing: the start markup with its caret ("|") or selection ("[",
// "]"), the keys, and the markup with its caret after them. Each case is also undone to its
// start (the caret where it stood; undo keeps no selection) and replayed, its output must
// parse, and the layout the edits left must be the one a full layout gives.
//
// A case is a block of lines (blocks are separated by a blank line):
//   # what it shows (any number of comment lines)
//   <p>ab|cd</p>            the start, body content
//   at: before table        (optional) the caret on an object-like element instead
//   keys: x Enter "ab"      the keys (see EditingDriver::Press)
//   command: OnBold         (instead of keys) commands of the window's table by handler name
//   <p>abx</p><p>|cd</p>    the expected body, with its caret
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "layout/dump/layout_dump.h"
#include "layout/tree/tree_walk.h"
#include "layout/tree/writer_flags.h"
#include "tests/support/editing_driver.h"
#include "tests/support/element_fixture.h"
#include "tests/support/gdi_canvas.h"
#include "tests/support/well_formed.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  std::string where;  // file:line
  std::string title;
  std::string start;
  std::string at;
  std::vector<std::string> keys;
  std::vector<std::string> commands;
  std::string expected;
};

std::string WithoutMarks(std::string text) {
  std::erase_if(text, [](char c) { return c == '|' || c == '[' || c == ']'; });
  return text;
}

// Header cell ids name their table by its element id, which differs between runs: compared
// without it.
std::string WithoutTableIds(const std::string& markup) {
  static const std::regex headerId("th[0-9A-F]{8}([0-9]{4})");
  return std::regex_replace(markup, headerId, "th*$1");
}

std::vector<std::string> SplitKeys(const std::string& line) {
  std::vector<std::string> keys;
  std::string key;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ' ' && !quoted) {
      if (!key.empty()) keys.push_back(key);
      key.clear();
      continue;
    }
    key += c;
  }
  if (!key.empty()) keys.push_back(key);
  return keys;
}

std::vector<Case> ReadCases(const fs::path& file) {
  std::vector<Case> cases;
  std::ifstream in(file);
  std::string line;
  Case c;
  int number = 0, markupLines = 0;
  auto finish = [&] {
    if (markupLines > 0) cases.push_back(c);
    c = Case{};
    markupLines = 0;
  };
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) {
      finish();
      continue;
    }
    if (line[0] == '#') {
      if (c.title.empty()) c.title = line.substr(1);
      continue;
    }
    if (line.rfind("keys:", 0) == 0) {
      c.keys = SplitKeys(line.substr(5));
      continue;
    }
    if (line.rfind("command:", 0) == 0) {
      c.commands = SplitKeys(line.substr(8));
      continue;
    }
    if (line.rfind("at:", 0) == 0) {
      c.at = line.substr(4);
      continue;
    }
    if (markupLines++ == 0) {
      c.start = line;
      c.where = file.filename().string() + ":" + std::to_string(number);
    } else {
      c.expected = line;
    }
  }
  finish();
  return cases;
}

// The command of the window's table whose handler has the name (with or without "XHTML::").
UINT CommandId(const std::string& name) {
  for (const CXHTML::Command& c : CXHTML::Commands()) {
    const std::string full = c.name;
    if (full == name || full == "XHTML::" + name) return c.id;
  }
  return 0;
}

// What each element's computed style shows (weight, slant, decoration, colour, alignment,
// size, direction), in document order. The face is left out: a load maps an unset family to
// its default face, a restyle leaves it unset, and both draw the same.
std::vector<std::string> Styles(Element* root) {
  std::vector<std::string> styles;
  for (Element* e = root; e; e = NextInSubtree(e, root)) {
    const StyleBlock& s = e->Style();
    styles.push_back(e->GetTagName().str() + " weight " + std::to_string(s.weight) + " italic " +
                     std::to_string(s.italic) + " underline " + std::to_string(s.underline) +
                     " strike " + std::to_string(s.lineThrough) + " colour " +
                     std::to_string(s.color) + " align " + std::to_string(s.alignment) +
                     " size " + std::to_string(s.fontSize) + " rtl " + std::to_string(s.rtl));
  }
  return styles;
}

void ExpectStylesOfAFullRestyle(Element* root) {
  const std::vector<std::string> left = Styles(root);
  root->StyleChanged(1);
  root->Relayout(nullptr);
  const std::vector<std::string> restyled = Styles(root);
  ASSERT_EQ(left.size(), restyled.size());
  for (size_t i = 0; i < left.size(); ++i)
    EXPECT_EQ(left[i], restyled[i]) << "the style of element " << i;
}

class EditingCases : public ElementTest {
 protected:
  FixedFonts fonts;
};

TEST_F(EditingCases, EachCaseEditsAsWrittenAndUndoesToItsStart) {
  const fs::path folder = fs::path(QN_TEST_DATA_DIR) / "editing";
  int count = 0;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  // QN_EDITING_CASE=text runs only the cases whose title holds the text.
  const char* only = std::getenv("QN_EDITING_CASE");
  for (const fs::path& file : files) {
    for (const Case& c : ReadCases(file)) {
      if (only && c.title.find(only) == std::string::npos) continue;
      ++count;
      SCOPED_TRACE(c.where + c.title);
      TestDocument doc;
      EditingDriver driver(doc);
      ASSERT_TRUE(driver.Load(c.start));
      if (!c.at.empty()) {
        const size_t space = c.at.find(' ');
        ASSERT_TRUE(driver.PutCaretAt(c.at.substr(0, space), c.at.substr(space + 1)));
      }
      const std::string start = driver.Markup();
      auto play = [&] {
        for (const std::string& key : c.keys) ASSERT_TRUE(driver.Press(key)) << key;
        for (const std::string& name : c.commands) {
          const UINT id = CommandId(name);
          ASSERT_NE(id, 0u) << name;
          ASSERT_TRUE(doc.window.RunCommand(id)) << name;
        }
      };
      play();
      EXPECT_EQ(WithoutTableIds(driver.Markup()), c.expected);
      EXPECT_TRUE(driver.CaretInTree());
      CString written;
      doc.window.GetDocumentMarkup(written, writer_flags::kSnapshot);
      EXPECT_WELL_FORMED(written.str());
      // What the edits laid out is what a full layout of the same tree gives.
      const std::string incremental = DumpLayout(doc.window.document.root);
      doc.window.document.root->Relayout(nullptr);
      EXPECT_EQ(incremental, DumpLayout(doc.window.document.root));
      // The styles a command left are those a full restyle of the same tree gives.
      if (!c.commands.empty()) ExpectStylesOfAFullRestyle(doc.window.document.root);

      // Undone, the markup is the start's and the caret where it stood (a selection's caret
      // stood at its end). Keys that only moved the caret left nothing to undo.
      const bool edited = !doc.window.document.undoStack.IsEmpty();
      driver.UndoAll();
      std::string undone = start;
      const bool selection = undone.find('[') != std::string::npos;
      if (selection) {
        undone.erase(undone.find('['), 1);
        undone.replace(undone.find(']'), 1, "|");
      }
      if (edited) EXPECT_EQ(driver.Markup(), undone) << "undone";
      else EXPECT_EQ(WithoutMarks(driver.Markup()), WithoutMarks(start)) << "moves change nothing";
      // A selection is not part of an undo step: it is marked again before the keys replay.
      if (selection || !edited) ASSERT_TRUE(driver.Load(c.start));
      play();
      EXPECT_EQ(WithoutTableIds(driver.Markup()), c.expected) << "done again after the undo";
    }
  }
  EXPECT_GT(count, 0);
}

}  // namespace
