/*
 * Sets an attenuation by having a filter set choose a filter by transmission, then records the
 * transmission of the filter in place instead of the requested figure. Init finds the set by the
 * name read from the record; without it, writing fails and updating gives 0.
 */
#include "hardware/light/AttenuatorFW.h"

#include "hardware/light/FilterOle.h"
#include "platform/base/Clock.h"
#include "hardware/light/FiltersetsOle.h"

namespace yrel::hardware {

CAttenuatorFW::CAttenuatorFW() : CAttenuatorChannelOle("CAttenuatorFW") { SetHardwareKind(kFilterwheelKind); }

BOOL CAttenuatorFW::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control Attenuation");
  std::string text;
  if (record.ReadText("Available Attenuator Channels.ID Available", text)) SetIdentity(text, Summary());
  ReadSharedFields(record, false);
  return TRUE;
}

BOOL CAttenuatorFW::Init() {
  accessible_ = false;
  SetState(200);
  filters_ = CFiltersetsOle::Devices().Find(attenuationControl_);
  if (!filters_) {
    ReportErrorCode(227);
    return FALSE;
  }
  // Selecting for zero percent doubles as the test that the set responds, and only its success
  // makes the channel accessible.
  if (WriteAttenuation(0, 0.0, 0.0, 0)) {
    SetState(201);
    accessible_ = true;
  }
  return accessible_ ? TRUE : FALSE;
}

bool CAttenuatorFW::WriteAttenuation(int, double percent, double, int) {
  // Percent becomes a fraction for the filter set: 25 is passed as 0.25.
  if (!filters_ || !filters_->SelectFilterfromTransmission(percent * 0.01)) return false;
  // Polls for at most 150 x 20 ms, three seconds, because the current filter is read right after.
  for (int i = 0; i < 150 && filters_->IsBusy(); ++i) Sleep(20);
  CFilterOle* filter = nullptr;
  if (!filters_->ReturnCurrentFilter(filter) || !filter) return false;
  SetTrackAttenuation(1, filter->AverageTransmission() * 100);
  return true;
}

double CAttenuatorFW::UpdateAttenuation() {
  if (!filters_) return 0.0;
  CFilterOle* filter = nullptr;
  if (filters_->ReturnCurrentFilter(filter) && filter) SetTrackAttenuation(1, filter->AverageTransmission() * 100);
  return attenuation_[1];
}

bool CAttenuatorFW::IsBusy() { return filters_ && filters_->IsBusy(); }

}  // namespace yrel::hardware
