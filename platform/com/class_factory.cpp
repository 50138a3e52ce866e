/*
 * Keeps a process-wide list of control factories, which constructors join and destructors leave.
 * Find searches it by program ID, ignoring case, and CanUnloadNow refuses while a control is alive
 * or a factory is locked.
 */
#include "platform/com/class_factory.h"

#include <algorithm>
#include <vector>

namespace {

// A function-local static, so a factory constructed during static initialization finds the list
// ready.
std::vector<COleObjectFactory*>& Factories() {
  static std::vector<COleObjectFactory*> factories;
  return factories;
}

}  // namespace

COleObjectFactory::COleObjectFactory(const char* progId, Maker make)
    : progId_(progId), make_(std::move(make)) {
  Factories().push_back(this);
}

COleObjectFactory::~COleObjectFactory() { std::erase(Factories(), this); }

ComPtr<COleControl> COleObjectFactory::CreateInstance() {
  // Attach takes over the reference the maker returns; without a maker the result is null.
  return ComPtr<COleControl>::Attach(make_ ? make_() : nullptr);
}

// Locks are counted, so each needs its own unlock; surplus unlocks stop at zero.
void COleObjectFactory::LockServer(BOOL lock) {
  if (lock)
    ++locks_;
  else if (locks_ > 0)
    --locks_;
}

COleObjectFactory* COleObjectFactory::Find(const char* progId) {
  for (COleObjectFactory* f : Factories())
    if (progId && f->progId_.CompareNoCase(progId) == 0) return f;
  return nullptr;
}

HRESULT COleObjectFactory::CanUnloadNow() {
  if (LiveControlCount() > 0) return S_FALSE;
  bool locked = std::any_of(Factories().begin(), Factories().end(),
                            [](const COleObjectFactory* f) { return f->locks_ > 0; });
  return locked ? S_FALSE : S_OK;
}
