// Reads arbitrary text as the upload service's answer to every packet and existence check of a
// small file's upload, inserted as a link and as a picture. Whatever the answer holds, what is
// inserted reads back as one a or img element carrying only the attributes it may have (no
// event handler, one address) and no further markup. Seeds: fuzz/seeds/upload_answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/services/control_services.h"
#include "foundation/services/process_values.h"
#include "net/upload/upload_client.h"
#include "net/upload/upload_markup.h"
#include "platform/system/known_folders.h"
#include "platform/xml/xml_document.h"
#include "platform/xml/xml_node.h"
#include "tests/net/upload/test_site.h"

namespace {

void CheckInserted(const CString& markup, const char* tag) {
  XmlDocument document = XmlDocument::Create();
  if (!document.loadXML(markup.str())) std::abort();
  XmlNode element = document.documentElement();
  if (element.nodeName() != tag) std::abort();
  for (XmlNode child = element.firstChild(); child; child = child.nextSibling())
    if (child.nodeType() != NODE_TEXT) std::abort();
  const std::string address = std::string(tag) == "a" ? "href" : "src";
  int addresses = 0;
  element.visitAttributes([&](std::string_view name, std::string_view) {
    if (name == address) {
      ++addresses;
    } else if (name != "width" && name != "height" && !IsUploadAttribute(tag, CString(name))) {
      std::abort();
    }
  });
  if (addresses != 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = [] {
    std::string path = GetTempFolder() + "/upload-answer.jpg";
    std::ofstream(path, std::ios::binary) << "jpeg bytes";
    ProcessValues::tempFolder = GetTempFolder().c_str();
    return path;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  CTarvoXEditorCtrl control;
  control.Options = kOptionNoImageDialog;
  control.onSOAPCall = [&](const CString&, const CString&, CString& response) { response = text; };
  TestSite site;
  site.target.serviceURL = "x-upload";
  site.target.baseURL = "http://img.test/";
  site.target.compressionType = "no compression";
  UploadClient client(&control, site);
  for (const int kind : {upload_kinds::kFile, upload_kinds::kImage}) {
    int status = 0;
    if (!client.FileUpload(file.c_str(), status, nullptr, kind, 0, 0)) continue;
    if (site.inserted.empty()) std::abort();
    CheckInserted(site.inserted.back(), kind == upload_kinds::kFile ? "a" : "img");
  }
  return 0;
}
