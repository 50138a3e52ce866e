// Reads arbitrary text as a web service's answer, the way every client does: tied to the
// service namespace, its fault read, read as a listing in each kind of mode, and through the
// library client's description and listing with the host answering. Whatever it holds, a listed directory
// location is an "http:" or "https:" address or none, and no box is shown. Seeds:
// fuzz/seeds/soap_answer, dictionary fuzz/soap_answer.dict.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/url_helpers.h"
#include "net/library/library_client.h"
#include "net/library/listing_reader.h"
#include "net/soap/soap_answer.h"
#include "net/soap/soap_envelope.h"
#include "net/soap/soap_exchange.h"
#include "platform/dialogs/modal_hook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool noBoxes = [] {
    SetModalHook([](const ModalRequest&) -> int { std::abort(); });
    return true;
  }();
  (void)noBoxes;
  const std::string text(reinterpret_cast<const char*>(data), size);

  SoapAnswer answer;
  ReadSoapAnswerText(answer, text);
  CString code, fault;
  GetSoapFault(answer.document, code, fault);

  for (int mode : {library_modes::kImage, library_modes::kAttachment, library_modes::kDirectory,
                   library_modes::kCmsImage, library_modes::kCmsDirectory}) {
    ListingShape shape;
    shape.mode = mode;
    shape.namespaceUri = IsCmsMode(mode) ? "" : kServiceNamespace;
    shape.requestUrl = "http://service.test/dir/svc";
    std::vector<LibraryItem> items;
    int columns = 0;
    ReadListing(answer.document, shape, items, columns);
    for (const LibraryItem& item : items)
      if (IsDirectoryMode(mode) && item.kind == LibraryItem::kContainer &&
          !item.locationOrData.IsEmpty() && !IsHttpUrl(item.locationOrData.str()))
        std::abort();
  }

  // The whole road of a description and a listing, the host answering.
  CTarvoXEditorCtrl control;
  control.onSOAPCall = [&](const CString&, const CString&, CString& response) { response = text; };
  for (int mode : {library_modes::kImage, library_modes::kDirectory}) {
    LibraryServiceInfo location = LibraryServiceInfo::ForURL("x-service");
    LibraryClient client(&control, mode);
    client.showMessages = false;
    client.currentLocation = &location;
    client.GetServiceName(&location);
    if (location.described && answer.outcome != SoapOutcome::kAnswered) std::abort();
    for (const AcceptedTypeInfo& type : location.acceptedTypes)
      if (type.physicalTypes.size() > AcceptedTypeInfo::kMaxPhysicalTypes) std::abort();
    client.ShowList(nullptr);
  }
  return 0;
}
