#pragma once
// CAmplifierOle: the video amplifier kind's base and, as an object of its
// own, the collection "Ketra Amplifier", with the automation face
// IAmplifier. The collection's operations report the missing override and
// answer 0; so do Reboot and the two-argument WriteGain, which no amplifier
// overrides. The amplifiers live in Devices().
#include <string>

#include "hardware/core/KqvObject.h"
#include "hardware/interfaces/NamedDevices.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class AmplifierDispatch;

class CAmplifierOle : public CKqvObject {
 public:
  explicit CAmplifierOle(std::string className = "CAmplifierColl");
  ~CAmplifierOle() override;
  CAmplifierOle(const CAmplifierOle&) = delete;
  CAmplifierOle& operator=(const CAmplifierOle&) = delete;

  virtual bool WriteGain(int track, double gain, double increment);
  virtual bool WriteGain(int track, double gain);
  virtual bool WriteOffset(int track, double offset, double increment);
  virtual bool WriteGainCorrection(double correction);
  virtual bool WriteOffsetCorrection(double correction);
  virtual double ReadGain();
  virtual double ReadOffset();
  virtual int ReadChannelNo();
  bool RebootDevice();
  virtual double ReadMinGain();
  virtual double ReadMaxGain();
  virtual double ReadMinOffset();
  virtual double ReadMaxOffset();
  virtual double ReadGainCorrection();
  virtual double ReadOffsetCorrection();
  virtual double UpdateGain();
  virtual double UpdateOffset();
  virtual bool WriteGainCorrectionT(int track, double correction);
  virtual bool WriteOffsetCorrectionT(int track, double correction);
  virtual double ReadGainCorrectionT(int track);
  virtual double ReadOffsetCorrectionT(int track);
  virtual bool WriteCurrentValuesToAllTracks();
  virtual bool WriteOffsetCorrectionToDb() { return false; }

  IDispatch* GetDispatch() const;
  static NamedDevices<CAmplifierOle>& Devices();

 private:
  AmplifierDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
