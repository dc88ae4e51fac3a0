#pragma once
// The root's one table of command groups: sixteen slots in the fixed order of
// creation and registration, each with the extra hand-over it gets at
// creation and, for a group that is built, the function that creates it. A
// slot without a creator stays empty, so the root runs end to end with the
// groups that exist.
//
// CGroupInstance is what the root keeps of a created group: one COM
// reference and the group's faces the root drives.
#include <array>
#include <functional>
#include <type_traits>

#include "interfaces/uiroot/Frontis.h"
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/DyeDatabaseLinks.h"
#include "uiroot/framework/MicroscopeLinks.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {

enum class GroupHandOver { kNone, kMicroscope, kDyeDatabaseThenMicroscope };

struct CGroupInstance {
  IUnknown* object = nullptr;  // one reference; null while the slot is empty
  std::function<HRESULT(IYrelCommandDistributor*)> setDistributor;
  CSharedValueListener* listener = nullptr;
  CAutomationLinks* links = nullptr;
  CMicroscopeLinks* microscope = nullptr;    // null for a group that takes no controller
  CDyeDatabaseLinks* dyeDatabase = nullptr;  // null for a group that takes no dye database

  bool Exists() const { return object != nullptr; }
  void Release() {
    IUnknown* object_ = object;
    *this = CGroupInstance{};
    if (object_) object_->Release();
  }
};

using GroupCreator = HRESULT (*)(CGroupInstance& instance);

struct CGroupFactory {
  const char* name;
  GroupHandOver handOver;
  GroupCreator create;  // null: the group is not built
};

constexpr int kGroupCount = 16;
using CGroupFactoryTable = std::array<CGroupFactory, kGroupCount>;

// The slots in their fixed order with the built groups' creators.
const CGroupFactoryTable& DefaultGroupFactories();

// A creator for group class G (a CCommandGroup with CSharedValueListener and
// CAutomationLinks, optionally CMicroscopeLinks or CDyeDatabaseLinks).
template <class G>
HRESULT CreateGroup(CGroupInstance& instance) {
  CComObject<G>* group = nullptr;
  const HRESULT hr = CComObject<G>::CreateInstance(&group);
  if (FAILED(hr)) return hr;
  if (!group) return E_OUTOFMEMORY;
  group->AddRef();
  instance.object = group->GetUnknown();
  instance.setDistributor = [group](IYrelCommandDistributor* distributor) {
    return group->SetCommandDistributor(distributor);
  };
  instance.listener = group;
  instance.links = group;
  if constexpr (std::is_base_of_v<CMicroscopeLinks, G>) instance.microscope = group;
  if constexpr (std::is_base_of_v<CDyeDatabaseLinks, G>) instance.dyeDatabase = group;
  return S_OK;
}

}  // namespace frontis
