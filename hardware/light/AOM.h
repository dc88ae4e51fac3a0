#pragma once
// CAOM: one blanking device of "Ketra AOMs". The AOTF kind switches one or
// both blanking lines of its modulator per track through the electronics
// unit and powers the modulator through its switch; the filter-wheel and
// servo kinds only report themselves connected. Owned by the blanking
// registry; made on the booting thread, called by the laser lines and the
// AOTF channels on their callers' threads.
#include <array>
#include <string>

#include "hardware/light/AOMColl.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "platform/atl/AtlBase.h"

namespace yrel::hardware {

class CSwitchColl;

class CAOM : public CAOMColl {
 public:
  static constexpr int kTracks = 10;
  static constexpr long kFilterwheelKind = 507, kServoKind = 512, kAotfKind = 534;

  explicit CAOM(long kind);

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  bool Blank(int track, bool on) override;
  int GetAOMNo() override;
  int GetBlankingState(int track) override;

  int Mode() const { return mode_; }
  long Line1Value() const { return line1_; }
  long Line2Value() const { return line2_; }
  long TrackCount() const { return tracks_; }
  const std::string& KindName() const { return kindName_; }

  // The value of "BLn=v" in a blanking description (0 for "BLn" without a
  // value); false when the text names no line n.
  static bool LineValue(const std::string& text, int line, long& value);

 private:
  std::string onOffControl_;
  CComPtr<IYrelDsp> dsp_;
  std::string aomOn_;
  long lines_ = 0;
  long tracks_ = 0;
  std::string powerControl_;
  CSwitchColl* power_ = nullptr;
  int mode_ = 0;  // 0 none, 1 line 1, 2 line 2, 3 both
  long line1_ = 0, line2_ = 0;
  std::array<int, kTracks> blanking_;
  std::string kindName_;
};

}  // namespace yrel::hardware
