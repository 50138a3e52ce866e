/*
 * Decides which identity a URL may see; foreign or null URLs share one static empty block that
 * must stay unwritten.
 */
#include "net/http/request_identity.h"

#include "foundation/services/control_services.h"
#include "net/http/request_info.h"

RequestInfo* NoIdentity() {
  static RequestInfo none;
  return &none;
}

RequestInfo* IdentityFor(ControlServices* control, const char* url) {
  if (!control) return nullptr;
  return url && control->IsServiceHost(url) ? control->GetRequestInfo() : NoIdentity();
}
