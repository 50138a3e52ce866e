#pragma once
#include <atomic>

#include "platform/browser/doc_host.h"

// The document-host UI handler the control gives the browser view's document: the page is drawn
// without a frame, and its context menu offers only the browser's view-source item.
class CBrowserUIHandler final : public IDocHostUIHandler {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT ShowContextMenu(DWORD kind, POINT* screenPoint, IUnknown* commandTarget, IDispatch* element) override;
  HRESULT GetHostInfo(DOCHOSTUIINFO* info) override;

 private:
  ~CBrowserUIHandler() = default;
  std::atomic<LONG> refs_{1};
};
