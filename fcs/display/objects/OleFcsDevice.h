#pragma once
// COleFcsDevice: the automation face (IFcsDevice) of the FCS device. It does
// not own the device: the device makes it on the first request and detaches
// it when it goes, after which every member answers E_UNEXPECTED. A device
// that cannot load answers 0, 0.0, an empty text or 0 (false); flags are -1
// or 0.
//
// Owner: reference counted through its dispatch interface (the device
// holds one reference). Threads: the thread of the automation call.
#include "interfaces/fcsdisplay/IFcsDevice.h"
#include "platform/afx/InterfacePart.h"

class CFcsDevice;

class COleFcsDevice : public CCmdTarget, public AfxInterfacePart<COleFcsDevice, IFcsDevice> {
 public:
  explicit COleFcsDevice(CFcsDevice* device);
  ~COleFcsDevice() override;
  void Detach() { m_device = nullptr; }

  YREL_DISP_OVERRIDES(IFCSDEVICE_MEMBERS)
  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  CFcsDevice* m_device;
};
