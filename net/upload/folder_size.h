#pragma once
#include "platform/cstring.h"

class ControlServices;

// 1 when the files under the folder total at most limit bytes, or the limit is 0 or less. They
// are counted as the upload's zip packs them: regular files only, links (to files or folders),
// devices and pipes passed over, so nothing outside the folder counts and no link leads round in
// a circle. The walk stops at the file that passes the limit. 0 for an empty path; 0 after the
// "Exceed folder size." box when the total passes the limit or a folder cannot be read.
int GetFolderSize(const ControlServices* control, const CString& folder, long long limit);
