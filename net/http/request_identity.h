#pragma once

class ControlServices;
struct RequestInfo;

// The identity a request to url may carry: the control's when url is one of its configured
// service hosts (or its Base), else none (an empty block, which sends no header). Null without
// a control.
RequestInfo* IdentityFor(ControlServices* control, const char* url);
// The empty block: every field empty, so no identity header.
RequestInfo* NoIdentity();
