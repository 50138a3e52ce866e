// The upload's exchanges: doLibraryUpload once a packet, and doLibraryExists.
#include <algorithm>
#include <memory>
#include <string>

#include "foundation/dialogs/upload_progress_dlg.h"
#include "foundation/encoders.h"
#include "foundation/services/control_services.h"
#include "foundation/xml_helpers.h"
#include "net/soap/service_messages.h"
#include "net/soap/soap_answer.h"
#include "net/soap/soap_envelope.h"
#include "net/soap/soap_exchange.h"
#include "net/upload/upload_client.h"
#include "net/upload/upload_job.h"
#include "platform/system/file_handle.h"
#include "platform/user/wnd.h"

namespace {

// Both library operations go through here, so they share the choice of SOAP version and the
// timeout. The outcome is left in the answer for the caller to judge.
SoapAnswer Exchange(ControlServices* control, const CString& url, const SoapOperation& operation,
                    std::initializer_list<SoapChild> children) {
  SoapCall call;
  call.url = url;
  call.envelope = BuildSoapEnvelope(operation, children, UsesSoap12(control));
  call.soapAction = SoapActionValue(operation);
  call.timeoutMs = UploadClient::kTimeoutMs;
  call.anyStatus = true;
  return CallSoapService(control, call);
}

// The stored name and the attribute pairs of a packet's answer.
void ReadUploadAnswer(const SoapAnswer& answer, CString& returnedName, AttributeList& attributes) {
  // The prefix is joined straight to the element names in the queries below, so it has to bring
  // its own colon when it is not empty.
  const CString& p = answer.prefix;
  const XmlNode document(answer.document);
  XmlNode name;
  // An answer without an objectName leaves the name from an earlier packet standing.
  if (SelectSingleNode(document, ("//" + p + "objectName").GetString(), name))
    returnedName = CString(name.text()).Trim();
  XmlNode attrs;
  if (!SelectSingleNode(document, ("//" + p + "attrs").GetString(), attrs)) return;
  for (XmlNode child = attrs.firstChild(); child; child = child.nextSibling()) {
    if (child.nodeType() != NODE_ELEMENT) continue;
    const FirstChildTexts t(child, kServiceNamespace, {"name", "value"});
    CString key = t["name"].Trim(), value = t["value"].Trim();
    if (key.IsEmpty()) continue;
    // Names are compared here exactly as they came; names that differ only in case are folded
    // later, when the markup is built.
    auto same = std::find_if(attributes.begin(), attributes.end(),
                             [&](const auto& pair) { return pair.first == key; });
    if (same != attributes.end())
      same->second = value;
    else
      attributes.emplace_back(key, value);
  }
}

struct EncodedPacket {
  std::unique_ptr<char[]> text;
  int length = 0;
};

// Takes over the buffer the encoder allocates, so it is freed with the packet. When the encoder
// yields no buffer the text is null and the length 0, which SendPackets takes as the end of the
// upload.
EncodedPacket Encode(const unsigned char* bytes, int length, bool hex) {
  char* out = nullptr;
  int outLength = 0;
  if (hex)
    HexEncode(bytes, length, &out, &outLength);
  else
    Base64Encode(bytes, length, &out, &outLength);
  return {std::unique_ptr<char[]>(out), out ? outLength : 0};
}

}  // namespace

// Each packet repeats the transaction, the name and the target, and differs from the others in its
// number and data. The data is only a view of the caller's encoded packet, which must stay alive
// until the exchange returns. What the answer says is merged into the job, so later packets can
// overwrite earlier values.
bool UploadClient::SendPacket(UploadJob& upload, long long number, long long count, bool hex,
                              std::string_view data) {
  const UploadTarget& target = upload.target;
  SoapAnswer answer =
      Exchange(control_, target.serviceURL, soap_operations::kLibraryUpload,
               {{"transactionID", upload.transactionID},
                {"packetNumber", std::to_string(number)},
                {"packetCount", std::to_string(count)},
                {"objectName", upload.objectName.str()},
                {"objectType", target.objectType.str()},
                {"path", target.containerPath.str()},
                {"compressionType", target.compressionType.str()},
                {"encodingType", hex ? "hex" : "base64"},
                {"data", data}});
  if (answer.outcome == SoapOutcome::kAnswered) {
    ReadUploadAnswer(answer, upload.returnedName, upload.attributes);
    return true;
  }
  ShowFailure(CallFailureText(
      control_, answer, target.serviceURL,
      CString("Failed to send/get SOAP message[") + CString(std::to_string(answer.status)) + " - " +
          answer.requestError + "].",
      "Incorrect response or incorrect upload URL.(Can't get correct response string)"));
  return false;
}

UploadClient::PacketsSent UploadClient::SendPackets(UploadJob& upload, const CString& file) {
  FileHandle input = FileHandle::OpenForReading(file.str());
  if (!input.IsValid()) return PacketsSent::kNotOpened;
  // A negative size is taken as 0, which gives no packets and so ends as kIncomplete.
  const long long size = std::max<long long>(input.Size(), 0);
  long long packetSize = upload.target.packetSize > 0 ? upload.target.packetSize : kDefaultPacketSize;
  // The cap also keeps a packet's length within the int that Encode takes.
  packetSize = std::min(packetSize, kMaxPacketSize);
  // Rounds up so that the rest gets a packet of its own: 250000 bytes in packets of 102400 give 3,
  // the last one 45200 bytes long.
  const long long count = (size + packetSize - 1) / packetSize;
  const bool hex = upload.target.encodingType.CompareNoCase("hex") == 0;
  // One buffer for every packet, no larger than the file needs.
  auto buffer = std::make_unique<unsigned char[]>(static_cast<size_t>(std::min(packetSize, size) + 10));
  long long sent = 0;
  for (long long number = 1; number <= count; ++number) {
    // The bar moves before the packet goes out: with three packets it shows 33, 66 and 100, so 100
    // means the last one is on its way, not that it was answered.
    if (progress_) progress_->progress.SetPos(static_cast<int>(100 * number / count));
    const long long length = std::min(size - (number - 1) * packetSize, packetSize);
    // A read shorter than planned, as when the file shrinks meanwhile, ends the loop, because the
    // announced count and the data would no longer agree.
    if (input.Read(buffer.get(), static_cast<size_t>(length)) != length) break;
    EncodedPacket packet = Encode(buffer.get(), static_cast<int>(length), hex);
    if (!packet.text) break;
    if (!SendPacket(upload, number, count, hex, std::string_view(packet.text.get(), packet.length)))
      break;
    ++sent;
    // Lets waiting window messages through between packets, since the loop otherwise holds the
    // thread for the whole upload.
    PumpWaitingMessages();
  }
  // Without the test of count an empty file would pass as fully sent, 0 of 0.
  return count > 0 && sent == count ? PacketsSent::kAll : PacketsSent::kIncomplete;
}

// Asks the service and reads its result as yes or true in any case; any other text counts as no. A
// failed call also gives 0, so the return value alone does not tell a missing object from a
// failure.
int UploadClient::LibraryObjectExists(const CString& url, const CString& name,
                                      const CString& containerPath, const CString& objectType) {
  SoapAnswer answer = Exchange(control_, url, soap_operations::kLibraryExists,
                               {{"objectName", name.str()},
                                {"path", containerPath.str()},
                                {"objectType", objectType.str()}});
  int exists = 0;
  if (answer.outcome == SoapOutcome::kAnswered) {
    CString result;
    GetXmlNodeText("//" + answer.prefix + "doLibraryExistsResult", result, XmlNode(answer.document));
    result.Trim();
    exists = result.CompareNoCase("yes") == 0 || result.CompareNoCase("true") == 0;
  } else if (answer.outcome != SoapOutcome::kNoAnswer) {
    // A call that got no answer at all says nothing; a wrong answer is told.
    ShowFailure(CallFailureText(control_, answer, url, CString(),
                                "Incorrect response or incorrect upload URL.(Can't get response "
                                "string)"));
  }
  PumpWaitingMessages();
  return exists;
}
