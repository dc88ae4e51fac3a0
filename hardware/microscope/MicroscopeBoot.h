#pragma once
// The boot's stand object step ("Microscope"): made after the collections
// whose devices it uses; its automation is the stand object's IMicroscope.
// Boot thread.
#include <memory>

#include "hardware/core/BootCollection.h"
#include "hardware/microscope/Microscope.h"

namespace yrel::hardware {

class MicroscopeBoot : public BootCollection {
 public:
  static constexpr const char* kName = "Microscope";
  std::string Name() const override { return kName; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { microscope_.reset(); }
  IDispatch* Dispatch() override { return microscope_ ? microscope_->GetDispatch() : nullptr; }
  CKqvObject* FindObjectByName(const std::string& name) override {
    return microscope_ && name == microscope_->Name() ? microscope_.get() : nullptr;
  }
  CKqvObject* FindObjectByIndex(long index) override { return index == 0 ? microscope_.get() : nullptr; }
  long ReadNumOfObjects() override { return microscope_ ? 1 : 0; }
  CMicroscope* Microscope() const { return microscope_.get(); }

 private:
  std::unique_ptr<CMicroscope> microscope_;
};

}  // namespace yrel::hardware
