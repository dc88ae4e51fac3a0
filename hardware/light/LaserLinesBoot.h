#pragma once
// The boot's laser lines step ("Laserlines"), after every device
// collection: makes the one laser lines object and deletes it at
// shutdown. Its automation is the object's ILaserLines.
#include <memory>

#include "hardware/core/BootCollection.h"
#include "hardware/light/LaserLines.h"

namespace yrel::hardware {

class LaserLinesBoot : public BootCollection {
 public:
  std::string Name() const override { return "Laserlines"; }
  void CreateObjects(BootContext&) override { lines_ = std::make_unique<CLaserLines>(); }
  void DeleteCollection() override { lines_.reset(); }
  IDispatch* Dispatch() override { return lines_ ? lines_->GetDispatch() : nullptr; }
  CLaserLines* Lines() const { return lines_.get(); }

 private:
  std::unique_ptr<CLaserLines> lines_;
};

}  // namespace yrel::hardware
