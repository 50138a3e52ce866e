/*
 * Fills, copies and frees the document's rule lists through owning pointers, where null means no
 * sheet: filling creates one on demand, and freeing nulls the pointer so that it can be filled
 * again.
 */
#include <utility>

#include "editing/document/document.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/css/css_loader.h"
#include "layout/css/style_rule.h"

void DOCUMENT::LoadStyleSheet(const char* text, int mode, int resolve, int editor) {
  Guarded("DOCUMENT::LoadStyleSheet", [&] {
    StyleSheet*& target = editor ? editorRules : activeRules;
    if (!target) target = new StyleSheet;
    ::LoadStyleSheet(*target, text, mode, resolve, owner ? owner->control : nullptr, requestInfo);
  }, ReportException);
}

void DOCUMENT::FreeStyleClass(int which) {
  Guarded("DOCUMENT::FreeStyleClass", [&] {
    // 0 frees all three sheets; std::exchange nulls the member before its delete runs.
    if (which == 0 || which == 1) delete std::exchange(activeRules, nullptr);
    if (which == 0 || which == 2) delete std::exchange(masterRules, nullptr);
    if (which == 0 || which == 3) delete std::exchange(editorRules, nullptr);
  }, ReportException);
}

void DOCUMENT::CopyStyles(const StyleSheet* source, StyleSheet*& destination, BOOL prepend) {
  // An empty source leaves the destination as it was, even without prepend.
  if (!source || source->IsEmpty()) return;
  Guarded("DOCUMENT::CopyStyles", [&] {
    // A rule's parsed selectors never change once made, so the copies share them.
    StyleSheet copies;
    // The copies are complete before the destination is cleared, so the same sheet as source and
    // destination loses no rules.
    for (const StyleRule* rule = source->Head(); rule; rule = rule->next)
      copies.Append(new StyleRule(*rule));
    if (!destination) destination = new StyleSheet;
    if (prepend) copies.AppendAll(*destination);
    else destination->Clear();
    destination->AppendAll(copies);
  }, ReportException);
}
