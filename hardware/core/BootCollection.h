#pragma once
// The boot's collections and the one table of their factories. A device
// collection reads its table and creates its devices in CreateObjects and
// deletes them in DeleteCollection; its automation object is what IHardware
// hands out. Each library that builds a collection registers its factory
// under the collection's table, so the boot creates what is built and skips
// the rest. Factories register at start-up; the boot reads the table.
#include <functional>
#include <memory>
#include <string>

#include "hardware/core/DbThreadClient.h"
#include "hardware/core/KqvObject.h"
#include "hardware/core/SystemInfo.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

struct BootContext {
  CDbThreadClient& database;
  bool dummyBoot;                 // every device simulates its hardware
  const CSystemInfo* systemInfo;  // null until the system step ran
};

class BootCollection {
 public:
  virtual ~BootCollection() = default;
  virtual std::string Name() const = 0;
  virtual void CreateObjects(BootContext& context) = 0;
  virtual void DeleteCollection() = 0;
  // The automation object (no reference added); null when there is none.
  virtual IDispatch* Dispatch() = 0;
  // The named object's interface; E_NOINTERFACE when there is no such object.
  virtual HRESULT GetObjectInterface(const std::string& name, REFIID iid, void** out) {
    if (out) *out = nullptr;
    (void)name;
    (void)iid;
    return E_NOINTERFACE;
  }
  // The interface of the object at a position; E_NOINTERFACE outside.
  virtual HRESULT GetObjectInterfaceByIndex(long index, REFIID iid, void** out) {
    if (out) *out = nullptr;
    (void)index;
    (void)iid;
    return E_NOINTERFACE;
  }
  // The device objects of a collection that holds its own (null for a
  // missing one, and always for the COM collections, whose objects are
  // reached through their interfaces).
  virtual CKqvObject* FindObjectByName(const std::string& name) {
    (void)name;
    return nullptr;
  }
  virtual CKqvObject* FindObjectByIndex(long index) {
    (void)index;
    return nullptr;
  }
  // The number of objects.
  virtual long ReadNumOfObjects() { return 0; }
  // Re-reads what depends on the objectives the revolver holds; the
  // revolver asks after an objective change and after its reboot.
  virtual void RefreshObjectiveData() {}
  // A filter wheel announced its new logical position: the devices that
  // follow that wheel take it too.
  virtual void FollowWheel(long position, const std::string& wheel) {
    (void)position;
    (void)wheel;
  }
  // Ends the collection's own threads; the shutdown asks every collection
  // before it deletes any, as a thread may use devices of another.
  virtual void StopActivity() {}
};

using CollectionFactory = std::function<std::unique_ptr<BootCollection>()>;

void RegisterCollectionFactory(const std::string& table, CollectionFactory factory);
// The factory of a table, or an empty function when none is built.
CollectionFactory FindCollectionFactory(const std::string& table);

// How a kind column is compared with the kind texts: exactly, as the device
// base reads its devices' kinds, or without case, as the COM device objects
// (electronics units, video switches, cameras) read theirs.
enum class KindMatch { kExact, kAnyCase };

// Reads a record's kind against the hardware kinds: 504 when its "Status"
// reads "Do not use" (without case), else the number 501-581 whose text
// equals the kind column; 0 when none does or a read fails. The former
// name of kind 576, "Focus Quorix", still reads as 576.
int KindOfRecord(const DeviceRecord& record, const char* column, KindMatch match = KindMatch::kExact);

}  // namespace yrel::hardware
