#include "layout/restyle.h"

#include "layout/element.h"

namespace {

// The cascade's restyle entry; an element type without one keeps the style it was built with.
template <class E>
void StyleChanged(E* element) {
  if constexpr (requires { element->StyleChanged(0); }) element->StyleChanged(0);
}

}  // namespace

void RestyleSubtree(Element* element) {
  if (element) StyleChanged(element);
}
