#pragma once
#include <memory>
#include <string_view>

#include "net/upload/upload_target.h"
#include "platform/cstring.h"

class ControlServices;
class CUploadProgressDlg;
class UploadSite;
struct UploadJob;

// What became of an upload, for its caller (0: success, a cancelled choice or an internal error).
namespace upload_status {
constexpr int kNoServiceUrl = 0x100;
constexpr int kNotCompleted = 0x200;
}  // namespace upload_status

// What is uploaded: decided by the extension, a file, or a picture.
namespace upload_kinds {
constexpr int kByExtension = 0;
constexpr int kFile = 1;
constexpr int kImage = 2;
}  // namespace upload_kinds

// The upload client of one editing window: puts a file or a whole folder (zipped) into a
// library of a library web service, in packets of the library's size, and inserts the stored
// object as an img or a link, or hands its URL back. A file is read one packet at a time, so
// memory stays near one packet whatever its size.
class UploadClient {
 public:
  static constexpr int kTimeoutMs = 60000;
  static constexpr long long kDefaultPacketSize = 102400;
  // A library may ask for larger packets than this; they are sent at this size (the service
  // reassembles by number and count), so that one packet's memory stays bounded.
  static constexpr long long kMaxPacketSize = 16LL << 20;

  UploadClient(ControlServices* control, UploadSite& site);
  ~UploadClient();
  UploadClient(const UploadClient&) = delete;
  UploadClient& operator=(const UploadClient&) = delete;

  // Uploads the file or folder at path (a ".lnk" shortcut: its target). With url the stored
  // object's URL is handed back there and nothing is inserted. kind: upload_kinds; a positive
  // width and height replace the measured size of an inserted picture. Non-zero on success;
  // status, set to 0 by the caller, tells the upload_status of a failure.
  int FileUpload(const CString& path, int& status, CString* url, int kind, int width, int height);
  // 1 when the service at url reports that the container holds an object of the name.
  int LibraryObjectExists(const CString& url, const CString& name, const CString& containerPath,
                          const CString& objectType);

  // The progress dialog while an upload runs, else null.
  CUploadProgressDlg* progressDialog() const { return progress_.get(); }

 private:
  enum class PacketsSent { kNotOpened, kIncomplete, kAll };

  int Run(UploadJob& upload, int& status, CString* url, int kind, int width, int height);
  bool ChooseTarget(UploadJob& upload, int mode, const CString& item, long long size);
  bool PackFolder(UploadJob& upload);
  void ClassifyFile(UploadJob& upload, int kind);
  // The existence loop: false when the user cancelled.
  bool SettleExistence(UploadJob& upload);
  // The file to send: as it is, or packed by the library's compression.
  CString PackForSending(const UploadJob& upload);
  // kAll only when the file held at least one packet and every one was answered.
  PacketsSent SendPackets(UploadJob& upload, const CString& file);
  // False after the failure's box.
  bool SendPacket(UploadJob& upload, long long number, long long count, bool hex,
                  std::string_view data);
  void ShowFailure(const CString& text) const;
  void EndProgress();

  ControlServices* control_;
  UploadSite& site_;
  std::unique_ptr<CUploadProgressDlg> progress_;
};
