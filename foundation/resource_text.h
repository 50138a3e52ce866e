#pragma once

class CString;
class StrBuf;

// The component's own resources and version.

// Finds the resource of that name and type in the component (type 23 for the built-in
// definitions). 0 when it is missing or empty, the string then unchanged; otherwise the string
// holds exactly the resource's bytes and 1 is returned.
int LoadResourceToString(const char* name, StrBuf& out, int type);
// The product version as "%d.%d.%d.%d"; the text stays as it was when there is no version
// resource. True when it was set.
bool GetModuleVersionString(CString& out);
