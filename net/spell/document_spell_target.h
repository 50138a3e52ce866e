#pragma once
#include <functional>
#include <string>
#include <vector>

#include "net/spell/spell_target.h"

class CXHTML;
class DOCUMENT;
class Element;

// The spell target of an editing window: the document's collected text, its words selected in
// the text runs and replaced through the document's edit check, one undo step for the changes
// of each walk.
//
// Invariants: places_ lists the runs of the text as it was last collected, in order, with their
// start and length in code points then; a replacement changes only the text of the runs it
// selected (never the tree), so the list stays valid until the document is laid out again,
// after which it is collected anew. The cursor (k_, d_) is a place and the total change in length
// of the places before it, so the place of a position is found by stepping from the last one.
class DocumentSpellTarget : public SpellTarget {
 public:
  explicit DocumentSpellTarget(CXHTML& window);

  // The editing window's own window, for the dialogs and the focus; null while it has none.
  CWnd* window = nullptr;
  // Told after each undo step, so that the window can tell the host of the change.
  std::function<void()> contentChanged;

  std::string CollectText(SpellRange* selection) override;
  bool SelectWord(long long offset, const CString& word) override;
  long long ReplaceSelection(const CString& text, bool showLockMessage, bool layout) override;
  void ClearSelection() override;
  void Show() override;
  void EndChanges() override;
  CWnd* GetWindow() override { return window; }

 private:
  struct Place {
    Element* run;
    long long start;    // in code points, as collected
    long long length;   // as collected
    long long current;  // its length now
  };
  // The selected bytes [from, to) of one place.
  struct Piece {
    size_t place;
    int from;
    int to;
  };

  void Collect(std::string& text, int* byteRange);
  // The place holding the position and the position inside it; false before the first place or
  // in the blank between two blocks.
  bool Locate(long long position, size_t& place, long long& inside);
  // The byte of the code point inside the cursor's place.
  int ByteOf(long long inside);
  void MarkSelection();
  void ScrollCaretIntoView();

  DOCUMENT& document_;
  std::vector<Place> places_;
  bool stale_ = true;
  size_t k_ = 0;
  long long d_ = 0;
  // A code point and its byte inside the cursor's place, where the last look ended.
  long long cachedInside_ = 0;
  int cachedByte_ = 0;
  std::vector<Piece> selection_;
  long long selectionInside_ = 0;  // where the selection starts inside its first place
  bool userSelection_ = false;  // the document's own selection is still to be cleared
  bool laidOut_ = true;         // false after changes made without layout
};
