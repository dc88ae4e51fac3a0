#include "dataserver/dialogs/DialogFrameworkIds.h"

#include <mutex>
#include <utility>
#include <vector>

#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/dialogs/ExtendedDialogBar.h"
#include "platform/afx/Dialog.h"
#include "platform/base/Module.h"

namespace {

// The data server's own: its icon is the program's.
constexpr DialogFrameworkIds kDataServerIds{kProgramIcon, kDialogBarTemplate, 3716, 3267};

std::mutex g_lock;
std::vector<std::pair<HINSTANCE, DialogFrameworkIds>>& Registered() {
  static std::vector<std::pair<HINSTANCE, DialogFrameworkIds>> sets;
  return sets;
}

bool Find(HINSTANCE module, DialogFrameworkIds& ids) {
  std::lock_guard<std::mutex> lock(g_lock);
  for (const auto& entry : Registered())
    if (module && entry.first == module) return ids = entry.second, true;
  return false;
}

}  // namespace

void RegisterDialogFrameworkIds(HINSTANCE module, const DialogFrameworkIds& ids) {
  if (!module) return;
  std::lock_guard<std::mutex> lock(g_lock);
  for (auto& entry : Registered())
    if (entry.first == module) return void(entry.second = ids);
  Registered().emplace_back(module, ids);
}

DialogFrameworkIds DialogFrameworkIdsOf(HINSTANCE module) {
  DialogFrameworkIds ids = kDataServerIds;
  Find(module, ids);
  return ids;
}

DialogFrameworkIds CurrentDialogFrameworkIds(HINSTANCE* iconModule) {
  const HINSTANCE resources = AfxGetResourceHandle();
  DialogFrameworkIds ids = kDataServerIds;
  const bool own = Find(resources, ids);
  if (iconModule) *iconModule = own ? resources : ::GetModuleHandleA(nullptr);
  return ids;
}
