// The dispatch map: every automation property by its DISPID, with its type and accessors.
#include <functional>
#include <utility>

#include "control/tarvo_xeditor_ctrl.h"
#include "layout/tree/element_paths.h"

namespace {

using Ctrl = CTarvoXEditorCtrl;

// The map with the forms of this control's properties: fields stored as given, flags and
// numbers, the identity values, and the read-only ones.
class ControlDispatchMap : public DispatchMap<Ctrl> {
 public:
  using Getter = std::function<Variant(Ctrl&)>;
  using Setter = std::function<void(Ctrl&, const Variant&)>;

  // The other helpers of this class register through here. The accessors, typed on the control,
  // are wrapped as functions on IDispatch. A null put leaves the entry without a setter, which is
  // how ReadOnly makes its properties.
  void Entry(const char* name, DISPID id, Getter get, Setter put) {
    DispatchEntry e;
    e.name = name;
    // The cast is not checked at run time, so these entries may only be called with an object that
    // is a CTarvoXEditorCtrl.
    e.get = [get = std::move(get)](IDispatch& o) { return get(static_cast<Ctrl&>(o)); };
    if (put) {
      e.put = [put = std::move(put)](IDispatch& o, const Variant& v) {
        put(static_cast<Ctrl&>(o), v);
      };
    }
    Add(std::move(e), id);
  }
  // A text stored as given (trimmed with trim); modified marks the control.
  void Text(const char* name, DISPID id, CString Ctrl::*field, bool trim, bool modified) {
    // The accessors capture a member pointer and no control, so a single map can serve every
    // instance.
    Entry(name, id, [field](Ctrl& c) { return Variant((c.*field).GetString()); },
          [field, trim, modified](Ctrl& c, const Variant& v) {
            // The field is written directly, with no setter of the control involved. A property
            // that has to act on its new value needs the text form in BuildMap instead.
            c.*field = v.ToBstr().ToUtf8();
            if (trim) (c.*field).Trim();
            if (modified) c.MarkModified();
          });
  }
  // Reading compares with FALSE, and writing stores just TRUE or FALSE, so the host sees a plain
  // boolean whatever non-zero number the field holds.
  void Flag(const char* name, DISPID id, BOOL Ctrl::*field, bool modified) {
    Entry(name, id, [field](Ctrl& c) { return Variant(c.*field != FALSE); },
          [field, modified](Ctrl& c, const Variant& v) {
            c.*field = v.ToBool() ? TRUE : FALSE;
            if (modified) c.MarkModified();
          });
  }
  // Each write marks the control; there is no parameter to turn that off. The number is kept as it
  // converts, zero and negative ones included.
  void Number(const char* name, DISPID id, int Ctrl::*field) {
    Entry(name, id, [field](Ctrl& c) { return Variant(static_cast<long>(c.*field)); },
          [field](Ctrl& c, const Variant& v) {
            c.*field = static_cast<int>(v.ToLong());
            c.MarkModified();
          });
  }
  // Access goes through GetIdentity and SetIdentity, so control bytes are dropped, the length is
  // limited and the control is marked. A value read back can therefore be shorter than the one
  // written.
  void IdentityValue(const char* name, DISPID id, Ctrl::Identity which) {
    Entry(name, id, [which](Ctrl& c) { return Variant(c.GetIdentity(which).GetString()); },
          [which](Ctrl& c, const Variant& v) { c.SetIdentity(which, v.ToBstr().ToUtf8().c_str()); });
  }
  // The caret's path in one of its forms.
  void ReadOnly(const char* name, DISPID id, int form) {
    // The form is fixed when the entry is made; the path itself is asked for at each read.
    Entry(name, id, [form](Ctrl& c) { return Variant(c.GetTagListForm(form).GetString()); }, nullptr);
  }
};

// The numbers are what a host compiled against the control calls, so an entry can be moved in this
// list but has to keep its id. Properties and methods share one range of numbers; 25, 27 and 72
// are not assigned.
ControlDispatchMap BuildMap() {
  ControlDispatchMap m;
  // For properties with a setter of their own: the field is read directly, and a write goes
  // through the member function. Only this outer lambda may refer to m; the accessors it stores
  // outlive the function and so capture nothing but the member pointers.
  auto text = [&m](const char* name, DISPID id, CString Ctrl::*field,
                   void (Ctrl::*setter)(const char*)) {
    m.Entry(name, id, [field](Ctrl& c) { return Variant((c.*field).GetString()); },
            [setter](Ctrl& c, const Variant& v) { (c.*setter)(v.ToBstr().ToUtf8().c_str()); });
  };
  // Differs from Flag in that the write calls a setter, which decides itself what to apply and
  // whether to mark the control.
  auto flag = [&m](const char* name, DISPID id, BOOL Ctrl::*field, void (Ctrl::*setter)(BOOL)) {
    m.Entry(name, id, [field](Ctrl& c) { return Variant(c.*field != FALSE); },
            [setter](Ctrl& c, const Variant& v) { (c.*setter)(v.ToBool() ? TRUE : FALSE); });
  };
  // NotifyModified announces a change with the bare numbers 1, used here, and 44, used for Data,
  // so these ids must change in both places together.
  m.Property("Value", &Ctrl::GetValue, &Ctrl::SetValue, VT_BSTR, 1);
  m.Property("CSS", &Ctrl::GetCSS, &Ctrl::SetCSS, VT_BSTR, 2);
  m.Property("IndentOutput", &Ctrl::GetIndentOutput, &Ctrl::SetIndentOutput, VT_BOOL, 3);
  text("ImageLibraryURL", 4, &Ctrl::ImageLibraryURL, &Ctrl::SetImageLibraryURL);
  text("AttachmentLibraryURL", 5, &Ctrl::AttachmentLibraryURL, &Ctrl::SetAttachmentLibraryURL);
  m.Property("Styles", &Ctrl::GetStyles, &Ctrl::SetStyles, VT_BSTR, 6);
  text("LinkLibraryURL", 7, &Ctrl::LinkLibraryURL, &Ctrl::SetLinkLibraryURL);
  m.Property("Debug", &Ctrl::GetDebug, &Ctrl::SetDebug, VT_BOOL, 8);
  text("BackgroundColor", 9, &Ctrl::BackgroundColor, &Ctrl::SetBackgroundColor);
  text("BorderColor", 10, &Ctrl::BorderColor, &Ctrl::SetBorderColor);
  text("Base", 11, &Ctrl::Base, &Ctrl::SetBase);
  m.Property("EscapeUnicode", &Ctrl::GetEscapeUnicode, &Ctrl::SetEscapeUnicode, VT_BOOL, 12);
  // A null setter makes the property read-only, as with SelectedText and SelectedXML below.
  m.Property("Version", &Ctrl::GetVersion, nullptr, VT_BSTR, 13);
  m.Property("Localization", &Ctrl::GetLocalizationProperty, &Ctrl::SetLocalizationProperty,
             VT_BSTR, 14);
  text("Lang", 15, &Ctrl::Lang, &Ctrl::SetLang);
  m.Property("ScreenReaderXSLT", &Ctrl::GetScreenReaderXSLTProperty,
             &Ctrl::SetScreenReaderXSLTProperty, VT_BSTR, 16);
  // The identity values lie in two runs of ids, 17 to 23 here and 54 to 60 further down. The
  // Identity constant selects the field, not the id.
  m.IdentityValue("DocumentID", 17, Ctrl::kDocumentID);
  m.IdentityValue("UserID", 18, Ctrl::kUserID);
  m.IdentityValue("SessionID", 19, Ctrl::kSessionID);
  m.IdentityValue("TransactionID", 20, Ctrl::kTransactionID);
  m.IdentityValue("ClientID", 21, Ctrl::kClientID);
  m.IdentityValue("InstanceID", 22, Ctrl::kInstanceID);
  m.IdentityValue("TagID", 23, Ctrl::kTagID);
  text("EditorCSS", 24, &Ctrl::EditorCSS, &Ctrl::SetEditorCSS);
  m.Property("Options", &Ctrl::GetOptionsProperty, &Ctrl::SetOptions, VT_I4, 26);
  text("SpellCheckerURL", 28, &Ctrl::SpellCheckerURL, &Ctrl::SetSpellCheckerURL);
  text("SpellCheckerLang", 29, &Ctrl::SpellCheckerLang, &Ctrl::SetSpellCheckerLang);
  text("SpellCheckerLangFilter", 30, &Ctrl::SpellCheckerLangFilter, &Ctrl::SetSpellCheckerLangFilter);
  text("Toolbar", 31, &Ctrl::Toolbar, &Ctrl::SetToolbar);
  flag("ShowStyles", 32, &Ctrl::ShowStyles, &Ctrl::SetShowStyles);
  flag("ShowToolbar", 33, &Ctrl::ShowToolbar, &Ctrl::SetShowToolbar);
  text("DirectoryURL", 34, &Ctrl::DirectoryURL, &Ctrl::SetDirectoryURL);
  text("LatestVersion", 35, &Ctrl::LatestVersion, &Ctrl::SetLatestVersion);
  // Reads give the cookie as it was set, not the cleaned copy that goes into the request.
  text("Cookie", 36, &Ctrl::Cookie, &Ctrl::SetCookie);
  m.Property("Mode", &Ctrl::GetMode, &Ctrl::SetMode, VT_BSTR, 37);
  flag("EnablePasteMarkup", 38, &Ctrl::EnablePasteMarkup, &Ctrl::SetEnablePasteMarkup);
  m.Property("Buttons", &Ctrl::GetButtons, &Ctrl::SetButtons, VT_BSTR, 39);
  m.Property("SelectedText", &Ctrl::GetSelectedText, nullptr, VT_BSTR, 40);
  m.Property("SelectedXML", &Ctrl::GetSelectedXML, nullptr, VT_BSTR, 41);
  // TagList, TagListXML, Path and QPath are the same caret path in four forms.
  m.ReadOnly("TagList", 42, element_path::kTagNames);
  m.ReadOnly("TagListXML", 43, element_path::kXml);
  m.Property("Data", &Ctrl::GetData, &Ctrl::SetData, VT_BSTR, 44);
  flag("EnableProxy", 45, &Ctrl::EnableProxy, &Ctrl::SetEnableProxy);
  // The two flags are trim and modified, in that order: this text is stored untrimmed and marks
  // the control.
  m.Text("Proxy", 46, &Ctrl::Proxy, false, true);
  m.Text("ProxyUser", 47, &Ctrl::ProxyUser, false, true);
  // The cast names the exact signature wanted, which the compiler needs when a member function's
  // name is overloaded.
  m.Property("ProxyPassword", &Ctrl::GetProxyPasswordProperty,
             static_cast<void (Ctrl::*)(const char*)>(&Ctrl::SetProxyPassword), VT_BSTR, 48);
  m.Number("ProxyPort", 49, &Ctrl::ProxyPort);
  text("Dir", 50, &Ctrl::Dir, &Ctrl::SetDir);
  m.Flag("EnableProxyAuthentication", 51, &Ctrl::EnableProxyAuthentication, true);
  m.Property("PreviewXSLT", &Ctrl::GetPreviewXSLTProperty, &Ctrl::SetPreviewXSLTProperty, VT_BSTR, 52);
  m.Flag("EnableTimestamp", 53, &Ctrl::EnableTimestamp, true);
  m.IdentityValue("ZoneID", 54, Ctrl::kZoneID);
  m.IdentityValue("ProjectID", 55, Ctrl::kProjectID);
  m.IdentityValue("AreaID", 56, Ctrl::kAreaID);
  m.IdentityValue("GroupID", 57, Ctrl::kGroupID);
  m.IdentityValue("ParentID", 58, Ctrl::kParentID);
  m.IdentityValue("ContainerID", 59, Ctrl::kContainerID);
  m.IdentityValue("ObjectID", 60, Ctrl::kObjectID);
  m.Text("ClassImageFloatLeft", 61, &Ctrl::ClassImageFloatLeft, false, true);
  m.Text("ClassImageFloatRight", 62, &Ctrl::ClassImageFloatRight, false, true);
  m.Text("HeartbeatURL", 63, &Ctrl::HeartbeatURL, false, true);
  m.Number("HeartbeatInterval", 64, &Ctrl::HeartbeatInterval);
  // Written out instead of using Flag: the value is stored just as ToBool gives it, without the
  // step to TRUE or FALSE.
  m.Entry("EnableCache", 65, [](Ctrl& c) { return Variant(c.enableCache); },
          [](Ctrl& c, const Variant& v) {
            c.enableCache = v.ToBool();
            c.MarkModified();
          });
  text("Icons", 66, &Ctrl::Icons, &Ctrl::SetIcons);
  text("Placeholders", 67, &Ctrl::Placeholders, &Ctrl::SetPlaceholders);
  text("ScriptNewWindow", 68, &Ctrl::ScriptNewWindow, &Ctrl::SetScriptNewWindow);
  // With modified false, a write leaves the control unmarked. The same holds for the two CMS
  // library addresses and the Expand entries below.
  m.Text("Namespaces", 69, &Ctrl::Namespaces, false, false);
  m.ReadOnly("Path", 70, element_path::kSlashes);
  m.ReadOnly("QPath", 71, element_path::kIndexed);
  // This entry and the next are the only Text entries that trim what they are given.
  m.Text("CMSImageLibraryURL", 73, &Ctrl::CMSImageLibraryURL, true, false);
  m.Text("CMSAttachmentLibraryURL", 74, &Ctrl::CMSAttachmentLibraryURL, true, false);
  m.Text("ExpandToolbar", 75, &Ctrl::ExpandToolbar, false, false);
  m.Text("ExpandWidth", 76, &Ctrl::ExpandWidth, false, false);
  m.Text("ExpandHeight", 77, &Ctrl::ExpandHeight, false, false);
  m.Flag("ExpandShowToolbar", 78, &Ctrl::ExpandShowToolbar, false);
  m.Flag("ExpandShowStyles", 79, &Ctrl::ExpandShowStyles, false);
  m.Property("CustomInlineElements", &Ctrl::GetCustomInlineElements, &Ctrl::SetCustomInlineElements,
             VT_BSTR, 80);
  m.Property("CustomBlockElements", &Ctrl::GetCustomBlockElements, &Ctrl::SetCustomBlockElements,
             VT_BSTR, 81);
  m.Property("CustomEmptyElements", &Ctrl::GetCustomEmptyElements, &Ctrl::SetCustomEmptyElements,
             VT_BSTR, 82);
  m.Text("CMSDirectoryURL", 83, &Ctrl::CMSDirectoryURL, false, true);
  text("SubdocumentURL", 84, &Ctrl::SubdocumentURL, &Ctrl::SetSubdocumentURL);
  text("Rel", 85, &Ctrl::Rel, &Ctrl::SetRel);
  text("Rev", 86, &Ctrl::Rev, &Ctrl::SetRev);
  // Methods are registered by member pointer as well, with ids from 120 upwards, apart from
  // AboutBox.
  m.Method("CallToolbarButton", &Ctrl::CallToolbarButton, 120);
  m.Method("ApplyStyleID", &Ctrl::ApplyStyleID, 121);
  m.Method("ApplyStyleXML", &Ctrl::ApplyStyleXML, 122);
  m.Method("InsertXML", &Ctrl::InsertXML, 123);
  m.Method("InsertText", &Ctrl::InsertText, 124);
  m.Method("CurrentStyles", &Ctrl::CurrentStyles, 125);
  m.Method("Fix", &Ctrl::Fix, 126);
  m.Method("SetAttribute", &Ctrl::SetAttribute, 127);
  m.Method("RemoveAttribute", &Ctrl::RemoveAttribute, 128);
  // -552 is the standard id under which ActiveX containers call a control's about box.
  m.Method("AboutBox", &Ctrl::AboutBox, -552);
  return m;
}

}  // namespace

const DispatchTable& CTarvoXEditorCtrl::GetDispatchMap() const {
  // Built at the first call and then shared by all controls, which works because the entries hold
  // no control of their own.
  static const ControlDispatchMap map = BuildMap();
  return map;
}
