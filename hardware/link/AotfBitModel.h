#pragma once
// CAotfBitModel: the AOTF enable and blanking bit words per track that
// C_SET_AOTF_BITS carries (inside the lines, and outside them for constant
// illumination), so that changing one channel sends the complete words.
// Owned by the electronics unit object; the polarity vector is read from the
// settings once, at creation.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace yrel::hardware {

class CAotfBitModel {
 public:
  CAotfBitModel();
  explicit CAotfBitModel(uint32_t polarity);

  bool SetChannel(int track, int channel, bool on);
  bool SetTrackConstant(int track, bool on);
  bool SetConstant(bool on);
  bool SetBlanking(int track, int index, bool blank);
  uint32_t Inside(int track) const { return Get(inside_, track); }
  uint32_t Outside(int track) const { return Get(outside_, track); }
  uint32_t Polarity() const { return polarity_ & 0x3FFFFFFF; }

 private:
  static uint32_t Get(const std::vector<uint32_t>& words, int track);
  static uint32_t& At(std::vector<uint32_t>& words, int track);

  std::vector<uint32_t> inside_;
  std::vector<uint32_t> outside_;
  std::vector<uint32_t> constant_;
  uint32_t polarity_;
};

}  // namespace yrel::hardware
