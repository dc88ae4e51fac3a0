#pragma once
// CKetraCameras: the cameras of the instrument as the scan controller's
// hardware information describes them (reached through the data server's
// scan controller, not the hardware server). Its selected item is a camera
// number: -1 after construction, 0 after each attachment. The per-camera
// operations answer for the selected camera only: while none is selected
// (also after a failed selection) they answer 0 or FALSE, never the
// previous camera's values. A failure of the hardware information answers
// the same.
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

  // The modes of the selected camera (numbered from 0).
  LONG GetNumberModes();
  LONG GetModeBinning(LONG mode);
  LONG GetModeSuperSampling(LONG mode);
  BOOL IsModeRGB(LONG mode);
  LONG GetModeFrameWidth(LONG mode);
  LONG GetModeFrameHeight(LONG mode);
  IYrelScanHardwareInfo* HardwareInfo() const { return info_; }

  void Initialize() override;
  void Reset() override {}

 private:
  bool Count(LONG* count);
  // The hardware information's answer for the selected camera, or 0.
  template <class Ask>
  LONG ForCamera(Ask&& ask) {
    if (!info_ || !m_bItemSelected || camera_ < 0) return 0;
    LONG value = 0;
    return SUCCEEDED(ask(value)) ? value : 0;
  }
  IYrelScanHardwareInfo* info_ = nullptr;
  LONG camera_ = -1;
};
