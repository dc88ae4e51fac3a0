#pragma once
// The boot's attenuator step (table "Ketra Attenuator Channels"): makes
// the AOTF, filter-wheel and servo channels of the lines that are on a
// channel, starts them in name order and deletes them at shutdown. Its
// automation is the collection object's IAttenuatorChannel.
#include "hardware/core/BootCollection.h"
#include "hardware/light/AttenuatorChannelOle.h"

namespace yrel::hardware {

class AttenuatorChannelsBoot : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Attenuator Channels"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CAttenuatorChannelOle::Devices().Clear(); }
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override {
    return CAttenuatorChannelOle::Devices().Find(name);
  }
  CKqvObject* FindObjectByIndex(long index) override { return CAttenuatorChannelOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CAttenuatorChannelOle::Devices().Count(); }
  CAttenuatorChannelOle& Collection() { return collection_; }

 private:
  CAttenuatorChannelOle collection_;
};

}  // namespace yrel::hardware
