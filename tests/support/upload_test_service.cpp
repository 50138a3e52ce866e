/*
 * Plays the receiving end of a library upload over SOAP and unpacks what arrived. The server's
 * handler cuts the body out of each request and hands it to Answer, which parses it, finds the
 * operation, records its fields and builds the reply envelope; a test can also call Answer
 * directly. Records and reply settings are read under one mutex there, and the accessors take the
 * same mutex and return copies. UnpackUpload is separate: it turns the bytes a test got from
 * Object back into files.
 */
#include "tests/support/upload_test_service.h"

#include <QByteArray>

#include <fstream>

#include "foundation/encoders.h"
#include "net/archive/archive.h"
#include "net/soap/soap_envelope.h"
#include "platform/text_encoding.h"
#include "platform/xml/xml_document.h"
#include "platform/xml/xml_node.h"

namespace {

// The text of the first element of that local name below the node, in document order.
std::string ChildText(const XmlNode& operation, const std::string& name) {
  // Looks at direct children and not deeper. A missing field gives the same empty text as an empty
  // one.
  for (XmlNode c = operation.firstChild(); c; c = c.nextSibling())
    if (c.nodeType() == NODE_ELEMENT && c.baseName() == name) return c.text();
  return std::string();
}

// Matches Body by local name, so the envelope's prefix and SOAP version do not matter. The first
// element inside is the operation; text before it is skipped. Without one the result is a null
// node.
XmlNode FindOperation(const XmlDocument& document) {
  XmlNode body = document.documentElement();
  // soap:Envelope / soap:Body / operation
  for (XmlNode c = body.firstChild(); c; c = c.nextSibling())
    if (c.nodeType() == NODE_ELEMENT && c.baseName() == "Body") {
      for (XmlNode op = c.firstChild(); op; op = op.nextSibling())
        if (op.nodeType() == NODE_ELEMENT) return op;
    }
  return XmlNode();
}

// Inner goes in as markup, so plain text must pass through Escaped first.
std::string Envelope(const std::string& inner) {
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"") +
         kSoap11EnvelopeNamespace + "\"><soap:Body>" + inner + "</soap:Body></soap:Envelope>";
}

std::string Escaped(const std::string& text) {
  std::string out;
  AppendEscapedXmlText(out, text);
  return out;
}

// The text as it stands in the data element, turned back into bytes.
std::string Decode(const std::string& text, bool hex) {
  if (!hex) {
    QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(text));
    return bytes.toStdString();
  }
  // HexDecode hands over a new[] buffer that is freed here. If it stays null, the length is forced
  // to 0 and the result is empty.
  unsigned char* out = nullptr;
  int length = 0;
  HexDecode(text.data(), static_cast<int>(text.size()), &out, &length);
  std::string bytes(reinterpret_cast<char*>(out), out ? static_cast<size_t>(length) : 0);
  delete[] out;
  return bytes;
}

}  // namespace

UploadTestService::UploadTestService() {
  // The handler uses this object's records. server_ is the last member declared, so it is
  // destroyed first, while they still exist.
  server_.Route([this](const std::string& request) {
    // The body starts four characters after the start of the blank line's CR LF CR LF. The status
    // is 200 for every reply, a fault included.
    const size_t end = request.find("\r\n\r\n");
    return ScriptedHttpServer::Reply(200, Answer(end == std::string::npos ? "" : request.substr(end + 4)),
                                     "Content-Type: text/xml; charset=utf-8\r\n");
  });
}

std::string UploadTestService::Answer(const std::string& body) {
  XmlDocument document = XmlDocument::Create();
  if (!document.loadXML(body)) return "not xml";
  XmlNode operation = FindOperation(document);
  // Held to the end, so a packet's record, byte count and data change together for a reader.
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string ns = std::string(" xmlns=\"") + kServiceNamespace + "\"";
  if (operation.baseName() == "doLibraryExists") {
    Exists asked{ChildText(operation, "objectName"), ChildText(operation, "path"),
                 ChildText(operation, "objectType")};
    exists_.push_back(asked);
    // An entry for the asked name wins over existsResult.
    auto named = existsByName.find(asked.objectName);
    const std::string result = named != existsByName.end() ? named->second : existsResult;
    return Envelope("<doLibraryExistsResponse" + ns + "><doLibraryExistsResult>" + result +
                    "</doLibraryExistsResult></doLibraryExistsResponse>");
  }
  // Any other operation gets a neutral envelope and leaves no record.
  if (operation.baseName() != "doLibraryUpload") return Envelope("<unknown/>");
  Packet packet;
  packet.transactionID = ChildText(operation, "transactionID");
  packet.number = ChildText(operation, "packetNumber");
  packet.count = ChildText(operation, "packetCount");
  packet.objectName = ChildText(operation, "objectName");
  packet.objectType = ChildText(operation, "objectType");
  packet.path = ChildText(operation, "path");
  packet.compressionType = ChildText(operation, "compressionType");
  packet.encodingType = ChildText(operation, "encodingType");
  const std::string encoded = ChildText(operation, "data");
  packet.encodedStart = encoded.substr(0, 80);
  // Exactly "hex" selects hex; every other encoding name is read as base64.
  const std::string data = Decode(encoded, packet.encodingType == "hex");
  packet.dataBytes = static_cast<std::int64_t>(data.size());
  received_ += packet.dataBytes;
  // Appended in order of arrival, whatever the packet number says: if packet 2 comes before packet
  // 1, its bytes stand first.
  if (keepData_) objects_[packet.transactionID] += data;
  packets_.push_back(packet);
  // The refused packet is already recorded, counted and stored by now, so sending it again appends
  // its data a second time. The number is compared as text: with failAtPacket 3, "3" is refused
  // and "03" is not.
  if (failAtPacket > 0 && packet.number == std::to_string(failAtPacket))
    return Envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Packet refused"
                    "</faultstring></soap:Fault>");
  std::string inner;
  if (!storedName.empty()) inner += "<objectName>" + Escaped(storedName) + "</objectName>";
  if (!attrs.empty()) {
    inner += "<attrs>";
    for (const auto& [name, value] : attrs)
      inner += "<attr><name>" + Escaped(name) + "</name><value>" + Escaped(value) + "</value></attr>";
    inner += "</attrs>";
  }
  return Envelope("<doLibraryUploadResponse" + ns + ">" + inner + "</doLibraryUploadResponse>");
}

std::vector<UploadTestService::Packet> UploadTestService::Packets() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return packets_;
}

std::vector<UploadTestService::Exists> UploadTestService::ExistsQueries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return exists_;
}

// Empty for an unknown transaction, and also when KeepData(false) was set before the packets came.
std::string UploadTestService::Object(const std::string& transactionID) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = objects_.find(transactionID);
  return found == objects_.end() ? std::string() : found->second;
}

std::int64_t UploadTestService::BytesReceived() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

bool UnpackUpload(const std::string& bytes, const std::string& compressionType,
                  const std::string& name, const std::string& folder) {
  if (compressionType == "no compression") {
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    return true;
  }
  const bool gzip = AsciiEqualsNoCase(compressionType, "gzip");
  // The archive is put in the target folder itself under a dot name, and removed after extraction
  // so that only the unpacked files stay.
  const std::string archive = folder + (gzip ? "/.received.gz" : "/.received.zip");
  // The temporary stream closes at the end of this statement, so the archive is on disk before
  // ExtractArchive opens it.
  std::ofstream(archive, std::ios::binary) << bytes;
  const bool done = ExtractArchive(archive.c_str(), folder.c_str(), gzip ? kArchiveGzip : kArchiveZip) == 1;
  std::remove(archive.c_str());
  return done;
}
