#pragma once
// CKetraScancontrol: the scan controller's compatibility object (IOldRastrion),
// reached through the data server's document (IDarvo::Rastrion) rather than
// the hardware server. It wraps exactly one server object; the rest of the
// host calls it to learn whether a scan or a bleach runs and to stop one.
// Further members come with the scan control automation object.
//
// Owner: the hardware-server connection (attached on laser-scanning systems
// only) or a scan control automation object. Threads: the host's main thread.
#include "automation/core/DarvoProxies.h"
#include "automation/core/KetraProxies.h"
#include "automation/core/KqvBase.h"

class CKqvServices;

class CKetraScancontrol : public CKqvBase {
 public:
  CKetraScancontrol();
  ~CKetraScancontrol() override;

  // Takes the application's services and binds the data server's scan
  // controller ("RASTRION"); FALSE for a null driver.
  BOOL Attach(CKqvProxy<IDarvo>* darvo);
  void Detach();
  // TRUE when connected and the data server reports a scan, or the scan
  // controller reports scanning or bleaching.
  BOOL IsScanning();
  BOOL IsBleaching();
  // The scan controller's own scanning flag alone.
  BOOL IsGrabbing();
  void Halt();
  void Finish();
  BOOL RebootDsp();

  void Initialize() override;
  void Reset() override;
  CKqvProxy<IOldRastrion>& Rastrion() { return rastrion_; }

 private:
  CKqvProxy<IOldRastrion> rastrion_;
  CKqvServices* application_ = nullptr;
};
