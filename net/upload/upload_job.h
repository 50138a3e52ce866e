#pragma once
#include <string>

#include "net/upload/upload_markup.h"
#include "net/upload/upload_target.h"
#include "platform/cstring.h"
#include "platform/system/file_system.h"

// The working values of one upload of the UploadClient.
struct UploadJob {
  CString path;        // what is sent: at first the given path
  CString objectName;  // the name the library stores it under
  CString extension;   // lower case
  CString tempCopy;    // a copy under another name in the temp folder, deleted with the job
  std::string transactionID;
  bool image = false;
  long long measuredWidth = 0;
  long long measuredHeight = 0;
  AttributeList attributes;  // from the answers; a later packet's value of a name wins
  CString returnedName;
  UploadTarget target;

  UploadJob() = default;
  UploadJob(const UploadJob&) = delete;
  UploadJob& operator=(const UploadJob&) = delete;
  ~UploadJob() {
    if (!tempCopy.IsEmpty()) DeleteFile(tempCopy.str());
  }
};
