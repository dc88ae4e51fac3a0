#pragma once
// The track registers of a video switch: 8 tracks of 9 words of 16 bits.
// Video channel c (from 1) is the 4-bit field (c - 1) mod 4 of word
// (c - 1) div 4; it holds the summing channel - 1 (0-7), or 8 when off. A
// cleared word is 0x8888.
#include <array>
#include <cstdint>

namespace yrel::hardware {

struct VideoSwitchImage {
  static constexpr int kTracks = 8;
  static constexpr int kWords = 9;
  static constexpr uint16_t kCleared = 0x8888;
  static constexpr int kOff = 8;

  std::array<std::array<uint16_t, kWords>, kTracks> words;

  VideoSwitchImage() { Clear(); }
  void Clear() {
    for (auto& track : words) track.fill(kCleared);
  }
  void ClearTrack(int track) { words[size_t(track)].fill(kCleared); }
  // A word no routing produces: every word differs from any request.
  static constexpr uint16_t kUnknown = 0xFFFF;
  void Invalidate() {
    for (auto& track : words) track.fill(kUnknown);
  }
  bool TrackCleared(int track) const {
    for (uint16_t word : words[size_t(track)])
      if (word != kCleared) return false;
    return true;
  }
  // The channel's field; false when it does not exist.
  bool SetField(int track, int channel, int value) {
    if (track < 0 || track >= kTracks || channel < 1 || channel > 4 * kWords) return false;
    const int word = (channel - 1) / 4, shift = 4 * ((channel - 1) % 4);
    uint16_t& target = words[size_t(track)][size_t(word)];
    target = uint16_t((target & ~(0xF << shift)) | ((value & 0xF) << shift));
    return true;
  }
  bool operator==(const VideoSwitchImage& other) const { return words == other.words; }
};

}  // namespace yrel::hardware
