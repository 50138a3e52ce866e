#pragma once
#include <string>

#include "platform/cstring.h"

class CWnd;
struct SpellRange;

// What a spell check asks of the document it checks: its text, and the words it selects and
// replaces. Offsets and lengths count code points of the collected text (the unit the service
// reports in). The editing window's document implements it (DocumentSpellTarget); tests use a
// plain text.
class SpellTarget {
 public:
  virtual ~SpellTarget() = default;

  // The document's text as the service checks it (UTF-8, one blank between blocks). With a
  // selection whose last offset is negative, the selection's offsets are stored in it (first
  // stays -1 without one).
  virtual std::string CollectText(SpellRange* selection) = 0;
  // Clears the selection, then selects the characters from offset, as many as the word has,
  // when the text there is the word. False, with nothing selected, when it is not (an offset
  // past the end, a word that does not match).
  virtual bool SelectWord(long long offset, const CString& word) = 0;
  // Replaces the selected word by the text when the document's edit check allows it; the lock
  // message is shown only with showLockMessage. layout: the view follows at once; without it
  // the next Show does. The code points that stand in the word's place now (the document may
  // fold blanks of the text), or -1 when refused.
  virtual long long ReplaceSelection(const CString& text, bool showLockMessage, bool layout) = 0;
  virtual void ClearSelection() = 0;
  // Lays the document out again, brings the selection into view and repaints.
  virtual void Show() = 0;
  // The changes made since the last call become one undo step.
  virtual void EndChanges() = 0;
  // The window the dialogs belong to and the focus returns to; null for none.
  virtual CWnd* GetWindow() = 0;
};
