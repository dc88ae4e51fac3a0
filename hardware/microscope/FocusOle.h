#pragma once
// CFocusOle: the focus device's automation layer: its IFocus object, the
// process-wide map of the focus devices, the position correction, the
// remembered corrected position and the user's zero offset (micrometres).
//
// The automation object is made with the object and detached when it goes;
// a client holding it afterwards gets E_FAIL.
#include "hardware/interfaces/NamedDevices.h"
#include "hardware/microscope/FocusColl.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class FocusDispatch;

class CFocusOle : public CFocusColl {
 public:
  static constexpr double kCorrectionDrift = 50.0;  // micrometres

  explicit CFocusOle(std::string className = "CFocusOle");
  ~CFocusOle() override;
  CFocusOle(const CFocusOle&) = delete;
  CFocusOle& operator=(const CFocusOle&) = delete;

  double PositionCorrection() const { return correction_; }
  void SetPositionCorrection(double micrometres) { correction_ = micrometres; }
  double UserZeroOffset() const { return userOffset_; }
  void SetUserZeroOffset(double micrometres) { userOffset_ = micrometres; }
  double RememberedCorrectedPosition() const { return rememberedCorrected_; }
  // A new position correction that keeps the corrected position: the first
  // call (init) remembers where the focus stands, later ones move back
  // there unless the focus was moved more than 50 um meanwhile.
  bool CorrectFocusPosition(double correction, bool init);

  // The automation object (no reference added).
  IDispatch* GetDispatch() const;
  static NamedDevices<CFocusOle>& Devices();

 protected:
  double correction_ = 0.0;
  double rememberedCorrected_ = 10000.0;
  double userOffset_ = 0.0;

 private:
  FocusDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
