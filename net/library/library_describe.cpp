// LibraryClient::GetServiceName: a location's description.
#include <cstdlib>
#include <string>

#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "foundation/xml_helpers.h"
#include "net/http/request_info.h"
#include "net/library/library_client.h"
#include "net/soap/service_messages.h"
#include "net/soap/soap_answer.h"
#include "net/soap/soap_envelope.h"
#include "net/soap/soap_exchange.h"
#include "platform/text_encoding.h"

namespace {

// Reads the description's fields, each from its first match anywhere in the answer.
class DescriptionReader {
 public:
  // Keeps a reference to the document, which must outlive the reader. The prefix is put directly
  // before each element name, so it must already carry any colon.
  DescriptionReader(const XmlDocument& document, const CString& prefix)
      : document_(document), p_(prefix) {}

  // The text of "//" + p + path (below context when given), trimmed unless raw.
  CString Text(const CString& path, const XmlNode& context = XmlNode(), bool raw = false) const {
    CString text;
    // With a context the name is sought among that node's children; without one, anywhere in the
    // document.
    const CString xpath = context ? p_ + path : "//" + p_ + path;
    GetXmlNodeText(xpath, text, context ? context : XmlNode(document_));
    return raw ? text : text.Trim();
  }
  // Tells an empty element from a missing one, which Text cannot do since both give an empty
  // string.
  bool Exists(const CString& path) const {
    XmlNode node;
    return SelectSingleNode(document_, ("//" + p_ + path).GetString(), node) != FALSE;
  }
  XmlNode Node(const CString& path) const {
    XmlNode node;
    SelectSingleNode(document_, ("//" + p_ + path).GetString(), node);
    return node;
  }
  // Takes a complete XPath. Unlike the other readers it adds neither "//" nor the prefix, so the
  // caller writes both.
  XmlNodeList Nodes(const CString& xpath, const XmlNode& context) const {
    XmlNodeList list;
    SelectNodes(context ? context : XmlNode(document_), xpath.GetString(), list);
    return list;
  }
  const CString& prefix() const { return p_; }

 private:
  const XmlDocument& document_;
  CString p_;
};

// IsYes and IsNo are not opposites: an empty or unknown text is neither, which lets the one-way
// flags below keep their value.
bool IsYes(const CString& text) { return text.CompareNoCase("yes") == 0 || text.CompareNoCase("true") == 0; }
bool IsNo(const CString& text) { return text.CompareNoCase("no") == 0 || text.CompareNoCase("false") == 0; }

// Changes the record in place, so many fields keep their earlier value when the answer does not
// name them. n selects the element names, such as "directoryBrowse" or "libraryBrowse".
void ReadDescription(const DescriptionReader& r, bool directory, LibraryServiceInfo& info) {
  const CString n = directory ? "directory" : "library";
  const CString& p = r.prefix();
  if (XmlNode location = r.Node(n)) {
    const CString name = r.Text("name", location), baseURL = r.Text("baseURL", location);
    if (!name.IsEmpty()) info.name = name;
    if (!baseURL.IsEmpty()) info.baseURL = baseURL;
    // A missing or non-numeric size becomes 0, unlike the name and base URL, which keep what they
    // had.
    info.maxUploadSize = std::atoll(r.Text("maxUploadSize", location).GetString());
  }
  // Without the element the flag keeps its value; with the element but no "yes" or "true" inside,
  // it is switched off.
  if (XmlNode browse = r.Node(n + "Browse")) info.browseEnabled = IsYes(r.Text("enabled", browse));
  if (XmlNode search = r.Node(n + "Search")) info.searchEnabled = IsYes(r.Text("enabled", search));
  // These three flags move one way only: the two sub-container and root flags can only be switched
  // on here, and uploadReplaceEnabled can only be switched off.
  if (IsYes(r.Text("uploadToRootContainerEnabled"))) info.uploadToRootContainerEnabled = 1;
  if (IsNo(r.Text("uploadReplaceEnabled"))) info.uploadReplaceEnabled = 0;
  if (IsYes(r.Text("uploadToSubContainerEnabled"))) info.uploadToSubContainerEnabled = 1;
  // An element that is present but empty overwrites the stored type; only a missing one leaves it.
  if (r.Exists("uploadCompressionType")) info.uploadCompressionType = r.Text("uploadCompressionType");
  if (r.Exists("uploadEncodingType")) info.uploadEncodingType = r.Text("uploadEncodingType");
  info.uploadPacketSize = std::atoi(r.Text("uploadPacketSize").GetString());

  for (const XmlNode& accepted : r.Nodes("//" + p + "acceptedObjectType", XmlNode())) {
    // The object type is taken as it stands; an empty one drops the whole entry.
    AcceptedTypeInfo type;
    type.objectType = r.Text("objectType", accepted, true);
    if (type.objectType.IsEmpty()) continue;
    // The leading dot keeps the search below this entry. A plain "//" would start at the document
    // root and give every entry the physical types of all of them.
    for (const XmlNode& physical : r.Nodes(".//" + p + "physicalType", accepted)) {
      // Types beyond the limit are dropped, but the entry itself is kept.
      if (static_cast<int>(type.physicalTypes.size()) >= AcceptedTypeInfo::kMaxPhysicalTypes) break;
      type.physicalTypes.push_back(CString(physical.text()).Trim());
    }
    info.acceptedTypes.push_back(std::move(type));
  }
  // Depends on searchEnabled having been settled above, so the order matters: a location without
  // search gets no filters.
  if (!info.searchEnabled) return;
  for (const XmlNode& filter : r.Nodes("//" + p + n + "SearchFilter", XmlNode()))
    info.searchFilters.push_back(
        {r.Text("id", filter), r.Text("label", filter), r.Text("icon", filter)});
}

}  // namespace

// Must run before the request goes out, since the headers are taken from the identity block. An
// empty tagList also replaces an earlier one; without an identity nothing happens.
void LibraryClient::StoreTagList() {
  if (RequestInfo* identity = control ? control->GetRequestInfo() : nullptr)
    identity->TagList = CString(CutUtf8(tagList.str(), RequestInfo::kTagListCapacity));
}

void LibraryClient::ShowFailure(const CString& text) const {
  if (showMessages) ShowServiceFailure(control, "Failed to upload file!", text);
}

void LibraryClient::GetServiceName(LibraryServiceInfo* info) {
  if (!info) return;
  // A failure on the way leaves the record as far as it was filled.
  Guarded("LibraryClient::GetServiceName", [&] {
    const bool directory = mode == library_modes::kDirectory;
    const SoapOperation& operation =
        directory ? soap_operations::kDirectoryDescribe : soap_operations::kLibraryDescribe;
    StoreTagList();
    SoapCall call;
    call.url = info->URL;
    call.envelope = BuildSoapEnvelope(
        operation, {{"lang", control ? control->GetLang().str() : ""}}, UsesSoap12(control));
    call.soapAction = SoapActionValue(operation);
    call.headers = &extraHeaders;
    call.timeoutMs = timeoutSeconds * 1000;
    SoapAnswer answer = CallSoapService(control, call);
    // Both outcomes leave the record untouched, because described and the fields are set only
    // further down.
    if (answer.outcome == SoapOutcome::kNoAnswer || answer.outcome == SoapOutcome::kNotXml) {
      ShowFailure(ServiceUnreachableText(control, info->URL));
      return;
    }
    // The answer is XML but not from the service. Its fault string is shown if it has one;
    // otherwise the call ends silently.
    if (answer.outcome == SoapOutcome::kOtherAnswer) {
      CString code, text;
      GetSoapFault(answer.document, code, text);
      if (!text.IsEmpty()) ShowFailure(text);
      return;
    }
    // Set before the fields are read, so a failure inside ReadDescription leaves the record
    // described with the fields read so far.
    info->described = 1;
    ReadDescription(DescriptionReader(answer.document, answer.prefix), directory, *info);
  });
}
