/*
 * Checks whether an address shares its origin with a configured service or base address, and hands
 * an element's tag name and attributes to the subdocument loader.
 */
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/url_helpers.h"
#include "layout/tree/element.h"
#include "net/subdocument/subdocument_client.h"

bool CTarvoXEditorCtrl::IsServiceHost(const char* url) const {
  if (!url) return false;
  const std::string origin = UrlOrigin(url);
  // Stops here so that an empty origin cannot equal that of a service address that yields none
  // either.
  if (origin.empty()) return false;
  for (const CString* service :
       {&ImageLibraryURL, &CMSImageLibraryURL, &AttachmentLibraryURL, &CMSAttachmentLibraryURL,
        &LinkLibraryURL, &DirectoryURL, &CMSDirectoryURL, &SpellCheckerURL, &SubdocumentURL,
        &HeartbeatURL, &Base}) {
    if (UrlOrigin(service->str()) == origin) return true;
  }
  return false;
}

int CTarvoXEditorCtrl::LoadSubdocument(SubdocumentState& state, const CString& language,
                                       const Element& element, CString& markup,
                                       bool showErrors) {
  return ::LoadSubdocument(this, state, language, element.GetTagName(), element.attributes,
                           markup, showErrors);
}
