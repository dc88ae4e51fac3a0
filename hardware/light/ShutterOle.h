#pragma once
// CShutterOle: the shutter kind with its automation face IShutter and the
// parts every shutter shares: the record's common columns, the logical
// mapping through "Open", and the position event. As an object of its own,
// the collection's. The shutters live in Devices(), the process-wide map.
#include <mutex>

#include "hardware/interfaces/NamedDevices.h"
#include "hardware/light/ShutterColl.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class ShutterDispatch;

class CShutterOle : public CShutterColl {
 public:
  explicit CShutterOle(std::string className = "CShutterColl");
  ~CShutterOle() override;
  CShutterOle(const CShutterOle&) = delete;
  CShutterOle& operator=(const CShutterOle&) = delete;

  // The columns all shutters read; the kind code stays what it was.
  BOOL ReadFieldsData(const DeviceRecord& record) override;
  bool ReadPosition(long& position) override;
  long ReadKind() override { return motion_; }
  long ReadPositions() override { return positions_; }

  IDispatch* GetDispatch() const;
  static NamedDevices<CShutterOle>& Devices();

 protected:
  // Logical and hardware positions: 1 and 2 swap unless "Open" is 1.
  long Swap(long position) const { return open_ == 1 || (position != 1 && position != 2) ? position : 3 - position; }
  // The hardware position a logical request asks for; -1 leaves it.
  long HardwareOf(long requested) const;
  void FirePositionEvent();

  short motion_ = 2;  // 0 manual, 1 coded, 2 motorized, 3 fixed
  short position_ = 1;  // hardware position
  short open_ = 1;
  long positions_ = 2;
  std::string next_;

 private:
  ShutterDispatch* dispatch_ = nullptr;  // one reference held
  std::mutex eventLock_;
};

}  // namespace yrel::hardware
