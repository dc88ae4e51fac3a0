#pragma once
// CKetraCameras: the cameras of the instrument as the scan controller's
// hardware information describes them (reached through the data server's
// scan controller, not the hardware server). Its selected item is a camera
// number: -1 after construction, 0 after each attachment.
//
// Owner: the hardware-server connection or the camera automation object.
// It holds one reference of the hardware information, let go on Detach and
// destruction. Threads: the host's main thread.
#include "automation/core/DarvoProxies.h"
#include "automation/core/KqvBase.h"
#include "interfaces/scan/ScanHardwareInfo.h"

class CKetraCameras : public CKqvBase {
 public:
  CKetraCameras();
  ~CKetraCameras() override;

  // Binds the scan controller's hardware information through the data
  // server's document; TRUE also for an instrument without cameras (nothing
  // selected then), else the first camera is selected.
  BOOL Attach(CKqvProxy<IDarvo>* darvo);
  void Detach();
  // 0 without the hardware information or when it cannot count.
  LONG GetCount();
  BOOL SelectByIndex(LONG number);
  BOOL SelectByVariant(const VARIANT& camera);
  LONG GetCameraNumber() const { return camera_; }
  IYrelScanHardwareInfo* HardwareInfo() const { return info_; }

  void Initialize() override;
  void Reset() override {}

 private:
  bool Count(LONG* count);
  IYrelScanHardwareInfo* info_ = nullptr;
  LONG camera_ = -1;
};
