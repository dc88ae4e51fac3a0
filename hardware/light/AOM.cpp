#include "hardware/light/AOM.h"

#include <cctype>
#include <cstdlib>

#include "hardware/core/ErrorReport.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/light/SwitchColl.h"

namespace yrel::hardware {

CAOM::CAOM(long kind) : CAOMColl("CAOM"), kindName_(MessageText(int(kind))) {
  SetHardwareKind(kind);
  blanking_.fill(-2);
}

BOOL CAOM::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record);
  std::string text;
  SetBeamPathLink(record.ReadText("Next Optical Device", text) ? text : std::string());
  lines_ = record.ReadInt("Lines", lines_) ? lines_ : 0;
  onOffControl_ = record.ReadText("Control OnOff", text) ? text : std::string();
  aomOn_ = record.ReadText("AOM On", text) ? text : std::string();
  powerControl_ = record.ReadText("Control Power", text) ? text : std::string();
  blanking_.fill(-2);
  dsp_.Release();
  power_ = nullptr;
  return TRUE;
}

bool CAOM::LineValue(const std::string& text, int line, long& value) {
  const std::string key = "BL" + std::to_string(line);
  const size_t at = text.find(key);
  if (at == std::string::npos) return false;
  // The value belongs to this entry only: "=" must follow the name.
  size_t i = at + key.size();
  while (i < text.size() && text[i] == ' ') ++i;
  value = i < text.size() && text[i] == '=' ? std::strtol(text.c_str() + i + 1, nullptr, 10) : 0;
  return true;
}

BOOL CAOM::Init() {
  tracks_ = 0;
  mode_ = 0;
  line1_ = line2_ = 0;
  SetState(200);
  const long kind = HardwareKind();
  if (kind == kFilterwheelKind || kind == kServoKind) {
    SetState(201);
    return TRUE;
  }
  if (kind != kAotfKind) return FALSE;
  CHardwareSystem* system = CHardwareSystem::Current();
  dsp_.Release();
  if (system) {
    system->GetObjectInterface("Ketra Dsps", onOffControl_, IID_IYrelDsp, reinterpret_cast<void**>(&dsp_));
    power_ = dynamic_cast<CSwitchColl*>(system->FindObjectByName("Ketra Switches", powerControl_));
  }
  if (dsp_) {
    LONG count = 0;
    if (SUCCEEDED(dsp_->GetTotalNumberTracks(&count))) tracks_ = count;
  }
  if (LineValue(aomOn_, 1, line1_)) mode_ = 1;
  if (LineValue(aomOn_, 2, line2_)) mode_ = mode_ == 1 ? 3 : 2;
  if (!dsp_ || !power_) {
    ReportErrorCode(227);
    return FALSE;
  }
  bool result = IsSimulated() || power_->SelectPosition(CSwitchColl::kOn);
  for (long t = 0; result && t < tracks_; ++t) result = Blank(int(t), false);
  if (!result) return FALSE;
  SetState(201);
  return TRUE;
}

bool CAOM::Blank(int track, bool on) {
  if (track < 0 || track >= kTracks) return false;
  blanking_[size_t(track)] = on ? 1 : 0;
  if (mode_ == 0) return true;
  if (!dsp_) return false;
  const long first = on ? (line1_ == 0 ? 1 : 0) : line1_;
  const long second = on ? (line2_ == 0 ? 1 : 0) : line2_;
  if (IsSimulated()) return true;
  switch (mode_) {
    case 1:
      return SUCCEEDED(dsp_->SetAOTFBlanking(track, 0, BOOL(first)));
    case 2:
      return SUCCEEDED(dsp_->SetAOTFBlanking(track, 1, BOOL(second)));
    case 3:
      return SUCCEEDED(dsp_->SetAOTFBlanking(track, 0, BOOL(first))) &&
             SUCCEEDED(dsp_->SetAOTFBlanking(track, 1, BOOL(second)));
    default:
      return false;
  }
}

int CAOM::GetAOMNo() {
  const std::vector<CAOMColl*> all = Devices().All();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == this) return int(i + 1);
  return 0;
}

int CAOM::GetBlankingState(int track) {
  return track >= 0 && track < kTracks ? blanking_[size_t(track)] : -2;
}

}  // namespace yrel::hardware
