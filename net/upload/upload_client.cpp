// UploadClient::FileUpload: one upload from the choice of its target to what it inserts.
#include "net/upload/upload_client.h"

#include <string>

#include "foundation/dialogs/upload_progress_dlg.h"
#include "foundation/file_helpers.h"
#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "foundation/shortcut_links.h"
#include "foundation/system_values.h"
#include "foundation/url_helpers.h"
#include "net/archive/archive.h"
#include "net/library/image_header.h"
#include "net/library/library_records.h"
#include "net/soap/service_messages.h"
#include "net/soap/soap_exchange.h"
#include "net/upload/file_exists_dlg.h"
#include "net/upload/folder_size.h"
#include "net/upload/upload_job.h"
#include "net/upload/upload_site.h"
#include "platform/system/file_system.h"
#include "platform/text_encoding.h"
#include "platform/user/wnd.h"

namespace {

// Gives 0 for a folder, a device or a path whose status cannot be read, so 0 does not prove an
// empty file.
long long FileSizeOf(const CString& path) {
  FileStatus status;
  return GetFileStatus(path.str(), status) && status.isRegular ? static_cast<long long>(status.size)
                                                               : 0;
}

std::string InTempFolder(const CString& name) { return ServiceTempFolder() + "/" + name.str(); }

// photo[2].jpg of a browser's cache is photo.jpg: the bracketed digits (or nothing) before the
// first "]" go.
void CutCacheCopyNumber(CString& name) {
  const std::string& text = name.str();
  const size_t close = text.find(']');
  if (close == std::string::npos) return;
  // Searches backwards from the first "]", so one call removes one number at most: a[1][2].jpg has
  // close = 3 and open = 1 and becomes a[2].jpg. A bracket with anything but digits, as in
  // a[b].jpg, leaves the name alone.
  const size_t open = text.rfind('[', close);
  if (open == std::string::npos) return;
  for (size_t i = open + 1; i < close; ++i)
    if (text[i] < '0' || text[i] > '9') return;
  name = CString(text.substr(0, open) + text.substr(close + 1));
}

}  // namespace

UploadClient::UploadClient(ControlServices* control, UploadSite& site)
    : control_(control), site_(site) {}

UploadClient::~UploadClient() { EndProgress(); }

void UploadClient::ShowFailure(const CString& text) const {
  ShowServiceFailure(control_, "Failed to upload file!", text);
}

// May be called repeatedly: the pointer is reset, so a second call does nothing. Run calls it once
// the packets are sent, FileUpload on the way out of an upload, and the destructor as a last
// resort.
void UploadClient::EndProgress() {
  if (progress_) progress_->DestroyWindow();
  progress_.reset();
}

int UploadClient::FileUpload(const CString& path, int& status, CString* url, int kind, int width,
                             int height) {
  // Stays true unless Run returns normally, which is how an exception is told from a plain result
  // of 0. Run sets status only for a missing service address, an incomplete sending and success;
  // on its other returns the caller's value stays.
  bool thrown = true;
  const int result = Guarded("XHTML::FileUpload", 0, [&] {
    UploadJob upload;
    upload.path = path;
    const int r = Run(upload, status, url, kind, width, height);
    thrown = false;
    return r;
  });
  if (thrown) status = 0;
  EndProgress();
  return result;
}

// The size and item describe what is known at this point; the site's answer goes into
// upload.target, which the later steps read for limits, address and compression. False ends the
// upload in Run.
bool UploadClient::ChooseTarget(UploadJob& upload, int mode, const CString& item, long long size) {
  UploadTargetRequest request;
  request.mode = mode;
  request.tagList = site_.GetTagList();
  request.item = item;
  request.extension = upload.extension;
  request.size = size;
  return site_.ChooseTarget(request, upload.target);
}

bool UploadClient::PackFolder(UploadJob& upload) {
  // The folder's name is taken before its path becomes the archive's.
  const std::string archive = InTempFolder(upload.objectName + ".zip");
  // The archive is named after the folder, so an earlier upload may have left a file of that name.
  DeleteFile(archive);
  Archive packer;
  // Links could lead anywhere, a circle included: only the folder's own files go.
  packer.SetFileLinks(FileLinks::kSkip);
  if (!packer.CreateZip(upload.path.GetString(), archive.c_str(), -1)) return false;
  // From here on the job describes the zip: its path, its name and, set by Run before, its
  // extension.
  upload.path = CString(archive);
  upload.objectName += ".zip";
  const long long limit = upload.target.maxUploadSize;
  // GetFolderSize has bounded the unpacked files to ten times the limit; this bounds the zip
  // itself. With a limit of 5000 bytes the files may total 50000, but the zip must not exceed
  // 5000. A limit of 0 means none.
  if (limit != 0 && FileSizeOf(upload.path) > limit) {
    ShowFailure(ServiceText(control_, "message-box/upload-exceeds-size-limit",
                            "Exceed folder size."));
    return false;
  }
  return true;
}

// Decides whether the file is treated as a picture and gives browser cache copies their plain
// name. The caller's kImage settles it without reading the file; the size is measured only when
// the extension decided.
void UploadClient::ClassifyFile(UploadJob& upload, int kind) {
  if (kind == upload_kinds::kImage) {
    upload.image = true;
  } else if (kind == upload_kinds::kByExtension && site_.ClassifyExtension(upload.extension) == 1) {
    upload.image = true;
    // Only the header is read to learn the size.
    unsigned long width = 0, height = 0;
    unsigned long long size = 0;
    int type = 0;
    // An unreadable header leaves the measured size unset, but the file still counts as a picture.
    if (ReadImageFileSize(upload.path.str(), width, height, size, type) && width > 0 && height > 0) {
      upload.measuredWidth = static_cast<long long>(width);
      upload.measuredHeight = static_cast<long long>(height);
    }
  }
  if (!upload.image || AsciiFindNoCase(upload.path.str(), "temporary internet files") ==
                           std::string::npos)
    return;
  CString name = upload.objectName;
  CutCacheCopyNumber(name);
  if (name == upload.objectName) return;
  const std::string copy = InTempFolder(name);
  // Name and path change only after the copy succeeded, so they keep matching; if it fails, the
  // upload goes on with the original file and its bracketed name.
  if (!CopyFile(upload.path.str(), copy)) return;
  upload.objectName = name;
  upload.path = CString(copy);
  upload.tempCopy = CString(copy);
}

// Loops until the name is free in the library or the user chooses Replace. A new name is looked up
// again, because it may be taken as well. False means that the dialog was cancelled or the copy
// failed.
bool UploadClient::SettleExistence(UploadJob& upload) {
  const UploadTarget& target = upload.target;
  while (LibraryObjectExists(target.serviceURL, upload.objectName, target.containerPath,
                             target.objectType)) {
    CFileExistsDialog dialog(site_.GetWindow());
    dialog.localization = control_ ? control_->GetLocalization() : nullptr;
    dialog.fileName = upload.objectName;
    dialog.acceptedTypes = target.acceptedTypes;
    dialog.replaceAllowed = target.replaceAllowed;
    if (dialog.DoModal() != IDOK) return false;
    if (dialog.choice == CFileExistsDialog::kReplace) return true;
    // Rename with an unchanged name settles nothing, so the question comes again.
    if (dialog.fileName == upload.objectName) continue;
    const std::string copy = InTempFolder(dialog.fileName);
    if (!CopyFile(upload.path.str(), copy)) return false;
    // The previous copy may be the source of the new one, so it is deleted only afterwards.
    // Renaming a.png to b.png and then to c.png copies b.png to c.png and then deletes b.png.
    if (!upload.tempCopy.IsEmpty() && upload.tempCopy.str() != copy)
      DeleteFile(upload.tempCopy.str());
    upload.tempCopy = CString(copy);
    upload.path = CString(copy);
    upload.objectName = dialog.fileName;
  }
  return true;
}

// Returns the file to send: the upload's own path for exactly "no compression", a gzip archive for
// "gzip" in any case, and a zip for every other value, an empty one included.
CString UploadClient::PackForSending(const UploadJob& upload) {
  const CString& compression = upload.target.compressionType;
  if (compression == "no compression") return upload.path;
  const bool gzip = compression.CompareNoCase("gzip") == 0;
  // Named by the transaction's GUID, so it does not collide with the archive of another upload.
  const std::string archive =
      InTempFolder(CString(upload.transactionID + (gzip ? ".gzip" : ".zip")));
  DeleteFile(archive);
  CreateArchive(upload.path.GetString(), archive.c_str(), gzip ? kArchiveGzip : kArchiveZip);
  return CString(archive);
}

// Takes one upload through its numbered steps, each of which relies on what the earlier ones
// stored in the job. Returns 1 once the file is sent, even if no markup is inserted afterwards,
// and 0 when a step stops the upload.
int UploadClient::Run(UploadJob& upload, int& status, CString* url, int kind, int width,
                      int height) {
  // 1. A shortcut stands for its target.
  if (upload.path.GetLength() > 3 && AsciiEqualsNoCase(upload.path.Right(4).str(), ".lnk")) {
    CString target;
    ResolveShortcut(upload.path, target);
    // A shortcut that cannot be resolved is uploaded as the file it is.
    if (!target.IsEmpty()) upload.path = target;
  }
  // 2.
  progress_ = std::make_unique<CUploadProgressDlg>(site_.GetWindow());
  progress_->localization = control_ ? control_->GetLocalization() : nullptr;
  // The upload goes on without the progress window if it cannot be created.
  if (progress_->Create(site_.GetWindow())) progress_->SetStatusText(upload.path);
  // 3. The name is the last part of the path, a folder's without its closing separator.
  CString trimmed = upload.path;
  // Stops at one character, so that a bare "/" is not cut to nothing; "/tmp/a//" becomes "/tmp/a".
  while (trimmed.GetLength() > 1 && (trimmed.Right(1) == "/" || trimmed.Right(1) == "\\"))
    trimmed = trimmed.Left(trimmed.GetLength() - 1);
  SplitPath(trimmed, nullptr, &upload.objectName);
  GetFileExtension(upload.objectName, upload.extension);
  upload.extension = CString(AsciiLower(upload.extension.str()));
  PumpWaitingMessages();
  char guid[40] = {};
  CreateGuidString(guid);
  upload.transactionID = guid;

  if (IsDirectory(upload.path)) {
    // 4. A folder goes as one zip.
    upload.path = trimmed;
    // Set before the target is chosen, so the request names the type that will be sent. Its size
    // is 0 because the zip does not exist yet.
    upload.extension = "zip";
    if (!ChooseTarget(upload, library_modes::kAttachmentUploadTarget, upload.path, 0)) return 0;
    // Has to follow ChooseTarget, which supplies the limit.
    if (!GetFolderSize(control_, upload.path, 10 * upload.target.maxUploadSize)) return 0;
    if (!PackFolder(upload)) return 0;
  } else {
    // 5.
    ClassifyFile(upload, kind);
    PumpWaitingMessages();
    // Read after ClassifyFile, which sets image and may also have changed the name and path used
    // in the request.
    const int mode =
        upload.image ? library_modes::kImageUploadTarget : library_modes::kAttachmentUploadTarget;
    if (!ChooseTarget(upload, mode, upload.objectName, FileSizeOf(upload.path))) return 0;
  }
  // 6.
  if (upload.target.serviceURL.IsEmpty()) {
    ShowFailure(ServiceText(control_, "message-box/no-service-url",
                            "Don't know URL for uploading files.\nPlease set URL for uploading "
                            "first."));
    status = upload_status::kNoServiceUrl;
    return 0;
  }
  // 7.-8.
  if (!SettleExistence(upload)) return 0;
  // Packed only after SettleExistence, since a rename moves upload.path to a new copy.
  const CString file = PackForSending(upload);
  // 9.-12.
  const PacketsSent sent = SendPackets(upload, file);
  // The progress window goes before the image dialog below can open.
  EndProgress();
  PumpWaitingMessages();
  if (sent == PacketsSent::kNotOpened) return 0;
  // 13.
  if (!upload.returnedName.IsEmpty()) upload.objectName = upload.returnedName;
  CString base = upload.target.baseURL;
  // An empty base stays empty: a "/" alone would turn the name into a path from the server's root.
  if (!base.IsEmpty() && base.Right(1) != "/" && base.Right(1) != "\\") base += "/";
  // 14.
  if (sent != PacketsSent::kAll) {
    status = upload_status::kNotCompleted;
    return 0;
  }
  // 15. The published address: the name percent-encoded, nothing else escaped until markup.
  CString encodedName = upload.objectName;
  UrlEncode(encodedName);
  const CString published = base + encodedName;
  const bool refresh = upload.image && site_.RefreshUploadedImage(published);
  // 16.
  status = 0;
  // A caller that passes url gets the address with the name unencoded, and nothing is inserted
  // into the document.
  if (url) {
    *url = base + upload.objectName;
    if (refresh) site_.Refresh();
    return 1;
  }
  // 17.
  CString markup;
  if (upload.image) {
    // A width or height above 0 from the caller wins over the measured one, each on its own: with
    // 0 and 0 a measured 800 by 600 is used.
    markup = BuildImageMarkup(published, width > 0 ? width : upload.measuredWidth,
                              height > 0 ? height : upload.measuredHeight, upload.attributes);
    const bool dialog = !control_ || !(control_->GetOptions() & kOptionNoImageDialog);
    // Cancelling the dialog only drops the insertion; the object is already in the library, so the
    // result is still 1.
    if (dialog && !site_.EditImageProperties(markup)) markup.Empty();
  } else {
    markup = BuildLinkMarkup(published, upload.attributes, upload.objectName);
  }
  if (!markup.IsEmpty()) site_.InsertMarkup(markup);
  if (refresh) site_.Refresh();
  return 1;
}
