#pragma once

// While a deferral lives on this thread, the cascade's entry points (ApplyStyleSheets,
// InheritStyle, StyleChanged) leave every element as it is. A load builds its whole tree under
// one deferral and then restyles the tree once: an element styled as it is made would be
// matched before it has a parent or its attributes, and again for every later change.
// Deferrals nest; the outermost one ends the deferred state.
class StyleDeferral {
 public:
  StyleDeferral();
  ~StyleDeferral();
  StyleDeferral(const StyleDeferral&) = delete;
  StyleDeferral& operator=(const StyleDeferral&) = delete;

  static bool IsActive();
};
