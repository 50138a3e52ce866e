/*
 * Translates between offsets in the collected text, counted in code points, and byte ranges in the
 * document's text runs. Collecting fills places_; SelectWord finds the run and byte of an offset
 * through Locate and ByteOf and keeps the matched bytes as selection_, which ReplaceSelection then
 * edits. Replacements adjust only the current length of a place, so offsets passed in must count
 * the text as it stands after earlier replacements. Once a layout or Show has made the list stale,
 * SelectWord has to run again before anything can be replaced.
 */
#include "net/spell/document_spell_target.h"

#include <algorithm>

#include "editing/document/document.h"
#include "editing/document/edit_actions.h"
#include "editing/window/xhtml.h"
#include "foundation/str_buf.h"
#include "layout/tree/element.h"
#include "layout/tree/element_paths.h"
#include "net/spell/spell_records.h"
#include "net/spell/spell_text.h"
#include "platform/text_encoding.h"

DocumentSpellTarget::DocumentSpellTarget(CXHTML& window) : document_(window.document) {}

void DocumentSpellTarget::Collect(std::string& text, int* byteRange) {
  StrBuf out;
  int state = 0;
  std::vector<CollectedRun> runs;
  // The list and the cursor are reset together, because k_ is an index into places_ and the cached
  // pair belongs to that place.
  places_.clear();
  k_ = 0;
  d_ = 0;
  cachedInside_ = 0;
  cachedByte_ = 0;
  if (document_.root)
    ::CollectText(document_.root, out, state, 0, 0, 0, byteRange, &runs);
  text.assign(out.GetBuffer(), static_cast<size_t>(out.GetLength()));
  // The byte starts become code points in one pass over the text.
  long long codePoints = 0;
  size_t at = 0;
  // Counts only the bytes since the last call, so the positions must never fall. For "né ab" with
  // runs "né" at byte 0 and "ab" at byte 4, the calls return 0, 2, 3 and 5: the places start at 0
  // and 3, each 2 long.
  auto advanceTo = [&](size_t byte) {
    codePoints += CountCodePoints(std::string_view(text).substr(at, byte - at));
    at = byte;
    return codePoints;
  };
  for (const CollectedRun& r : runs) {
    const long long start = advanceTo(static_cast<size_t>(r.start));
    // Relies on the run's text standing in the collected text byte for byte.
    const long long length = advanceTo(static_cast<size_t>(r.start + r.run->text.GetLength())) - start;
    places_.push_back({r.run, start, length, length});
  }
  stale_ = false;
  laidOut_ = true;
}

std::string DocumentSpellTarget::CollectText(SpellRange* selection) {
  std::string text;
  int range[2] = {-1, -1};
  // A negative last asks for the document's selection; any other range is left as it is. If none
  // is found, last stays negative.
  const bool find = selection && selection->last < 0;
  Collect(text, find ? range : nullptr);
  // Remembered so that the next ClearSelection removes the user's selection through the document
  // and not run by run.
  userSelection_ = document_.selectionActive != FALSE;
  // Bytes become code points: in "né ab" the byte range 4 to 6 gives first 3 and last 5.
  if (find && range[0] >= 0 && range[1] >= range[0]) {
    const std::string_view all = text;
    selection->first = CountCodePoints(all.substr(0, static_cast<size_t>(range[0])));
    selection->last = selection->first + CountCodePoints(all.substr(
                                             static_cast<size_t>(range[0]),
                                             static_cast<size_t>(range[1] - range[0])));
  }
  return text;
}

bool DocumentSpellTarget::Locate(long long position, size_t& place, long long& inside) {
  if (places_.empty()) return false;
  // How much a place has grown since it was collected; negative when it shrank.
  auto change = [this](size_t i) { return places_[i].current - places_[i].length; };
  const size_t before = k_;
  // d_ covers only the places before k_, so stepping back takes out the growth of the place just
  // entered.
  while (k_ > 0 && places_[k_].start + d_ > position) {
    --k_;
    d_ -= change(k_);
  }
  // Goes on to the last place that starts at or before the position, which also passes over empty
  // runs. With places at 0 (length 5, now 7) and 6, position 8 steps on, since 6 + 2 <= 8, and is
  // 0 inside the second; position 7 stays in the first, at its end, and is reported as the blank.
  while (k_ + 1 < places_.size() && places_[k_ + 1].start + d_ + change(k_) <= position) {
    d_ += change(k_);
    ++k_;
  }
  if (k_ != before) cachedInside_ = cachedByte_ = 0;
  place = k_;
  inside = position - (places_[k_].start + d_);
  // Past its end lies the blank between two blocks, or nothing.
  return inside >= 0 && inside < places_[k_].current;
}

// Works on the place k_, so Locate must have succeeded just before. It searches on from the cached
// pair: in "né ab" with code point 2 cached at byte 3, code point 3 is looked up in " ab" at byte
// 1, giving 4. An offset past the end gives the run's byte length.
int DocumentSpellTarget::ByteOf(long long inside) {
  const StrBuf& text = places_[k_].run->text;
  const std::string_view bytes(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
  if (inside < cachedInside_) cachedInside_ = cachedByte_ = 0;
  const size_t at = BytePositionOf(bytes.substr(static_cast<size_t>(cachedByte_)),
                                   inside - cachedInside_);
  cachedByte_ += static_cast<int>(at == std::string_view::npos ? bytes.size() - cachedByte_ : at);
  cachedInside_ = inside;
  return cachedByte_;
}

bool DocumentSpellTarget::SelectWord(long long offset, const CString& word) {
  // Comes before collecting, because the old pieces are indexes into the old list. It also means
  // that a false return leaves nothing selected.
  ClearSelection();
  if (stale_) {
    std::string unused;
    Collect(unused, nullptr);
  }
  size_t place = 0;
  long long inside = 0;
  if (word.IsEmpty() || !Locate(offset, place, inside)) return false;
  std::string_view rest = word.str();
  std::vector<Piece> pieces;
  int byte = ByteOf(inside);
  // Matches the word byte for byte across runs; only the first run is entered in its middle.
  // "hello" over the runs "hel" and "lo" gives the pieces 0 to 3 and 0 to 2, and an empty run
  // between them would add none.
  for (size_t i = place;; ++i, byte = 0) {
    const StrBuf& text = places_[i].run->text;
    const std::string_view bytes(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
    const size_t take = std::min(rest.size(), bytes.size() - static_cast<size_t>(byte));
    if (bytes.compare(static_cast<size_t>(byte), take, rest.substr(0, take)) != 0) return false;
    if (take > 0) pieces.push_back({i, byte, byte + static_cast<int>(take)});
    rest.remove_prefix(take);
    if (rest.empty()) break;
    // A word goes on into the next run of its block, never over the blank between two blocks.
    if (i + 1 >= places_.size() ||
        places_[i + 1].start != places_[i].start + places_[i].length)
      return false;
  }
  selection_ = std::move(pieces);
  selectionInside_ = inside;
  MarkSelection();
  return true;
}

void DocumentSpellTarget::MarkSelection() {
  for (const Piece& p : selection_) {
    Element* run = places_[p.place].run;
    run->selected = TRUE;
    run->selectionStart = p.from;
    run->selectionEnd = p.to;
  }
  document_.selectionActive = !selection_.empty();
}

void DocumentSpellTarget::ClearSelection() {
  if (userSelection_) {
    document_.ClearSelection();
    userSelection_ = false;
  }
  // Runs selected before the last layout may be gone: only live ones are touched.
  for (const Piece& p : selection_) {
    // CollectText can rebuild the list while pieces are still held, so an index may lie past its
    // end.
    if (p.place >= places_.size()) continue;
    if (Element* run = document_.IsValidElement(places_[p.place].run)) {
      run->selected = FALSE;
      run->selectionStart = run->selectionEnd = 0;
    }
  }
  selection_.clear();
  document_.selectionActive = FALSE;
}

long long DocumentSpellTarget::ReplaceSelection(const CString& text, bool showLockMessage,
                                                bool layout) {
  if (selection_.empty() || stale_) return -1;
  // Every run the word lies in must allow the change; the box is shown once at most.
  const int action = edit_action::kFormat | (showLockMessage ? 0 : edit_action::kNoMessage);
  // All runs are checked before the first change, so a refusal leaves both text and selection
  // untouched.
  for (const Piece& p : selection_)
    if (!document_.CheckEditAllowed(action, places_[p.place].run, edit_action::kReplaceText, 0,
                                    nullptr))
      return -1;
  document_.WillModify();
  // Copied because ClearSelection empties selection_.
  const std::vector<Piece> pieces = selection_;
  ClearSelection();
  long long placed = 0;
  for (size_t n = 0; n < pieces.size(); ++n) {
    const Piece& p = pieces[n];
    Place& place = places_[p.place];
    Element* run = place.run;
    const long long removed = CountCodePoints(
        std::string_view(run->text.GetBuffer() + p.from, static_cast<size_t>(p.to - p.from)));
    run->text.Delete(p.from, p.to - p.from);
    run->caretOffset = p.from;
    // d_ needs no correction: the changed places are k_ and later ones, whose growth Locate adds
    // when it steps over them.
    place.current -= removed;
    // The whole replacement goes into the first run and the others only lose their bytes.
    // Replacing "hel" + "lo" with "hallo" leaves lengths of 5 and 0. The count is taken from the
    // folded text, as that is what the run receives.
    if (n == 0) {
      const std::string inserted = FoldedForRun(text.str());
      run->text.Insert(p.from, inserted.c_str());
      run->caretOffset = p.from + static_cast<LONG>(inserted.size());
      placed = CountCodePoints(inserted);
      place.current += placed;
      document_.cursorElement = run;
      // The cursor's place goes on from after the new text.
      if (p.place == k_) {
        cachedInside_ = selectionInside_ + placed;
        cachedByte_ = static_cast<int>(run->caretOffset);
      }
    }
    if (layout) run->NotifyParentLayout(2);
  }
  // A layout may split and join the runs: the places are collected again when next needed.
  if (layout)
    stale_ = true;
  else
    laidOut_ = false;
  return placed;
}

void DocumentSpellTarget::ScrollCaretIntoView() {
  const LONG height = document_.clientRect.bottom - document_.clientRect.top;
  if (height <= 0) return;
  const LONG top = document_.caretPoint.y, bottom = top + document_.caretHeight;
  // A caret that is fully visible leaves the view alone. Otherwise its top goes to mid-window: in
  // a height of 400, a caret at 1000 scrolls to 800 and one at 100 to 0.
  if (top >= document_.scrollPos.y && bottom <= document_.scrollPos.y + height) return;
  document_.scrollPos.y = std::max<LONG>(0, top - height / 2);
}

void DocumentSpellTarget::Show() {
  if (!document_.root) return;
  // Replacements made without layout are laid out here first. That may change the runs, so the
  // caret step below is skipped for this call.
  if (!laidOut_) {
    document_.Reformat(0, nullptr);
    laidOut_ = true;
    stale_ = true;
  }
  if (!selection_.empty() && !stale_) {
    const Piece& first = selection_.front();
    document_.cursorElement = places_[first.place].run;
    places_[first.place].run->caretOffset = first.from;
    document_.UpdateCaret();
    ScrollCaretIntoView();
  }
  document_.Reformat(2, nullptr);
  document_.Refresh();
  // The view may be laid out while the dialog waits: the places are collected again.
  stale_ = true;
}

void DocumentSpellTarget::EndChanges() {
  document_.SaveUndo(TRUE);
  // Called after the undo step is saved; the test is needed because calling an empty std::function
  // throws.
  if (contentChanged) contentChanged();
}
