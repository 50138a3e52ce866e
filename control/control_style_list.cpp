// The style list (its items and the combo's marks and selection), the icons and the
// placeholders, each loaded from its definition property.
#include "control/style_definitions.h"
#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "foundation/xml_helpers.h"

namespace {

// A row that can't be read gives -1, the same as a row without an image, so callers take it for
// unmarked.
int ItemImage(CComboBoxEx& combo, int index) {
  COMBOBOXEXITEM item;
  item.mask = CBEIF_IMAGE;
  item.iItem = index;
  return combo.GetItem(&item) ? item.iImage : -1;
}

// Both images are set together, so the mark looks the same whether or not the row is selected.
void SetItemImage(CComboBoxEx& combo, int index, int image) {
  COMBOBOXEXITEM item;
  item.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
  item.iItem = index;
  item.iImage = item.iSelectedImage = image;
  combo.SetItem(&item);
}

// The parsed document of a definition text; an empty document when there is none.
XmlDocument ParsedDefinition(bool haveText, const CString& text) {
  XmlDocument document;
  // A failed load may leave the document partly filled, so a fresh one is returned in its place.
  if (!haveText || !LoadXMLDocument(document, text)) return XmlDocument();
  return document;
}

}  // namespace

// --- the combo's marks and selection -------------------------------------------------------------

int CTarvoXEditorCtrl::SetStyleSelection(int index) {
  CAutoWidthComboBox* combo = GetStyleCombo();
  return combo ? combo->SetCurSel(index) : 0;
}

int CTarvoXEditorCtrl::GetStyleSelection() {
  CAutoWidthComboBox* combo = GetStyleCombo();
  return combo ? combo->GetCurSel() : -1;
}

void CTarvoXEditorCtrl::SelectFirstMarkedStyle() {
  CAutoWidthComboBox* combo = GetStyleCombo();
  if (!combo) return;
  const int count = combo->GetCount();
  for (int i = 0; i < count; ++i) {
    // Image 0 is the mark; the first marked row wins, and with none the selection is cleared
    // below.
    if (ItemImage(*combo, i) == 0) {
      combo->SetCurSel(i);
      return;
    }
  }
  combo->SetCurSel(-1);
}

void CTarvoXEditorCtrl::ClearStyleMarks() {
  CAutoWidthComboBox* combo = GetStyleCombo();
  if (!combo) return;
  const int count = combo->GetCount();
  for (int i = 0; i < count; ++i) {
    const int image = ItemImage(*combo, i);
    // Only the two marks, 0 and 2, are taken away; image 1 belongs to the group headers and must
    // stay.
    if (image == 0 || image == 2) SetItemImage(*combo, i, -1);
  }
}

// The index is a row of the combo, group headers counted, and not a place in styleItems; StyleRows
// gives the row of each item.
void CTarvoXEditorCtrl::SetStyleMark(int index, int image) {
  CAutoWidthComboBox* combo = GetStyleCombo();
  if (!combo || index < 0 || index >= combo->GetCount()) return;
  SetItemImage(*combo, index, image);
}

bool CTarvoXEditorCtrl::IsStyleMarked(int index) {
  CAutoWidthComboBox* combo = GetStyleCombo();
  if (!combo || index < 0 || index >= combo->GetCount()) return false;
  return ItemImage(*combo, index) == 0;
}

// Counts the header rows by the same test as FillStyleList, and the two must change together.
// Groups "", "A", "A", "B" give rows 0, 2, 3, 5, with the headers at 1 and 4.
std::vector<int> CTarvoXEditorCtrl::StyleRows() const {
  std::vector<int> rows;
  rows.reserve(styleItems.size());
  int row = 0;
  CString previousGroup;
  for (const StyleItem& item : styleItems) {
    if (!item.group.IsEmpty() && item.group != previousGroup) ++row;
    previousGroup = item.group;
    rows.push_back(row++);
  }
  return rows;
}

// --- the definitions ----------------------------------------------------------------------------

void CTarvoXEditorCtrl::LoadStyles() {
  CString text;
  const bool haveText = ReadDefinitionText(Styles, "<styles>", "IDR_STYLES", text);
  // Runs even when no definition could be read, with an empty document, so the former items never
  // remain.
  styleItems = ReadStyleList(ParsedDefinition(haveText, text), Lang,
                             localization.GetString("text/none", "None"));
}

void CTarvoXEditorCtrl::LoadStylesOrDefault() {
  LoadStyles();
  // The combo is filled from styleItems, so the loading comes first; LoadStyles alone leaves the
  // rows as they were.
  FillStyleList();
}

void CTarvoXEditorCtrl::LoadIcons() {
  CString text;
  const bool haveText = ReadDefinitionText(Icons, "<icons>", "IDR_ICONS", text);
  icons = ReadIcons(ParsedDefinition(haveText, text));
}

void CTarvoXEditorCtrl::LoadPlaceholders() {
  CString text;
  const bool haveText = ReadDefinitionText(Placeholders, "<placeholders>", "IDR_PLACEHOLDERS", text);
  placeholders = ReadPlaceholders(ParsedDefinition(haveText, text));
}

// The pointer leads into icons and holds only until LoadIcons replaces them; of entries with the
// same name the first is found.
const std::string* CTarvoXEditorCtrl::FindIconData(const CString& name) const {
  for (const IconEntry& icon : icons)
    if (icon.name == name) return &icon.image;
  return nullptr;
}
