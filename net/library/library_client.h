#pragma once
#include <optional>
#include <vector>

#include "net/library/library_records.h"
#include "net/library/local_library.h"
#include "platform/collections.h"
#include "platform/cstring.h"

class ControlServices;

// The network half of the library browser: the state of one browser (its mode, page, locations,
// lists and the extra headers of its requests) and the two operations that fill it. The browser
// dialog holds one and shows what it lists; tests drive it without a window.
class LibraryClient {
 public:
  LibraryClient(ControlServices* control, int mode) : control(control), mode(mode) {}

  ControlServices* control;  // may be null: no identity, no host, the English texts
  int mode;                  // library_modes
  int page = library_pages::kBrowse;
  // The location the Browse page lists (null while the locations themselves are shown), and
  // the one chosen in the library list for a search.
  LibraryServiceInfo* currentLocation = nullptr;
  LibraryServiceInfo* chosenLocation = nullptr;
  // The dialog's locations: which of them accept a local file decides what the local computer
  // lists.
  std::vector<const LibraryServiceInfo*> locations;
  // The element path the opener gives (names joined by ","); every describe and SOAP listing
  // sends it as "X-TagList", cut to the identity block's slot on a character boundary.
  CString tagList;
  // Further headers of every request ("X-Selected-URL"...); the CMS modes keep their values here.
  CMapStringToString extraHeaders;
  bool showMessages = true;
  // The Search page's text and the id of the chosen filter (empty: none).
  CString searchFor;
  CString filterBy;
  // The labels of the local computer's special folders, and where its folders are (unset: the
  // system's, DefaultLocalRoots).
  CString desktopLabel = "Desktop";
  CString documentsLabel = "My Documents";
  std::optional<LocalRoots> localRoots;
  // The idle limit of every request.
  int timeoutSeconds = 15;

  std::vector<LibraryItem> browseItems;
  std::vector<LibraryItem> searchItems;
  int browseColumns = 0;  // library_columns
  int searchColumns = 0;

  // Describes the location at info->URL: doLibraryDescribe, or doDirectoryDescribe in the
  // directory mode, answered within 15 s. Fills the record and sets described; a failure leaves
  // it as it was and shows "Service is not available!: [URL]" (no answer, not XML) or the fault
  // string (an answer outside the service namespace).
  void GetServiceName(LibraryServiceInfo* info);

  // Lists the target's container (Browse page) or runs the search of the Search page, appending
  // to browseItems or searchItems: through SOAP, a CMS GET (modes 5 to 7) or the local computer
  // (a library location without URL). 1 on success, also when there is no location to list; 0
  // when the answer does not load, is outside the service namespace, or the user cancelled the
  // search's busy dialog. Only "http:" and "https:" addresses are requested, and the identity
  // goes only to configured service hosts: a directory location elsewhere is listed without it.
  int ShowList(const BrowseTarget* target);

 private:
  void StoreTagList();
  bool ExchangeSoap(const CString& url, const BrowseTarget* target, CString& answerFile,
                    CString& hostAnswer);
  void RequestCms(CString url, const BrowseTarget* target, CString& answerFile);
  void ShowFailure(const CString& text) const;
};
