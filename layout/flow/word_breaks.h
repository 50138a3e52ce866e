#pragma once
#include "layout/tree/element.h"

// Where lines may break: after a space, "!", "%", ")", "*", "-", "?", "]", "}", an en dash
// (U+2013) or U+00F8. Tested on whole characters, never on bytes of a sequence.
bool IsBreakableAfter(char32_t c);

// The extent of the first word of the first text run reached from the element through first
// children, up to and including its first break opportunity; 0 when that opportunity is the
// run's last character or there is none. An image on the way gives its width; children
// narrower than 2 pixels are passed over.
void GetFirstWordExtent(Element* element, SIZE& size);

namespace flow {
// The byte offset after the first break opportunity of the text, or -1 when it has none.
int FirstBreakEnd(const StrBuf& text);
}  // namespace flow
