/*
 * Keeps three words per track in vectors that grow on the first write and read as 0 past their
 * end. Channel and blanking changes edit the inside word and repeat the bit outside under
 * different conditions: the track's constant flag for a channel, polarity bit 30 for blanking.
 */
#include "hardware/link/AotfBitModel.h"

#include "hardware/link/DeviceSettings.h"

namespace yrel::hardware {

CAotfBitModel::CAotfBitModel()
    : polarity_(static_cast<uint32_t>(ReadSettingInt("YrelDsp", "AotfPolarityVector", 8319, 0, 0x7FFFFFFF))) {}

CAotfBitModel::CAotfBitModel(uint32_t polarity) : polarity_(polarity & 0x7FFFFFFF) {}

uint32_t CAotfBitModel::Get(const std::vector<uint32_t>& words, int track) {
  return track >= 0 && size_t(track) < words.size() ? words[size_t(track)] : 0;
}

// Needs a track of 0 or more, which callers check first. The reference holds only until the same
// vector grows.
uint32_t& CAotfBitModel::At(std::vector<uint32_t>& words, int track) {
  if (words.size() <= size_t(track)) words.resize(size_t(track) + 1, 0);
  return words[size_t(track)];
}

bool CAotfBitModel::SetChannel(int track, int channel, bool on) {
  if (track < 0) return false;
  const uint32_t mask = 1u << (uint32_t(channel) % 32);
  uint32_t& inside = At(inside_, track);
  inside = on ? inside | mask : inside & ~mask;
  if (Get(constant_, track)) {
    uint32_t& outside = At(outside_, track);
    outside = on ? outside | mask : outside & ~mask;
  }
  return true;
}

bool CAotfBitModel::SetTrackConstant(int track, bool on) {
  if (track < 0) return false;
  uint32_t& outside = At(outside_, track);
  // Switching off clears bits 0 to 6 and keeps the blanking bits: 0xC005 becomes 0xC000.
  outside = on ? Get(inside_, track) : outside & 0xFF80;
  At(constant_, track) = on ? 1 : 0;
  return true;
}

bool CAotfBitModel::SetConstant(bool on) {
  for (size_t t = 0; t < inside_.size(); ++t)
    if (!SetTrackConstant(int(t), on)) return false;
  return true;
}

bool CAotfBitModel::SetBlanking(int track, int index, bool blank) {
  if (index != 0 && index != 1) return true;
  if (track < 0) return false;
  const uint32_t bit = index == 0 ? 1u << 14 : 1u << 15;
  uint32_t& inside = At(inside_, track);
  inside = !blank ? inside | bit : inside & ~bit;
  if (!(polarity_ & (1u << 30))) {
    uint32_t& outside = At(outside_, track);
    outside = !blank ? outside | bit : outside & ~bit;
  }
  return true;
}

}  // namespace yrel::hardware
