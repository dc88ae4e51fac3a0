/*
 * Describes cameras to the generic collection templates: the traits name the table, the class id
 * and the interfaces, and forward starting and closing to the camera object itself.
 */
#pragma once
// The camera collection (table "Ketra Cameras", IHardware's pCameras):
// each record becomes a CCameraObject.
#include "hardware/link/DeviceCollection.h"
#include "hardware/microscope/CameraObject.h"
#include "interfaces/hardware/ICamera.h"

namespace yrel::hardware {

struct CamerasTraits : ComItemTraits<CComObject<CCameraObject>> {
  static constexpr const char* kTable = "Ketra Cameras";
  static constexpr const CLSID* kClassId = &CLSID_Cameras;
  using CollectionInterface = ICameras;
  using ItemInterface = ICamera;
  using Object = CComObject<CCameraObject>;

  // Init's result is dropped, so a camera that fails to initialise raises no error through this
  // step.
  static void Start(Object* item) { item->Init(); }
  static void Close(Object* item) { item->Exit(); }
  static ICamera* Interface(Object* item) { return item; }
};

using CCameras = CDeviceCollection<CamerasTraits>;
using CamerasCollection = DeviceCollectionStep<CamerasTraits>;

}  // namespace yrel::hardware
