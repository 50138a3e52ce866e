// Reads arbitrary text as the spell service's answer to a check and to a describe call, then
// walks the misspellings it names over a known text, changing every other one. Whatever the
// answer holds, a word is only ever changed where the text holds it, the text stays valid
// UTF-8, and the describe answer's numbers are read without overflow. Seeds: fuzz/seeds/spell_answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "net/spell/spell_checker.h"
#include "net/spell/spell_walk.h"
#include "platform/text_encoding.h"
#include "tests/net/spell/text_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CTarvoXEditorCtrl control;
  control.SpellCheckerURL = "x-spell";
  control.onSOAPCall = [&](const CString&, const CString&, CString& response) { response = text; };
  TextTarget target("teh caf\xC3\xA9 na\xC3\xAFve \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D wrld teh, teh.");
  SpellChecker checker(&control, target);

  std::vector<SpellDictionary> dictionaries;
  bool add = false;
  checker.CallSpellService("en", nullptr, &add, nullptr, &dictionaries, 0, 0, nullptr);

  std::vector<Misspelling> misspellings;
  SpellRange range;
  if (checker.CallSpellService("en", &misspellings, nullptr, nullptr, nullptr, 50, 15, &range) != 1)
    return 0;
  SpellWalk walk(target, &range);
  walk.Start(std::move(misspellings));
  for (int shown = 0; walk.NextMisspelling() && shown < 10000; ++shown) {
    if (target.Selected() != walk.shownWord().str()) std::abort();
    if (shown % 3 == 0) walk.AddChangeAll(walk.shownWord(), "x\xC3\xA9");
    if (shown % 2 == 0) walk.Change("\xD7\x90");
  }
  if (!IsValidUtf8(target.text)) std::abort();
  return 0;
}
