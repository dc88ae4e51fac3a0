#pragma once
// CSalesObjectivOle: one favourite objective the user may mount, read from
// a record of "Ketra Favourite Objectives", with its automation face
// ISalesObjectivOle. Owned by its revolver; its automation object may
// outlive it.
#include <string>

#include "hardware/core/KqvObject.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class CObjRevColl;
class SalesObjectivDispatch;

class CSalesObjectivOle : public CKqvObject {
 public:
  CSalesObjectivOle(const DeviceRecord& record, CObjRevColl* revolver);
  ~CSalesObjectivOle() override;
  CSalesObjectivOle(const CSalesObjectivOle&) = delete;
  CSalesObjectivOle& operator=(const CSalesObjectivOle&) = delete;

  const std::string& PotentialId() const { return potentialId_; }
  double Magnification() const { return magnification_; }
  double Aperture() const { return aperture_; }
  double CoverglassThickness() const { return coverglass_; }  // millimetres
  long FocusSpeed() const { return focusSpeed_; }
  CObjRevColl* Revolver() const { return revolver_; }

  // Writes this favourite into the record of the position in "Available
  // Objective Lenses"; false when there is none. The revolver shows it from
  // its next reboot on.
  bool SetOnPosition(long position);

  IDispatch* GetDispatch() const;

 private:
  std::string potentialId_;
  double magnification_ = 0, aperture_ = 0, coverglass_ = 0;
  long focusSpeed_ = 0;
  CObjRevColl* revolver_;
  SalesObjectivDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
