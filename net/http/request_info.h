#pragma once
#include "platform/cstring.h"

// The identity record of one control: every web request sends one header for each field that
// is not empty (AddStandardHeaders). The control embeds it and hands its address to the editing
// window and to its own requests. Each field holds at most its capacity in bytes, the setters
// cutting a longer text; every field is empty until set.
struct RequestInfo {
  static constexpr int kIdentityCapacity = 200;  // the fourteen identity values
  static constexpr int kUserAgentCapacity = 400;
  static constexpr int kLangCapacity = 20;
  static constexpr int kCookieCapacity = 8191;
  static constexpr int kTagListCapacity = 599;

  CString DocumentID;
  CString UserID;
  CString SessionID;
  CString TransactionID;
  CString ClientID;
  CString InstanceID;
  CString TagID;
  CString UserAgent;  // the client identification string
  CString Lang;
  CString Cookie;  // the Cookie property, or the host page's cookie
  CString ZoneID;
  CString ProjectID;
  CString AreaID;
  CString GroupID;
  CString ParentID;
  CString ContainerID;
  CString ObjectID;
  CString TagList;  // the element path at the caret, stored before a library call
};
