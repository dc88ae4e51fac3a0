#pragma once
// CCmdLamp: the command object of a lamp, owned by its lamp: the control
// value (0 to 255), the lamp's status numbers on the CAN protocol (6
// remote, 7 colour temperature 3200 K, 8 off, 10 the whole status word),
// the conversions between voltage and intensity, the arc lamp's level and
// hours, and what the lamp kind can do. The base answers with base-class
// reports and can do nothing; one class per lamp kind derives from it.
#include "hardware/interfaces/CalibrationCurve.h"
#include "hardware/interfaces/CmdObject.h"

namespace yrel::hardware {

class CCmdLamp : public CCmdObject {
 public:
  static constexpr long kRemoteStatus = 6, k3200KStatus = 7, kOffStatus = 8, kStatusWord = 10;

  explicit CCmdLamp(std::string className, bool simulated);

  virtual bool GetLampValue(long& value);
  virtual bool SetLampValue(long value);
  virtual bool WriteLampStatus(long value, long status);
  virtual bool ReadLampStatus(long& value, long status);
  // Percent of full light for a lamp voltage, and back.
  virtual double VoltageToIntensity(double voltage);
  virtual double IntensityToVoltage(double percent);
  virtual bool ReadActiveLevel(long& level);
  virtual bool ActivateLevel(long level);
  virtual bool ReadLampHours(long& hours);
  virtual bool CanSwitchOnOff() const { return false; }
  virtual bool CanRemote() const { return false; }
  virtual bool Can3200K() const { return false; }
  virtual bool CanVoltage() const { return false; }
  virtual bool CanIntensity() const { return false; }
  virtual bool CanSets() const { return false; }
  virtual bool CanHours() const { return false; }
  // Stores the control steps of the output range and answers the correction.
  virtual long OutputCorrection(long minimumStep, long maximumStep);

  // The lamp's "LampPossibilities" bits.
  long Possibilities() const;
  void SetOutputRange(double minimum, double maximum) {
    minimumOut_ = minimum;
    maximumOut_ = maximum;
  }
  CCalibrationCurve& CurveA() { return curveA_; }
  CCalibrationCurve& CurveB() { return curveB_; }
  bool Simulated() const { return simulated_; }

 protected:
  // Loads a built-in curve and reduces it with the tolerance 0.1 %.
  static void LoadCurve(CCalibrationCurve& curve, const std::vector<CCalibrationCurve::Point>& points);
  // Straight to the node, without waiting for its interval.
  bool SendDirect(const std::string& command);
  // The decimal number after the answer's first two characters.
  bool QueryNumber(const std::string& command, long& value);

  bool simulated_;
  CCalibrationCurve curveA_, curveB_;  // voltage % to intensity %, step to corrected step
  double minimumOut_ = 0, maximumOut_ = 0;
  long minimumStep_ = 0, maximumStep_ = 255, offsetA_ = 0, offsetB_ = 0;
  long simulatedRemote_ = 0, simulated3200K_ = 0, simulatedOff_ = 0, simulatedWord_ = 0;
  long lastValue_ = -1;
  bool reachable_ = false;
};

}  // namespace yrel::hardware
