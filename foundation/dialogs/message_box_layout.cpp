/*
 * Holds the message box's text conversion, size arithmetic and button mapping as plain functions
 * of their arguments, with no window needed. The two mappings at the end are inverses of each
 * other for 1 to 3 and must change together.
 */
#include "foundation/dialogs/message_box_layout.h"

#include <string_view>

#include "foundation/dialogs/dialog_templates.h"
#include "platform/text_encoding.h"
#include "platform/user/messages.h"

namespace {

// The length of the line-break tag at the start of text, 0 when there is none.
size_t BreakTagAt(std::string_view text) {
  // substr stops at the end of the text, so a "<" among the last characters is compared without
  // reading past them.
  for (std::string_view tag : {"<br />", "<br/>", "<br>"})
    if (AsciiEqualsNoCase(text.substr(0, tag.size()), tag)) return tag.size();
  return 0;
}

}  // namespace

CString MessageDisplayText(const char* text) {
  std::string_view in = text ? text : "";
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    // A "<" that starts no break tag is copied like any other character, so other markup stays
    // visible in the message.
    size_t tag = in[i] == '<' ? BreakTagAt(in.substr(i)) : 0;
    if (tag) {
      out += '\n';
      i += tag;
    } else {
      out += in[i++];
    }
  }
  return CString(std::move(out));
}

PairedButtons PairButtons(int clientWidth, int buttonWidth) {
  // A client width of 300 and buttons 80 wide give x = (300 - 160 - 10) / 2 = 65, and OK stands at
  // 155.
  int x = (clientWidth - 2 * buttonWidth - 10) / 2;
  return PairedButtons{x, x + buttonWidth + 10};
}

int MessageTextHeight(int textHeight, int templateHeight, int limit) {
  if (textHeight <= templateHeight) return templateHeight;
  // The template's height wins over a smaller limit. With a template height of 60 and a limit of
  // 540, a text of 700 gives 540 and one of 40 gives 60.
  if (limit < templateHeight) return templateHeight;
  return textHeight < limit ? textHeight : limit;
}

int MessageBoxResultOf(int id) {
  switch (id) {
    case IDC_MESSAGE_BUTTON1: return 1;
    case IDOK: return 2;
    case IDC_MESSAGE_BUTTON2: return 3;
    default: return 0;
  }
}

int MessageBoxDefaultButtonId(int defaultButton) {
  switch (defaultButton) {
    case 1: return IDC_MESSAGE_BUTTON1;
    case 2: return IDOK;
    case 3: return IDC_MESSAGE_BUTTON2;
    default: return 0;
  }
}
