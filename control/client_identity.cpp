// The identity block: the client identification written by the constructor, the identity
// values, the language and the cookie the host gives.
#include <cstdio>
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/encoders.h"
#include "foundation/resource_text.h"
#include "platform/system/network_adapter.h"
#include "platform/text_encoding.h"

namespace {

// The MD5 of the empty text: the identifier of a machine without an Ethernet adapter.
constexpr const char* kNoAdapterId = "d41d8cd98f00b204e9800998ecf8427e";

// Indexed directly by an Identity value: the entry at position n serves value n, so the order here
// must follow the order of those values.
CString RequestInfo::*const kIdentityFields[CTarvoXEditorCtrl::kIdentityCount] = {
    &RequestInfo::DocumentID,  &RequestInfo::UserID,   &RequestInfo::SessionID,
    &RequestInfo::TransactionID, &RequestInfo::ClientID, &RequestInfo::InstanceID,
    &RequestInfo::TagID,       &RequestInfo::ZoneID,   &RequestInfo::ProjectID,
    &RequestInfo::AreaID,      &RequestInfo::GroupID,  &RequestInfo::ParentID,
    &RequestInfo::ContainerID, &RequestInfo::ObjectID};

}  // namespace

// Control bytes are dropped before the cut, so they use up none of the capacity, and a line break
// cannot get into a field: "a\r\nb" is kept as "ab". Null gives an empty text.
CString FitIdentityField(const char* text, int capacity) {
  std::string kept;
  for (const char* c = text ? text : ""; *c; ++c) {
    // As a signed char, a UTF-8 byte such as 0xC3 would be negative and fail the test against
    // 0x20.
    const auto byte = static_cast<unsigned char>(*c);
    if (byte >= 0x20 && byte != 0x7F) kept += *c;
  }
  return CString(std::string(CutUtf8(kept, static_cast<size_t>(capacity))));
}

// The buffer must hold at least 18 characters: 12 hex digits, 5 dashes and the terminator. On 0 it
// is left untouched.
int GetMachineAddress(char* buffer) {
  HardwareAddress address;
  if (!buffer || !GetFirstEthernetAddress(address)) return 0;
  std::snprintf(buffer, 18, "%02X-%02X-%02X-%02X-%02X-%02X", address[0], address[1], address[2],
                address[3], address[4], address[5]);
  return 1;
}

void CTarvoXEditorCtrl::WriteClientIdentification() {
  CString clientId = kNoAdapterId;
  char address[18] = {};
  if (GetMachineAddress(address)) {
    // 17 is the length without the terminator. A null digest leaves kNoAdapterId in place.
    if (char* digest = Md5Hex(address, 17)) {
      clientId = digest;
      delete[] digest;
    }
  }
  clientId.MakeLower();
  // This resets the whole block, so identity values, language or cookie set earlier would be lost.
  requestInfo = RequestInfo();
  CString version;
  GetModuleVersionString(version);
  // The form of every client's identification, with the system named as it is here.
  CString agent;
  agent.Format("%s %s; Linux; %s", kProductName, version.GetString(), clientId.GetString());
  requestInfo.UserAgent = FitIdentityField(agent, RequestInfo::kUserAgentCapacity);
}

void CTarvoXEditorCtrl::SetIdentity(Identity which, const char* text) {
  if (which < 0 || which >= kIdentityCount) return;
  requestInfo.*kIdentityFields[which] = FitIdentityField(text, RequestInfo::kIdentityCapacity);
  SetModifiedFlag();
}

const CString& CTarvoXEditorCtrl::GetIdentity(Identity which) const {
  // The result is a reference, so the empty answer has to outlive the call.
  static const CString kNone;
  if (which < 0 || which >= kIdentityCount) return kNone;
  return requestInfo.*kIdentityFields[which];
}

void CTarvoXEditorCtrl::SetCookie(const char* text) {
  Cookie = text ? text : "";
  // Cookie keeps the text as given; only the request's copy is cleaned and cut, so the two can
  // differ.
  requestInfo.Cookie = FitIdentityField(Cookie, RequestInfo::kCookieCapacity);
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetHostCookie(const char* cookie) {
  if (Cookie.IsEmpty()) SetCookie(cookie);
}
