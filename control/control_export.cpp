// The control's settings as a name/value list, which the expanded editor hands to its inner
// control.
#include <string>

#include "control/tarvo_xeditor_ctrl.h"

namespace {

// The toolbar list without its "expand" items (the expanded editor has no expand button): an
// item is the text between "," and "|" separators, and only an item that is exactly "expand"
// goes, with the "," after it. Blanks are dropped first.
CString WithoutExpandButton(const CString& toolbar) {
  std::string text;
  for (char c : toolbar.str())
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') text += c;
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find_first_of(",|", start), text.size());
    const bool expand = text.compare(start, end - start, "expand") == 0;
    if (!expand) out.append(text, start, end - start);
    if (end < text.size() && !(expand && text[end] == ',')) out += text[end];
    start = end + 1;
  }
  return CString(out);
}

}  // namespace

void CTarvoXEditorCtrl::ExportProperties(CStringList& names, CStringList& values) {
  UpdateValueFromDocument();
  auto add = [&](const char* name, const CString& value) {
    names.push_back(name);
    values.push_back(value);
  };
  auto addIfSet = [&](const char* name, const CString& value) {
    if (!value.IsEmpty()) add(name, value);
  };
  auto addFlag = [&](const char* name, BOOL on) { add(name, on ? "yes" : "no"); };
  auto addNumber = [&](const char* name, unsigned long number) {
    if (number == 0) return;
    CString text;
    text.Format("%lu", number);
    add(name, text);
  };

  addIfSet("LANG", Lang);
  addIfSet("CSS", CSS);
  addIfSet("IMAGELIBRARYURL", ImageLibraryURL);
  addIfSet("ATTACHMENTLIBRARYURL", AttachmentLibraryURL);
  addIfSet("STYLES", Styles);
  addIfSet("LINKLIBRARYURL", LinkLibraryURL);
  addIfSet("BACKGROUNDCOLOR", BackgroundColor);
  addIfSet("BORDERCOLOR", BorderColor);
  addIfSet("BASE", Base);
  addIfSet("LOCALIZATION", LocalizationText);
  addIfSet("SCREENREADERXSLT", ScreenReaderXSLT);
  addIfSet("DOCUMENTID", requestInfo.DocumentID);
  addIfSet("USERID", requestInfo.UserID);
  addIfSet("SESSIONID", requestInfo.SessionID);
  addIfSet("TRANSACTIONID", requestInfo.TransactionID);
  addIfSet("CLIENTID", requestInfo.ClientID);
  // The inner control belongs to the same instance: its requests carry the same id.
  addIfSet("INSTANCEID", requestInfo.InstanceID);
  addIfSet("TAGID", requestInfo.TagID);
  addIfSet("SPELLCHECKERURL", SpellCheckerURL);
  addIfSet("SPELLCHECKERLANG", SpellCheckerLang);
  addIfSet("SPELLCHECKERLANGFILTER", SpellCheckerLangFilter);
  addIfSet("CUSTOMINLINEELEMENTS", customInline_);
  addIfSet("CUSTOMBLOCKELEMENTS", customBlock_);
  addIfSet("CUSTOMEMPTYELEMENTS", customEmpty_);
  const CString& toolbar =
      !ExpandToolbar.IsEmpty() ? ExpandToolbar : !Toolbar.IsEmpty() ? Toolbar : CString(kDefaultToolbar);
  add("TOOLBAR", WithoutExpandButton(toolbar));
  addIfSet("DIRECTORYURL", DirectoryURL);
  addIfSet("LATESTVERSION", LatestVersion);
  addIfSet("COOKIE", Cookie);
  addIfSet("BUTTONS", Buttons);
  addIfSet("MODE", Mode);
  addIfSet("PROXY", Proxy);
  addIfSet("PROXYUSER", ProxyUser);
  // The password stays out of every list: the inner control is given it directly.
  addIfSet("DIR", Dir);
  addIfSet("PREVIEWXSLT", PreviewXSLT);
  addIfSet("ZONEID", requestInfo.ZoneID);
  addIfSet("PROJECTID", requestInfo.ProjectID);
  addIfSet("AREAID", requestInfo.AreaID);
  addIfSet("GROUPID", requestInfo.GroupID);
  addIfSet("PARENTID", requestInfo.ParentID);
  addIfSet("CONTAINERID", requestInfo.ContainerID);
  addIfSet("OBJECTID", requestInfo.ObjectID);
  addIfSet("CLASSIMAGEFLOATLEFT", ClassImageFloatLeft);
  addIfSet("CLASSIMAGEFLOATRIGHT", ClassImageFloatRight);
  addIfSet("HEARTBEATURL", HeartbeatURL);
  addIfSet("ICONS", Icons);
  addIfSet("PLACEHOLDERS", Placeholders);
  addIfSet("SCRIPTNEWWINDOW", ScriptNewWindow);
  addIfSet("NAMESPACES", Namespaces);
  addIfSet("CMSIMAGELIBRARYURL", CMSImageLibraryURL);
  addIfSet("CMSATTACHMENTLIBRARYURL", CMSAttachmentLibraryURL);
  addIfSet("CMSDIRECTORYURL", CMSDirectoryURL);
  addIfSet("SUBDOCUMENTURL", SubdocumentURL);
  addIfSet("EDITORCSS", EditorCSS);
  // Its hyperlink dialog offers the same rel and rev values.
  addIfSet("REL", Rel);
  addIfSet("REV", Rev);
  addFlag("INDENTOUTPUT", GetIndentOutput());
  add("ESCAPEUNICODE", EscapeUnicode);
  addFlag("SHOWSTYLES", ExpandShowStyles);
  addFlag("SHOWTOOLBAR", ExpandShowToolbar);
  addFlag("ENABLEPASTEMARKUP", EnablePasteMarkup);
  addFlag("ENABLEPROXY", EnableProxy);
  addFlag("ENABLEPROXYAUTHENTICATION", EnableProxyAuthentication);
  addFlag("ENABLETIMESTAMP", EnableTimestamp);
  addFlag("ENABLECACHE", enableCache);
  addNumber("OPTIONS", Options);
  addNumber("PROXYPORT", static_cast<unsigned long>(ProxyPort));
  addNumber("HEARTBEATINTERVAL", static_cast<unsigned long>(HeartbeatInterval));
}
