/*
 * Holds the layouts of the spell checker dialog and of the dictionary choice as data. Each
 * function builds its template on the first call and returns a reference to that one static
 * object, which stays valid until the program ends.
 */
#include "net/spell/spell_dialog_templates.h"

#include "platform/controls/control_styles.h"
#include "platform/user/messages.h"
#include "platform/user/window_styles.h"

namespace {

constexpr DWORD kModalFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// LBS_NOTIFY makes the list send LBN_SELCHANGE; without it, choosing a suggestion would not fill
// the replacement field. LBS_SORT is left out, so entries stay in the order they were added.
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;

}  // namespace

const DialogTemplate& SpellCheckerTemplate() {
  // Sizes are in dialog units. The right-hand buttons step by 17 (17, 34, 51, 68, 85), 14 high
  // with a gap of 3, and end at 185 + 66 = 251, 7 short of the width of 258. The combo box's
  // height of 80 includes its dropped list. The English texts are replaced in OnInitDialog.
  static const DialogTemplate t{
      IDD_SPELL_CHECKER, kModalFrame, 0, 258, 160, "Spell Checker", "MS Sans Serif", 8,
      {
          {IDC_SPELL_MISSPELLING_LABEL, WC_STATIC, "Misspelling", kLabel, 7, 7, 170, 8},
          {IDC_SPELL_WORD, WC_EDIT, "", kEdit, 7, 17, 170, 12},
          {IDC_SPELL_REPLACE_LABEL, WC_STATIC, "Replace by", kLabel, 7, 33, 170, 8},
          {IDC_SPELL_REPLACEMENT, WC_EDIT, "", kEdit, 7, 43, 170, 12},
          {IDC_SPELL_SUGGESTION_LABEL, WC_STATIC, "Suggestion", kLabel, 7, 59, 170, 8},
          {IDC_SPELL_SUGGESTIONS, WC_LISTBOX, "", kList, 7, 69, 170, 56},
          {IDC_SPELL_LANG_LABEL, WC_STATIC, "Dictionary Language", kLabel, 7, 129, 170, 8},
          {IDC_SPELL_DICTIONARIES, WC_COMBOBOX, "",
           WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 7, 139, 170, 80},
          {IDOK, WC_BUTTON, "Ignore", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 185, 17, 66, 14},
          {IDC_SPELL_IGNORE_ALL, WC_BUTTON, "Ignore All", kButton, 185, 34, 66, 14},
          {IDC_SPELL_CHANGE, WC_BUTTON, "Change", kButton, 185, 51, 66, 14},
          {IDC_SPELL_CHANGE_ALL, WC_BUTTON, "Change All", kButton, 185, 68, 66, 14},
          {IDC_SPELL_ADD, WC_BUTTON, "Add", kButton, 185, 85, 66, 14},
          {IDC_SPELL_CANCEL, WC_BUTTON, "Cancel", kButton, 185, 139, 66, 14},
      }};
  return t;
}

const DialogTemplate& SelectDictionaryTemplate() {
  // The two buttons are centred as a pair: they span 39 to 147, which leaves 39 on either side of
  // the width of 186.
  static const DialogTemplate t{
      IDD_SELECT_DICTIONARY, kModalFrame, 0, 186, 124, "Spell", "MS Sans Serif", 8,
      {
          {IDC_DICTIONARY_INFO, WC_STATIC, "", kLabel, 7, 7, 172, 18},
          {IDC_DICTIONARY_LIST, WC_LISTBOX, "", kList, 7, 28, 172, 68},
          {IDOK, WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 39, 103, 50, 14},
          {IDCANCEL, WC_BUTTON, "Cancel", kButton, 97, 103, 50, 14},
      }};
  return t;
}
