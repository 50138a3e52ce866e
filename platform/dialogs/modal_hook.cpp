/*
 * Keeps one hook for the process behind a mutex.
 */
#include "platform/dialogs/modal_hook.h"

#include <mutex>

namespace {

std::mutex hookMutex;
ModalHook modalHook;

}  // namespace

void SetModalHook(ModalHook hook) {
  std::lock_guard<std::mutex> lock(hookMutex);
  modalHook = std::move(hook);
}

bool AskModalHook(const ModalRequest& request, int* result) {
  ModalHook hook;
  {
    // Only the copy is made under the lock, so a hook can itself open a box or replace the hook
    // without deadlock.
    std::lock_guard<std::mutex> lock(hookMutex);
    hook = modalHook;
  }
  if (!hook) return false;
  int answer = hook(request);
  if (result) *result = answer;
  return true;
}
