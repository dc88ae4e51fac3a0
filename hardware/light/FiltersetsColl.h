/*
 * Sets out the calls that a filter set answers, in two numberings: the physical place of the wheel
 * and the logical number of the filter in it. A wheel turned to an empty place 3 reads physical 3
 * and logical 0.
 */
#pragma once
// CFiltersetsColl: the filter set kind's base (table "Ketra Filtersets").
// Positions count from 1. Its operations report the missing override and
// answer 0; CFilterRevolver supplies them.
#include <string>

#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CFilterOle;

class CFiltersetsColl : public CKqvObject {
 public:
  explicit CFiltersetsColl(std::string className = "CFilterSetsColl");

  // The pointer handed out is borrowed: the set keeps owning the filter, so the caller must not
  // delete it.
  virtual bool ReturnCurrentFilter(CFilterOle*& filter);
  virtual int ReturnPhysicalPositions();
  virtual int ReturnLogicalPositions();
  bool IsBusy() override;
  virtual int lMotorization();
  virtual bool SetPhysicalPosition(int position);
  virtual bool ReadPhysPosition(int& position);
  virtual bool SetLogicalPosition(int position);
  virtual bool ReadLogPosition(int& position);
  virtual bool SelectFilterfromName(const std::string& name);
  virtual bool SelectFilterfromTransmission(double transmission);
  virtual bool SelectFilterfromWavelength(int nm);
  virtual bool ReturnFilter(CFilterOle*& filter, const std::string& name);
  virtual bool ReturnFilterByPosition(CFilterOle*& filter, int logical);
  virtual bool RebootDevice();
  virtual bool SelectBlockPosition();
  virtual void ChangeCoupledFilter(int logical, const std::string& source);
  virtual void GetErrorStatistic(long& accesses, long& errors);
  virtual std::string GetErrorInfoFromNo(long number, long& count);
  // Unlike its neighbours, this one answers its empty text without a report.
  virtual std::string KindText() const { return {}; }
};

}  // namespace yrel::hardware
