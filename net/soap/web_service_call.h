#pragma once
#include <string_view>

#include "net/soap/soap_exchange.h"

class ControlServices;

// The editing window's generic service call (the subdocument client's): the operation element
// in the envelope of the control's SOAP version, no SOAPAction, 15 s. True with answer holding
// the document, its first element in the service namespace and the prefix; false otherwise, the
// answer telling why. With showErrors a failure shows its box: the fault string of an answer
// outside the service namespace (none when it has no fault string), or "Service is not
// available!: [URL]" when there was no answer or it was not XML.
bool CallWebService(ControlServices* control, const char* url, std::string_view operation,
                    SoapAnswer& answer, bool showErrors);
