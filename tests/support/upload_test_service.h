#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scripted_http_server.h"

// A library's upload service for tests on 127.0.0.1: doLibraryUpload packets are decoded (base64
// or hex, as each says) and put together by transaction, in packet order; doLibraryExists is
// answered as the test says. The same answers serve a host's SOAPCall (Answer). Every packet's
// fields are recorded; its data is kept unless told otherwise (a large upload then only counts).
class UploadTestService {
 public:
  struct Packet {
    std::string transactionID;
    std::string number;
    std::string count;
    std::string objectName;
    std::string objectType;
    std::string path;
    std::string compressionType;
    std::string encodingType;
    std::int64_t dataBytes = 0;  // decoded
    std::string encodedStart;    // the first 80 characters as sent
  };
  struct Exists {
    std::string objectName;
    std::string path;
    std::string objectType;
  };

  UploadTestService();

  std::string url(const std::string& path) const { return server_.url(path); }
  int requests() const { return static_cast<int>(server_.requests().size()); }

  // The answer (a whole envelope) to a request's body.
  std::string Answer(const std::string& body);

  // What the service answers, set before the upload: the exists answer is the text of
  // doLibraryExistsResult (by the asked name when listed in existsByName); storedName, when not
  // empty, is the objectName of every upload answer, attrs its attribute pairs; failAtPacket:
  // that packet number gets a fault.
  std::string existsResult = "no";
  std::map<std::string, std::string> existsByName;
  std::string storedName;
  std::vector<std::pair<std::string, std::string>> attrs;
  int failAtPacket = 0;
  // Without, only the packets' fields and byte counts are kept, and not the requests' bytes.
  void KeepData(bool keep) {
    keepData_ = keep;
    server_.KeepRequests(keep);
  }

  std::vector<Packet> Packets() const;
  std::vector<Exists> ExistsQueries() const;
  // The decoded bytes of the transaction's packets, in the order received.
  std::string Object(const std::string& transactionID) const;
  std::int64_t BytesReceived() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Packet> packets_;
  std::vector<Exists> exists_;
  std::map<std::string, std::string> objects_;
  std::int64_t received_ = 0;
  bool keepData_ = true;
  ScriptedHttpServer server_;
};

// Unpacks what an upload sent by its compression type into the folder: "no compression" is
// written as the file name, "gzip" (any case) gunzipped, anything else unzipped. True when done.
bool UnpackUpload(const std::string& bytes, const std::string& compressionType,
                  const std::string& name, const std::string& folder);
