#pragma once
// CObjectiveOle: one objective on a revolver position, read from a record
// of "Ketra Objectives", with its automation face IObjective. Magnification
// and aperture are plain numbers, the free working distance in millimetres.
// Owned by its revolver; its automation object may outlive it.
#include <string>

#include "hardware/core/KqvObject.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class CObjRevColl;
class ObjectiveDispatch;

class CObjectiveOle : public CKqvObject {
 public:
  CObjectiveOle(const DeviceRecord& record, CObjRevColl* revolver);
  ~CObjectiveOle() override;
  CObjectiveOle(const CObjectiveOle&) = delete;
  CObjectiveOle& operator=(const CObjectiveOle&) = delete;

  long Position() const { return position_; }
  double Magnification() const { return magnification_; }
  double Aperture() const { return aperture_; }
  double ImmersionRefraction() const { return refraction_; }
  double FreeWorkingDistance() const { return workingDistance_; }
  const std::string& PotentialId() const { return potentialId_; }
  long UvFitness() const { return uvFitness_; }
  long ScanFitness() const { return scanFitness_; }
  const std::string& ColourCode() const { return colour_; }
  CObjRevColl* Revolver() const { return revolver_; }

  bool IsActive() const;
  // tan(arc) * 48000 micrometres, divided by the magnification above 0.1.
  double ArcToLength(double arc) const;
  // The colour of the colour code (0x00BBGGRR); false (and 0x8000000F) for
  // a name not in the table.
  bool ColourValue(long& colour) const;
  // The number of pixels that samples the resolution at this zoom and
  // wavelength (nanometres); 0 unless both are positive.
  long OptimalPixels(double zoom, double wavelengthNm) const;
  // The field correction in memory; true when the record of this position
  // in "Available Objective Lenses" has the column.
  bool GetFieldCorrection(double& value) const;
  // Kept in memory; written to that record when it and the column exist.
  bool SetFieldCorrection(double value);

  IDispatch* GetDispatch() const;

 private:
  long position_ = 0, uvFitness_ = 0, scanFitness_ = 0;
  double magnification_ = 0, aperture_ = 0, refraction_ = 0, workingDistance_ = 0, fieldCorrection_ = 0;
  std::string potentialId_, colour_;
  CObjRevColl* revolver_;
  ObjectiveDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
