#include "layout/restyle.h"

#include "layout/element.h"
#include "layout/style_cascade.h"

namespace {

// The element's own restyle operation when its kind has one (custom elements and tables
// override it), else the cascade's common behaviour.
template <class E>
void StyleChanged(E& element) {
  if constexpr (requires { element.StyleChanged(0); }) {
    element.StyleChanged(0);
  } else {
    cascade::StyleChanged(element, 0);
  }
}

}  // namespace

void RestyleSubtree(Element* element) {
  if (element) StyleChanged(*element);
}
