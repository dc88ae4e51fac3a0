#pragma once
// CFilterOle: one filter of a filter set, read from a record of "Ketra
// Filters", with its automation face IFilter. Wavelengths in nanometres,
// the average transmission as a fraction. T(w) and R(w) follow the
// filter's spectral type ("BP", "LP", "KP", "NF", "NFT", "HFT", "HFT KP",
// "HFT UV"); the names "Mirror", "none" and "Plate" override the type.
// Owned by its filter set; its automation object may outlive it (then its
// members answer E_FAIL).
#include <string>

#include "hardware/core/KqvObject.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class CFiltersetsColl;
class FilterDispatch;

class CFilterOle : public CKqvObject {
 public:
  CFilterOle(const DeviceRecord& record, CFiltersetsColl* owner);
  ~CFilterOle() override;
  CFilterOle(const CFilterOle&) = delete;
  CFilterOle& operator=(const CFilterOle&) = delete;

  virtual long LogicalPosition() const { return SubAddressOnNode(); }
  virtual long PhysicalPosition() const { return physical_; }
  virtual long CenterWavelength() const { return center_; }
  virtual long LowerWavelength() const { return lower_; }
  virtual long UpperWavelength() const { return upper_; }
  virtual double AverageTransmission() const { return transmission_; }
  virtual std::string SpectralType() const { return type_; }
  virtual double TubeLensFactor() const;
  const std::string& CodeNumber() const { return code_; }
  CFiltersetsColl* Owner() const { return owner_; }

  double Transmission(double wavelength) const;
  double Reflection(double wavelength) const;

  IDispatch* GetDispatch() const;

 private:
  long physical_ = 0, center_ = 0, lower_ = 0, upper_ = 0;
  double transmission_ = 0;
  std::string code_, type_;
  CFiltersetsColl* owner_;
  FilterDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
