#pragma once
#include <functional>

#include "platform/com/ole_control.h"
#include "platform/com/unknown.h"

// The class factory of a control, known by its ProgID within the process: a host makes the
// control through it without any registry of classes. A factory lives as long as the module
// (declare it as a static object); the name is compared without ASCII case.
class COleObjectFactory {
 public:
  using Maker = std::function<COleControl*()>;
  COleObjectFactory(const char* progId, Maker make);
  ~COleObjectFactory();
  COleObjectFactory(const COleObjectFactory&) = delete;
  COleObjectFactory& operator=(const COleObjectFactory&) = delete;

  const CString& GetProgID() const { return progId_; }
  // A new control with one reference, which the caller owns (null when the maker failed).
  ComPtr<COleControl> CreateInstance();
  // Keeps the module loaded while a host holds a lock (IClassFactory::LockServer).
  void LockServer(BOOL lock);

  // The factory registered under the name; null when there is none.
  static COleObjectFactory* Find(const char* progId);
  // S_OK when no control lives and no factory is locked (DllCanUnloadNow), else S_FALSE.
  static HRESULT CanUnloadNow();

 private:
  CString progId_;
  Maker make_;
  int locks_ = 0;
};
