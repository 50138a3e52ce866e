#pragma once
#include "layout/tree/element_registry.h"
#include "layout/tree/image_cache.h"
#include "platform/collections.h"
#include "platform/cstring.h"
#include "platform/windows_types.h"

class CXHTML;
class Element;
class StyleSheet;
struct RequestInfo;

// The document being edited: one per editing window, embedded in it. It owns the element tree
// (through the body element), the three rule lists and the live-element registry; the rest of
// its state arrives with loading and editing.
class DOCUMENT {
 public:
  DOCUMENT() = default;
  DOCUMENT(const DOCUMENT&) = delete;
  DOCUMENT& operator=(const DOCUMENT&) = delete;
  virtual ~DOCUMENT();

  Element* root = nullptr;           // the body element, owned
  Element* cursorElement = nullptr;  // the caret element
  CString baseURL;
  // Elements taken out of the tree whose deletion waits for the next refresh.
  CPtrList deferredDeletes;
  CXHTML* owner = nullptr;
  StyleSheet* activeRules = nullptr;  // owned
  StyleSheet* editorRules = nullptr;  // owned
  StyleSheet* masterRules = nullptr;  // owned
  ElementRegistry registry;
  // The pictures of the document's images, by URL.
  ImageCache imageCache;
  // The control's identity block, sent with every fetch.
  RequestInfo* requestInfo = nullptr;

  // Destroys the elements waiting on the deferred-delete list (first step of every refresh).
  void DeleteDeferredElements();

  // Appends a sheet's rules to editorRules (editor set) or activeRules. mode 0 CSS text, 1 URL,
  // 2 decide; with resolve, the relative background addresses of a fetched sheet are resolved
  // against its folder.
  void LoadStyleSheet(const char* text, int mode, int resolve, int editor);
  // Frees rule lists: 1 activeRules, 2 masterRules, 3 editorRules, 0 all three.
  void FreeStyleClass(int which);

  // Cleans markup from outside in place (document_cleanup.cpp): the text is normalised, parsed
  // into a markup node tree, run through the clean-up passes its flags select (cleanup_flags)
  // and written back, whole with its html start tag and head when it held a body tag, else as
  // bare content. 1 when it parsed; on 0 the text keeps its normalisation.
  BOOL CleanUpMarkup(CString& text, int flags);
};
