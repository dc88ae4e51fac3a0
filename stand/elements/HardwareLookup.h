#pragma once
// The walk from the hardware server's document to one stand device, done
// anew by every element operation: the document's hardware root
// (pHardwareObjects, asked for IHardware), the collection of the device's
// kind, bExists with the device's database name, then pItem. Nothing found
// is kept between calls.
//
// Results: S_OK; E_UNEXPECTED for a missing document, root, collection or
// device object; a failing hardware server call gives its own failure.
// Apartment thread of the stand controller.
#include "interfaces/hardware/IHardware.h"
#include "stand/elements/DeviceDispatch.h"

namespace stativo {

// The collections an element walks; the objective catalogue and the
// interface collection are reached as collections too.
enum class DeviceCollection {
  Lamps,
  Servos,
  Shutters,
  FilterSets,
  ObjectiveRevolvers,
  PotentialObjectives,
  Interfaces
};

class CHardwareLookup {
 public:
  explicit CHardwareLookup(IDispatch* document) : document_(document) {}

  // *hardware gets a reference the caller releases (an empty CComPtr's &).
  HRESULT Hardware(IHardware** hardware) const;
  HRESULT Collection(DeviceCollection kind, CDeviceDispatch* collection) const;
  // Whether the collection has a device of that name (bExists).
  static HRESULT Exists(const CDeviceDispatch& collection, const char* name, bool* exists);
  // The device of that name (pItem); E_UNEXPECTED when none is delivered.
  static HRESULT Item(const CDeviceDispatch& collection, DeviceCollection kind, const char* name,
                      CDeviceDispatch* device);
  // Collection, Exists and Item in one: E_UNEXPECTED also when the device is absent.
  HRESULT Device(DeviceCollection kind, const char* name, CDeviceDispatch* device) const;
  // The first of names that the collection has; found is null when none.
  HRESULT FirstDevice(DeviceCollection kind, const char* const* names, int count, CDeviceDispatch* device,
                      const char** found) const;

 private:
  IDispatch* document_;
};

}  // namespace stativo
