#pragma once
// The routing of a spectral interface board: per track the input map
// (input 0-35 to output 0-7 or -1; inputs 0-31 the spectral detector's
// channels, 32-34 descanned photomultipliers 2-4, 35 the monitor diode), the
// output map (output to detector index, or in a spectral pass to the pass's
// image channel, or -1) and the video channels non-descanned detectors
// occupy; and the spectral blocks of a lambda acquisition.
#include <array>
#include <vector>

struct CSpectralTrackMap {
  static constexpr int kInputs = 36;
  static constexpr int kOutputs = 8;
  static constexpr int kGroups = 4;
  std::array<int, kInputs> inputs;
  std::array<int, kOutputs> outputs;
  std::array<int, kGroups> groups;
  CSpectralTrackMap() { Clear(); }
  void Clear() {
    inputs.fill(-1);
    outputs.fill(-1);
    groups.fill(0);
  }
  // Whether the track's lines carry an output's samples, as the board's
  // data sources are enabled: the even output of a pair when it has a
  // source; the odd one when it has one, or while multiplexed when its even
  // partner has one.
  bool Carries(int output, int multiplexed) const {
    if (output < 0 || output >= kOutputs) return false;
    const bool even = outputs[size_t(output & ~1)] >= 0;
    return output % 2 == 0 ? even : outputs[size_t(output)] >= 0 || (even && multiplexed);
  }
  bool operator==(const CSpectralTrackMap&) const = default;
};

struct CSpectralMaps {
  static constexpr int kTracks = 4;
  int multiplexed = 0;
  std::array<CSpectralTrackMap, kTracks> tracks;
};

struct CSpectralBlocks {
  std::vector<int> offsets;   // first physical channel of each block
  std::vector<int> channels;  // image channels of each block
  std::vector<double> centres;  // grating centre wavelength, metres
  int binning = 1;            // physical channels summed into one image channel
  int notAcquired = 0;
};
