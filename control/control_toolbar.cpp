// The toolbar area: the band pool, the buttons built from the Toolbar list and the Buttons
// definition with their images and tool tips, and the style list's combo.
#include <algorithm>
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "foundation/encoders.h"
#include "foundation/picture.h"
#include "foundation/resource_text.h"
#include "foundation/str_buf.h"
#include "foundation/xml_helpers.h"
#include "foundation/xml_transform.h"
#include "platform/controls/rebar.h"
#include "platform/controls/tool_tips.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/text_encoding.h"
#include "platform/user/window_styles.h"

namespace {

// Only the number made at the start; TakeBand makes more when the toolbar list needs them.
constexpr int kToolbarBands = 10;
constexpr UINT kToolbarWindowId = 0xE800;
// Pictures are drawn on this colour and it is then masked out, so a pixel of exactly this colour
// turns transparent.
constexpr COLORREF kImageMask = 0x7D7C7B;
// Icon texts longer than this are the image itself, hex-encoded.
constexpr int kIconNameLength = 49;
// The style list's images: marked, a group's header, the second mark.
constexpr UINT kStyleListIcons[] = {252, 253, 254};
constexpr UINT kNoDefinitionIcon = 309, kNoDefinitionDisabledIcon = 313;
constexpr UINT kMissingIcon = 310, kMissingDisabledIcon = 312;

// Starts an empty list, so that the next image added gets index 0.
void ResetImageList(CImageList& list, COLORREF background) {
  list.DeleteImageList();
  list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 4);
  list.SetBkColor(background);
}

CString Cut(const CString& text, size_t bytes) { return CString(std::string(CutUtf8(text.str(), bytes))); }

}  // namespace

std::unique_ptr<ToolbarBand> CTarvoXEditorCtrl::MakeBand(int kind) {
  auto band = std::make_unique<ToolbarBand>();
  band->kind = kind;
  if (kind == ToolbarBand::kStyleList) {
    band->bandId = ToolbarBand::kStyleListId;
    band->combo = std::make_unique<CAutoWidthComboBox>();
    // The extended style has to be set before Create, which makes the window with it.
    if (Dir.CompareNoCase("rtl") == 0) band->combo->extendedStyle = WS_EX_RIGHT;
    band->combo->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(2, 1, 150, 450), this,
                        ToolbarBand::kStyleListId);
    band->normalImages.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 4);
    // The order fixes the image numbers that the style list's code relies on: 0 marked, 1 header,
    // 2 second mark.
    for (UINT icon : kStyleListIcons) band->normalImages.AddResourceIcon(icon);
    band->combo->SetImageList(band->normalImages);
    // One encoding serves every language: the font needs no character set of its own.
    band->font = std::make_unique<CFont>();
    if (!band->font->CreateFont(-12, 0, 0, 0, 100, FALSE, FALSE, FALSE, 1, 0, 0, 0, 0, "Arial"))
      band->font.reset();
    // The band keeps the font because the combo only refers to it; it has to live as long as the
    // window. Without a font the combo keeps its own default.
    if (band->font) band->combo->SetFont(band->font.get(), TRUE);
    return band;
  }
  band->toolbar = std::make_unique<CToolBar>();
  band->toolbar->CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                          WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS,
                          CRect(0, 0, 0, 0), kToolbarWindowId);
  ResetImageList(band->normalImages, backgroundColorValue);
  ResetImageList(band->disabledImages, backgroundColorValue);
  return band;
}

bool CTarvoXEditorCtrl::CreateToolbarArea() {
  rebar_ = std::make_unique<CReBar>();
  if (!rebar_->Create(this)) {
    // With no rebar left, RebuildToolbar and SetToolbarBackground return at once instead of
    // working on a half-made area.
    rebar_.reset();
    return false;
  }
  rebar_->SetBkColor(backgroundColorValue);
  bandPool.push_back(MakeBand(ToolbarBand::kStyleList));
  for (int i = 0; i < kToolbarBands; ++i) bandPool.push_back(MakeBand(ToolbarBand::kToolbar));
  RebuildToolbar();
  return true;
}

// Hands a band of that kind from the pool to the caller, who then owns it; ReleaseBands brings it
// back. Windows are thus used again from one rebuild to the next.
std::unique_ptr<ToolbarBand> CTarvoXEditorCtrl::TakeBand(int kind) {
  auto it = std::find_if(bandPool.begin(), bandPool.end(),
                         [kind](const auto& band) { return band->kind == kind; });
  // A list of more bands than the pool was made with gets new ones.
  std::unique_ptr<ToolbarBand> band;
  if (it == bandPool.end()) {
    band = MakeBand(kind);
  } else {
    band = std::move(*it);
    bandPool.erase(it);
  }
  if (band->kind == ToolbarBand::kToolbar) {
    // A used toolbar band still has its former buttons' images; they must go, since BuildToolbar
    // numbers the new ones from 0.
    ResetImageList(band->normalImages, backgroundColorValue);
    ResetImageList(band->disabledImages, backgroundColorValue);
  } else {
    // The style list's three images never change, so only their background is brought up to date.
    band->normalImages.SetBkColor(backgroundColorValue);
  }
  band->newRow = false;
  return band;
}

void CTarvoXEditorCtrl::ReleaseBands() {
  for (auto& band : activeBands) {
    band->buttons.clear();
    // Buttons are deleted from the last to the first, so the indices of those still to go stay
    // valid.
    if (band->toolbar && band->toolbar->GetSafeHwnd())
      for (int i = band->toolbar->GetButtonCount() - 1; i >= 0; --i) band->toolbar->DeleteButton(i);
    band->rebarIndex = -1;
    bandPool.push_back(std::move(band));
  }
  // The pointers were moved to the pool above; what is left here is a row of nulls to be dropped.
  activeBands.clear();
}

// The property can hold three things: nothing, for which the built-in resource is read; the
// definition itself, known by its root tag; or else an address to fetch the definition from. False
// means that text can't be used.
bool CTarvoXEditorCtrl::ReadDefinitionText(const CString& property, const char* rootTag,
                                           const char* builtIn, CString& text) {
  CString source = property;
  source.Trim();
  if (source.IsEmpty()) {
    StrBuf resource;
    if (!LoadResourceToString(builtIn, resource, 23)) return false;
    text = resource.GetBuffer();
    return true;
  }
  if (source.Find(rootTag) >= 0) {
    text = source;
    return true;
  }
  return FetchPropertyText(source, text, enableCache);
}

bool CTarvoXEditorCtrl::LoadButtonsDocument(XmlDocument& document) {
  CString text;
  if (!ReadDefinitionText(Buttons, "<buttons>", "IDR_BUTTONS", text)) return false;
  if (!LoadXMLDocument(document, text)) return false;
  CString language = Lang;
  language.Trim();
  // A blank Lang picks the English texts.
  return FilterXMLByLanguage(document, language.IsEmpty() ? "en" : language.GetString()) != FALSE;
}

void CTarvoXEditorCtrl::LoadButtonDefinitions() {
  // Cleared before the loading, so a failure leaves no definitions rather than old ones.
  buttonDefinitions.clear();
  XmlDocument document;
  if (LoadButtonsDocument(document))
    buttonDefinitions = MakeDefinitionRecords(ReadButtonDefinitions(document));
}

// The order matters: the rebar lets go of its bands before they return to the pool, the new bands
// are taken and inserted, and only then is the style list filled and the area laid out.
void CTarvoXEditorCtrl::RebuildToolbar() {
  if (!rebar_) return;
  // Deleting band 0 moves the others down, so the same index is deleted as many times as there
  // were bands.
  for (UINT n = rebar_->GetBandCount(); n > 0; --n) rebar_->DeleteBand(0);
  ReleaseBands();
  BuildToolbar();
  const bool hasStyleList = std::any_of(activeBands.begin(), activeBands.end(), [](const auto& b) {
    return b->kind == ToolbarBand::kStyleList;
  });
  // The style list's band is always active and first, even when BuildToolbar made nothing, because
  // GetStyleCombo looks only among the active bands.
  if (!hasStyleList) activeBands.insert(activeBands.begin(), TakeBand(ToolbarBand::kStyleList));
  InsertBands();
  FillStyleList();
  LayoutToolbar(FALSE);
  SetModeButtons(-1);
}

void CTarvoXEditorCtrl::AddButtonImages(ToolbarBand& band, ToolbarButtonDef& button, CDC* dc) {
  if (button.iconSource == ToolbarButtonDef::kIconBytes && dc) {
    Picture picture;
    const auto* bytes = reinterpret_cast<const BYTE*>(button.iconBytes.data());
    if (picture.LoadFromMemory(bytes, static_cast<int>(button.iconBytes.size()), dc)) {
      CBitmap plain, greyed;
      COLORREF colour = kImageMask;
      picture.RenderToBitmap(&plain, dc, colour, 1);
      // Set again so that the greyed picture starts from the mask colour too, whatever the first
      // call left in the variable.
      colour = kImageMask;
      picture.RenderToBitmap(&greyed, dc, colour, 0);
      const int added = band.normalImages.Add(&plain, kImageMask);
      if (added >= 0 && band.disabledImages.Add(&greyed, kImageMask) >= 0) return;
      // Keep the two lists in step with the buttons whatever failed.
      if (added >= 0) band.normalImages.Remove(added);
    }
    // The bytes gave no usable picture, so the button goes on as one with a missing icon.
    button.iconSource = ToolbarButtonDef::kIconMissing;
  }
  // Two pairs of icons tell the cases apart: a button that is defined but has no picture, and one
  // that has no definition at all.
  const bool defined = button.iconSource != ToolbarButtonDef::kNoDefinition;
  band.normalImages.AddResourceIcon(defined ? kMissingIcon : kNoDefinitionIcon);
  band.disabledImages.AddResourceIcon(defined ? kMissingDisabledIcon : kNoDefinitionDisabledIcon);
}

// Works in two passes: the first sorts the list's items into bands and fills in the button
// records, the second makes images and toolbar buttons from them. If the definitions can't be
// loaded, no toolbar band is made.
void CTarvoXEditorCtrl::BuildToolbar() {
  XmlDocument document;
  if (!LoadButtonsDocument(document)) return;
  const std::vector<ButtonDefinition> definitions = ReadButtonDefinitions(document);
  const ButtonDefinitionIndex index = IndexButtonDefinitions(definitions);
  undefinedButtonText = localization.GetString("text/undefined-button", "Cannot find definition");
  UINT nextCommand = kFirstButtonCommand;
  ToolbarBand* current = nullptr;
  bool newRow = false;
  for (const ToolbarListItem& item : ParseToolbarList(Toolbar, kDefaultToolbar)) {
    if (item.type == ToolbarListItem::kBandBreak) {
      // A break only closes the band; the next button or separator opens a new one. Breaks in a
      // row therefore make no empty bands, and the last of them decides about the new row.
      current = nullptr;
      newRow = item.newRow;
      continue;
    }
    if (!current) {
      activeBands.push_back(TakeBand(ToolbarBand::kToolbar));
      current = activeBands.back().get();
      current->newRow = newRow;
      newRow = false;
    }
    ToolbarButtonDef button;
    // Separators use up a number as well, so with a button, a separator and a button the second
    // button gets the first command plus 2.
    button.commandId = nextCommand++;
    if (item.type == ToolbarListItem::kSeparator) {
      button.kind = kKindSeparator;
      current->buttons.push_back(std::move(button));
      continue;
    }
    const CString id = CanonicalButtonId(item.id);
    button.key = Cut(id, ToolbarButtonDef::kTextBytes);
    // The built-in kind comes first and ApplyDefinitionKind after it, so that the definition has
    // the last word.
    button.kind = BuiltInButtonKind(id);
    button.toggle = IsToggleKind(button.kind) ? TRUE : FALSE;
    if (const ButtonDefinition* d = FindButtonDefinition(index, id)) {
      ApplyDefinitionKind(*d, button);
      button.tooltip = Cut(d->name, ToolbarButtonDef::kTextBytes);
      // A text of up to 49 characters is a name to look up among the loaded icons; a longer one is
      // decoded here.
      if (d->icon.GetLength() > kIconNameLength) {
        unsigned char* bytes = nullptr;
        int length = 0;
        HexDecode(d->icon.GetString(), d->icon.GetLength(), &bytes, &length);
        // The decoded bytes are copied before the buffer is freed; delete[] does nothing on null,
        // so a failed decoding needs no case of its own.
        if (bytes && length > 0) button.iconBytes.assign(reinterpret_cast<char*>(bytes), length);
        delete[] bytes;
      } else if (const std::string* bytes = FindIconData(d->icon)) {
        button.iconBytes = *bytes;
      }
      // An unknown name, a failed decoding and an empty image all end as a missing icon.
      button.iconSource = button.iconBytes.empty() ? ToolbarButtonDef::kIconMissing
                                                   : ToolbarButtonDef::kIconBytes;
    } else {
      button.tooltip = Cut(undefinedButtonText, ToolbarButtonDef::kTextBytes);
      button.iconSource = ToolbarButtonDef::kNoDefinition;
    }
    current->buttons.push_back(std::move(button));
  }
  CDC* dc = GetDC();
  for (auto& band : activeBands) {
    if (band->kind != ToolbarBand::kToolbar) continue;
    // Separators are thinned out before any button is made, so that the records and the toolbar's
    // buttons agree.
    RemoveExtraSeparators(band->buttons);
    std::vector<TBBUTTON> added;
    // Only real buttons count: a button, a separator and a button get the images 0, -1 and 1,
    // matching the one image that AddButtonImages adds for each.
    int image = 0;
    for (ToolbarButtonDef& button : band->buttons) {
      TBBUTTON b;
      if (button.kind == kKindSeparator) {
        b.iBitmap = -1;
        b.fsStyle = TBSTYLE_SEP;
      } else {
        AddButtonImages(*band, button, dc);
        // The picture is in the image lists by now, so its bytes needn't stay in memory with the
        // button.
        button.iconBytes.clear();
        b.iBitmap = image++;
        b.idCommand = static_cast<int>(button.commandId);
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = button.toggle ? TBSTYLE_CHECK : TBSTYLE_BUTTON;
      }
      added.push_back(b);
    }
    band->toolbar->SetImageList(band->normalImages);
    band->toolbar->SetDisabledImageList(band->disabledImages);
    if (!added.empty()) band->toolbar->AddButtons(static_cast<int>(added.size()), added.data());
  }
  if (dc) ReleaseDC(dc);
}

void CTarvoXEditorCtrl::SetToolbarBackground() {
  if (!editor_ || !rebar_) return;
  rebar_->SetBkColor(backgroundColorValue);
  for (auto& band : activeBands) {
    band->normalImages.SetBkColor(backgroundColorValue);
    // The style list's band has no toolbar, so it must be passed over before the lines below use
    // one.
    if (band->kind != ToolbarBand::kToolbar) continue;
    band->disabledImages.SetBkColor(backgroundColorValue);
    band->toolbar->SetImageList(band->normalImages);
    band->toolbar->SetDisabledImageList(band->disabledImages);
  }
}

// The combo stays owned by its band. Null comes back while the style list's band is not active or
// has no window, so every caller checks.
CAutoWidthComboBox* CTarvoXEditorCtrl::GetStyleCombo() const {
  for (const auto& band : activeBands)
    if (band->kind == ToolbarBand::kStyleList && band->combo && band->combo->GetSafeHwnd())
      return band->combo.get();
  return nullptr;
}

void CTarvoXEditorCtrl::FillStyleList() {
  CAutoWidthComboBox* combo = GetStyleCombo();
  if (!editor_ || !combo) return;
  // The marks go with the rows; the new ones start without any.
  combo->ResetContent();
  CString previousGroup;
  for (const StyleItem& item : styleItems) {
    COMBOBOXEXITEM row;
    row.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT;
    // Adds each row at the end, which keeps the rows in the order that StyleRows counts.
    row.iItem = -1;
    // A header goes in wherever a named group begins. A group that comes back after another one,
    // or after an ungrouped item, gets a second header.
    if (!item.group.IsEmpty() && item.group != previousGroup) {
      CString header;
      header.Format("[%s]", item.group.GetString());
      // The row only points to the text, so it has to be inserted while header still exists.
      row.pszText = const_cast<char*>(header.GetString());
      row.iImage = row.iSelectedImage = 1;
      row.iIndent = 0;
      combo->InsertItem(&row);
    }
    previousGroup = item.group;
    row.pszText = const_cast<char*>(item.label.GetString());
    row.iImage = row.iSelectedImage = -1;
    row.iIndent = item.group.IsEmpty() ? 0 : 2;
    combo->InsertItem(&row);
  }
}

BOOL CTarvoXEditorCtrl::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lp);
  // Doesn't return here: the base class gets this notification as well.
  if (header && header->code == RBN_LAYOUTCHANGED) LayoutToolbar(TRUE);
  if (header && header->idFrom == kSourceViewId && header->code == SCN_MARGINCLICK) {
    const auto* click = reinterpret_cast<const SCNotification*>(lp);
    // Clicks in other margins are taken as handled too, but do nothing.
    if (click->margin == 2) OnSourceMarginClick(click->position, click->modifiers);
    return TRUE;
  }
  if (header && header->code == TTN_NEEDTEXTW) {
    // The tip of the button with that command id; an unknown id has none.
    static std::u16string tip;
    // The text is static because the tool tip reads it through the pointer after this method has
    // returned; the next request overwrites it.
    tip.clear();
    bool found = false;
    for (const auto& band : activeBands)
      for (const ToolbarButtonDef& button : band->buttons)
        if (!found && button.commandId == header->idFrom && button.kind != kKindSeparator) {
          // The first match counts. Separators have command ids as well but no tip, so they are
          // passed over.
          tip = Utf8ToUtf16(button.tooltip.str());
          found = true;
        }
    // Set even when nothing was found: the tip is then the empty text and not a null pointer.
    reinterpret_cast<NMTTDISPINFOW*>(lp)->lpszText = tip.c_str();
    if (result) *result = 0;
    return TRUE;
  }
  return COleControl::OnNotify(wp, lp, result);
}
