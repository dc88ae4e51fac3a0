#pragma once
// CPhotoDetectorOle: the point detector kind's base and, as an object of
// its own, the collection "Ketra Point Detectors", with the automation face
// IPhotoDetector. The collection's operations report the missing override
// and answer 0; so does Reboot, which no detector overrides. The detectors
// live in Devices().
#include <string>

#include "hardware/core/KqvObject.h"
#include "hardware/interfaces/NamedDevices.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class PhotoDetectorDispatch;

// Column "Detector Type", compared without case; any other text is Intern.
enum DetectorTypeCode { eTypeInt = 1, eTypeMonitor, eTypeTransmission, eTypeExt, eTypeNDD, eTypeZOV };

class CPhotoDetectorOle : public CKqvObject {
 public:
  explicit CPhotoDetectorOle(std::string className = "CPhotoDetectorsColl");
  ~CPhotoDetectorOle() override;
  CPhotoDetectorOle(const CPhotoDetectorOle&) = delete;
  CPhotoDetectorOle& operator=(const CPhotoDetectorOle&) = delete;

  virtual double ReadVoltage();
  virtual bool WriteVoltage(double volts);
  virtual double ReadMaxVoltage();
  virtual double ReadMinVoltage();
  virtual double ReadGain();
  virtual bool WriteGain(double gain);
  virtual bool SwitchOn(bool on);
  virtual bool IsOn();
  bool RebootDevice();
  virtual double ReadMinGain();
  virtual double ReadMaxGain();
  bool IsBusy() override;
  virtual double UpdateGain();
  virtual int ReadInputChannelNo();
  virtual bool IsMonitorDiode();
  virtual bool IsTransmissionPmt();
  virtual bool IsExtPmt();
  virtual bool IsNDDPmt();
  virtual bool IsZOVPmt();
  virtual double TranslateVolatageToGain(double volts);
  virtual double TranslateGainToVolatage(double gain);
  virtual int _PmtOutputChannels();
  virtual double _PmtSpectralBandwidth();
  virtual std::string KindText() const { return {}; }

  IDispatch* GetDispatch() const;
  static NamedDevices<CPhotoDetectorOle>& Devices();

 private:
  PhotoDetectorDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
