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
  // Halts a running scan and waits up to 8 s for its end.
  BOOL StopScan();
  // Waits until neither a scan nor a bleach runs, polling every 10 ms on the
  // platform clock without pumping messages; seconds below 8 count as 8.
  // TRUE at once when nothing runs; FALSE when the deadline passed.
  BOOL StopScanAndWait(SHORT halt, LONG seconds);

  // Speed and time conversions for a track of the current recording (a
  // zero-based index); 0 for an index outside the recording's tracks.
  double GetSampleObservationTime(LONG speed, LONG track);
  LONG GetScanSpeed(double sampleObservationTime, LONG track);
  double GetTotalTimePerFrame();
  // Micrometres: at zoom 1 when visible is non-zero, else the largest field.
  double GetScanfieldHeight(LONG visible);
  double GetScanfieldWidth(LONG visible);
  // The adjustment text; *adjusted preset to 1 (empty text for null).
  CString ArePinholesAdjusted(SHORT* adjusted);
  BOOL AutoDdsCorrection();
  void SendTriggerOut(LONG index);
  void EnableTriggerInEvent(LONG index, SHORT enable);
  SHORT StartReadBack(LONG average, SHORT continuous);
  // The X,Y pairs of the last read-back (caller clears); empty VARIANT when not connected.
  VARIANT GetReadBackVector(LONG* positions);
  LONG GetSamplesPerLineIncludingDeads();
  LONG GetSpecialScanMode();
  LONG GetScanState();
  LONG GetMaxSpeed();
  // The bidirectional phase corrections, degrees (radians at the controller).
  double GetPhaseShiftX();
  double GetPhaseShiftY();
  void SetPhaseShiftX(double degrees);
  void SetPhaseShiftY(double degrees);
  // Drains the controller's error queue: the texts joined by line feeds;
  // *anyMessage 1 when there was one, *error 1 when one was an error.
  CString GetErrorMessages(LONG* error, LONG* anyMessage);
  // Samples per line of a point scan; 1 when unknown.
  LONG GetPixelsXForPointScan();

  void Initialize() override;
  void Reset() override;
  CKqvProxy<IOldRastrion>& Rastrion() { return rastrion_; }

 private:
  BOOL HasTrack(LONG track) const;
  double GetPhaseShift(bool x);
  void SetPhaseShift(bool x, double degrees);

  CKqvProxy<IOldRastrion> rastrion_;
  CKqvServices* application_ = nullptr;
};
