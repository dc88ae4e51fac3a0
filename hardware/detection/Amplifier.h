#pragma once
// CAmplifier (kind "Amplifier"): the video amplifier of one detector
// channel of the electronics unit, with a gain and an offset per track
// (10 tracks at most). Gain value = trunc(M * log10(gain)), offset value =
// trunc(M * (max offset - offset) / (max - min offset)), M the maximum value
// of the gain (offset) DAC; both go to the unit's "Dsp1" as video gain and
// offset. A value equal to the last one sent for the track is not sent
// (and the write answers false). The per-track gain correction applies
// while the process-wide switch (registry value "UseGainCorrection") is on.
// Apartment thread.
#include <array>

#include "hardware/detection/AmplifierOle.h"

struct IYrelDsp;

namespace yrel::hardware {

class CDACOle;

class CAmplifier : public CAmplifierOle {
 public:
  static constexpr int kTracks = 10;

  CAmplifier();
  ~CAmplifier() override;

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;

  // The two-argument form stays the kind's base slot.
  using CAmplifierOle::WriteGain;
  bool WriteGain(int track, double gain, double increment) override;
  bool WriteOffset(int track, double offset, double increment) override;
  bool WriteGainCorrection(double correction) override;
  bool WriteOffsetCorrection(double correction) override;
  double ReadGain() override { return gain_[0]; }
  double ReadOffset() override { return offset_[0]; }
  int ReadChannelNo() override { return channel_; }
  double ReadMinGain() override { return minGain_; }
  double ReadMaxGain() override { return maxGain_; }
  double ReadMinOffset() override { return minOffset_; }
  double ReadMaxOffset() override { return maxOffset_; }
  double ReadGainCorrection() override { return gainCorrection_[0]; }
  double ReadOffsetCorrection() override { return offsetCorrection_[0]; }
  double UpdateGain() override;
  double UpdateOffset() override;
  bool WriteGainCorrectionT(int track, double correction) override;
  bool WriteOffsetCorrectionT(int track, double correction) override;
  double ReadGainCorrectionT(int track) override;
  double ReadOffsetCorrectionT(int track) override;
  bool WriteCurrentValuesToAllTracks() override;
  bool WriteOffsetCorrectionToDb() override;

  int Tracks() const { return tracks_; }
  double EffectiveGain(int track) const { return effectiveGain_[size_t(track)]; }
  double EffectiveOffset(int track) const { return effectiveOffset_[size_t(track)]; }
  // The hardware values of an effective gain and offset.
  int GainValue(double effectiveGain);
  int OffsetValue(double effectiveOffset);

  // The track count the electronics unit reports, held to the tables' 10.
  static int TrackCountOf(long reported) { return int(reported < 0 ? 0 : reported > kTracks ? kTracks : reported); }
  // The process-wide switch: -1 not loaded, else 0 or 1.
  static int UseGainCorrection();
  static void SetUseGainCorrection(bool on);

 private:
  static bool ValidTrack(int track) { return track >= 0 && track < kTracks; }
  // The electronics unit (a reference added), or null.
  static IYrelDsp* Unit();

  std::string offsetDacName_, gainDacName_;
  CDACOle* offsetDac_ = nullptr;
  CDACOle* gainDac_ = nullptr;
  std::array<double, kTracks> offset_{}, effectiveOffset_{}, gain_{}, effectiveGain_{};
  double maxOffset_ = 0, minOffset_ = 0, maxGain_ = 0, minGain_ = 0;
  std::array<double, kTracks> gainCorrection_{}, offsetCorrection_{};
  int channel_ = 0;
  std::array<int, kTracks> lastGain_{}, lastOffset_{};
  int tracks_ = 0;
};

}  // namespace yrel::hardware
