// Spectral interface routing of CScanSetup: which detector signal goes to
// which output of the board's switch, the spectral blocks of a lambda
// acquisition, and sending both to the electronics unit.
#include <algorithm>
#include <cmath>

#include "interfaces/scan/ScanHardwareIdentifiers.h"
#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"

namespace q = yrel::scan::queries;

namespace {

// Works out how detector signals pass through the spectral interface board and sends that routing
// to the hardware. BuildSpectralVideoMap gives each used detector an output, and
// BuildSpectralInputMap adds which board input feeds which output, taking the channel layout from
// ComputeSpectralBlocks when a spectral detector is used. ApplySpectralMultiplexer moves the board
// from the running set to the edited one, while RouteSpectralBlock switches between the blocks of
// a lambda acquisition. Both send differences where they know the former state, so running_ and
// routedBlock_ have to match what the board was last told.
constexpr int kSpectralChannels = 32;
constexpr int kPassChannels = 8;

bool IsNonDescanned(int id) {
  return id == eDetectorNonDescannedTransmissionPmt1 || id == eDetectorNonDescannedTransmissionPmt2 ||
         id == eDetectorNonDescannedReflectionPmt1 || id == eDetectorNonDescannedReflectionPmt2;
}
bool IsSpectralImager(int id) { return id >= eDetectorSpectralImagerFirst && id <= eDetectorSpectralImagerLast; }
// Detectors that may take any free output, in contrast to the non-descanned ones, whose output
// follows from their video channel.
bool IsRoutable(int id) {
  return (id >= eDetectorDescannedPmt2 && id <= eDetectorDescannedPmt4) || IsSpectralImager(id) ||
         id == eDetectorMonitorDiode1;
}
// Limits loops to the tracks a map has room for; a set may have more.
int TracksOf(const CScanParameterSet& set) { return std::min(set.GetTrackCount(), CSpectralMaps::kTracks); }

int UsedDetectors(const CScanParameterSet& set, int t) {
  int used = 0;
  for (int d = 0; d < set.GetDetectorCount(t); ++d)
    if (set.IsDetectorUsed(t, d)) ++used;
  return used;
}

}  // namespace

int CScanSetup::HasSpectralInterface() const { return model_ && model_->IsZovInterfaceBoard() ? 1 : 0; }

// Multiplexing is needed with a spectral detector, or once a used track has more than four
// detectors: five switch it on, nine make the routing impossible. On a return of 0 the output is
// left alone.
int CScanSetup::NeedsSpectralMultiplexing(int* multiplexed, const CScanParameterSet* set) const {
  if (!Ready() || !multiplexed || !set || !HasSpectralInterface()) return 0;
  int mux = q::UsesSpectralDetector(set, model_) ? 1 : 0;
  for (int t = 0; t < set->GetTrackCount(); ++t) {
    if (!set->IsTrackUsed(t)) continue;
    const int used = UsedDetectors(*set, t);
    if (used > kPassChannels) return 0;
    if (used > 4) mux = 1;
  }
  *multiplexed = mux;
  return 1;
}

// Assigns outputs track by track. The map is built aside and copied at the end, so a failure
// leaves the caller's map as it was.
int CScanSetup::BuildSpectralVideoMap(CSpectralMaps* maps, const CScanParameterSet* set) const {
  if (!maps || !set) return 0;
  CSpectralMaps built;
  if (!NeedsSpectralMultiplexing(&built.multiplexed, set)) return 0;
  for (int t = 0; t < TracksOf(*set); ++t) {
    if (!set->IsTrackUsed(t)) continue;
    CSpectralTrackMap& map = built.tracks[size_t(t)];
    // The fixed detectors go first: video channel 1 takes output 2 and marks group 1. Were the
    // routable ones placed earlier, they could occupy an output that a fixed detector must have.
    for (int d = 0; d < set->GetDetectorCount(t); ++d) {
      if (!set->IsDetectorUsed(t, d) || !IsNonDescanned(model_->GetDetectorIdentifier(d))) continue;
      const int channel = model_->GetDetectorVideoChannel(d);
      if (channel < 0) continue;
      if (channel >= CSpectralTrackMap::kGroups) return 0;
      map.outputs[size_t(2 * channel)] = d;
      map.groups[size_t(channel)] = 1;
    }
    for (int d = 0; d < set->GetDetectorCount(t); ++d) {
      if (!set->IsDetectorUsed(t, d) || !IsRoutable(model_->GetDetectorIdentifier(d))) continue;
      int output = -1;
      // Multiplexed, the odd partner of an occupied even output is filled before a new pair is
      // opened. With a fixed detector on output 2, the next three routable ones get 3, 0 and 1.
      // Without multiplexing just even outputs are used.
      if (built.multiplexed)
        for (int o = 1; o < CSpectralTrackMap::kOutputs && output < 0; o += 2)
          if (map.outputs[size_t(o - 1)] >= 0 && map.outputs[size_t(o)] < 0) output = o;
      for (int o = 0; o < CSpectralTrackMap::kOutputs && output < 0; o += 2)
        if (map.outputs[size_t(o)] < 0) output = o;
      if (output < 0) return 0;
      map.outputs[size_t(output)] = d;
    }
  }
  *maps = built;
  return 1;
}

int CScanSetup::BuildSpectralInputMap(CSpectralMaps* maps, const CScanParameterSet* set) const {
  if (!Ready() || !maps || !set) return 0;
  CSpectralMaps built;
  // Without a spectral detector the video map is turned round: for each output that carries a
  // detector, the inputs of that detector are pointed at it.
  if (!q::UsesSpectralDetector(set, model_)) {
    if (!BuildSpectralVideoMap(&built, set)) return 0;
    for (int t = 0; t < TracksOf(*set); ++t) {
      CSpectralTrackMap& map = built.tracks[size_t(t)];
      for (int o = 0; o < CSpectralTrackMap::kOutputs; ++o) {
        const int d = map.outputs[size_t(o)];
        if (d < 0) continue;
        const int id = model_->GetDetectorIdentifier(d);
        // The inputs after the 32 spectral channels belong to these detectors:
        // eDetectorDescannedPmt2 has input 32, the next identifier 33. The monitor diode has the
        // last input.
        if (id >= eDetectorDescannedPmt2 && id <= eDetectorDescannedPmt4)
          map.inputs[size_t(kSpectralChannels + id - eDetectorDescannedPmt2)] = o;
        else if (id == eDetectorMonitorDiode1)
          map.inputs[CSpectralTrackMap::kInputs - 1] = o;
        else if (IsSpectralImager(id)) {
          const double centre = set->GetTrackZovCenterWavelength(t);
          const double width = model_->GetDetectorWavelengthBandWidth(d);
          // Also refuses a NaN width, and keeps the division below from running on a zero.
          if (!(width > 1e-10)) continue;
          for (int r = 0; r < set->GetZovWavelengthCount(t, d); ++r) {
            // The centre wavelength falls on channel 16. With a centre of 550 nm and 10 nm
            // channels, a range from 500 to 600 nm gives 11 and 21, so channels 11 to 20 are
            // routed. Parts outside the 32 channels are cut off.
            auto channel = [&](double metres) { return int(std::floor((metres - centre) / width + 16.5)); };
            const int first = std::max(0, channel(set->GetZovWavelengthStart(t, d, r)));
            const int end = std::min(kSpectralChannels, channel(set->GetZovWavelengthEnd(t, d, r)));
            for (int c = first; c < end; ++c) map.inputs[size_t(c)] = o;
          }
        }
      }
    }
    *maps = built;
    return 1;
  }
  if (!HasSpectralInterface()) return 0;
  CSpectralBlocks blocks;
  if (!ComputeSpectralBlocks(&blocks, set)) return 0;
  const int block = std::max(0, currentSpectralBlock_);
  // A block number past the end fails here, and so does an acquisition without channels, for which
  // ComputeSpectralBlocks succeeds but returns no blocks.
  if (block >= int(blocks.channels.size())) return 0;
  int remaining = blocks.channels[size_t(block)];
  const int binning = blocks.binning;
  // Eight channels are read per pass and each pass takes a track, so 20 channels need three
  // tracks, the last one carrying four channels.
  const int passes = (remaining + kPassChannels - 1) / kPassChannels;
  if (set->GetTrackCount() < passes || passes > CSpectralMaps::kTracks) return 0;
  for (int t = 0; t < passes; ++t, remaining -= kPassChannels) {
    CSpectralTrackMap& map = built.tracks[size_t(t)];
    for (int o = 0; o < std::min(remaining, kPassChannels); ++o) map.outputs[size_t(o)] = o;
    const int first = blocks.offsets[size_t(block)] + kPassChannels * binning * t;
    // With binning, neighbouring inputs share an output: at binning 2, inputs 0 and 1 of a pass go
    // to output 0, inputs 2 and 3 to output 1, and a full pass spans 16 inputs.
    for (int l = 0; l < std::min(kPassChannels * binning, binning * remaining); ++l)
      if (first + l < kSpectralChannels) map.inputs[size_t(first + l)] = l / binning;
  }
  built.multiplexed = 1;
  *maps = built;
  return 1;
}

// Splits the requested channels into blocks that the 32-channel detector can take at one grating
// position each, and gives each block a centre wavelength and a first channel. Positions out of
// the grating's reach make it fail, with the output untouched.
int CScanSetup::ComputeSpectralBlocks(CSpectralBlocks* out, const CScanParameterSet* set) const {
  if (!Ready() || !out || !set) return 0;
  int t = -1, d = -1;
  if (!q::FindSpectralDetector(set, model_, &t, &d)) return 0;
  CSpectralBlocks blocks;
  blocks.notAcquired = set->GetTrackAcquire(t) && set->GetDetectorAcquire(t, d) ? 0 : 1;
  const double low = model_->GetZovMinimumCenterWavelength(), high = model_->GetZovMaximumCenterWavelength();
  int count = 0;
  double start = (low + high) * 0.5, end = start;
  if (set->GetZovWavelengthCount(t, d) > 0) {
    count = set->GetDetectorZovSpectralScanChannels(t, d);
    start = set->GetZovWavelengthStart(t, d, 0);
    end = set->GetZovWavelengthEnd(t, d, 0);
  }
  // No channels requested is a success with no blocks; callers that need one must check for that.
  if (count < 1) {
    *out = blocks;
    return 1;
  }
  const double width = model_->GetDetectorWavelengthBandWidth(d);
  // Written as a negated test so that NaN is refused too. It also guards the division by width
  // below.
  for (double value : {start, end, width})
    if (!(value >= 1e-9 && value <= 1e-5)) return 0;
  // Detector channels per requested channel, rounded: 300 nm in 15 channels of a 10 nm detector
  // gives 2, and so 16 channels per block. Above 32 not one channel would fit, and perBlock
  // becomes 0.
  const int binning = std::max(1, int(std::floor((end - start) / count / width + 0.5)));
  const int perBlock = kSpectralChannels / binning;
  if (perBlock < 1) return 0;
  const int number = (count + perBlock - 1) / perBlock;
  // The longest wavelength that can be reached lies 16 channels above the highest centre. A range
  // that ends beyond it is moved down as a whole, keeping its width.
  const double excess = start + binning * count * width - (high + 16 * width);
  if (excess > 0) start -= excess;
  for (int i = 0; i < number; ++i) {
    blocks.offsets.push_back(0);
    // Every block but the last is full: 40 channels at binning 1 give 32 and 8.
    blocks.channels.push_back(i + 1 < number ? perBlock : count - (number - 1) * perBlock);
    blocks.centres.push_back(start + width * (binning * i * perBlock + 16));
  }
  // The last block may leave channels free, so it is moved up on the detector while the grating
  // moves down by the same width; each wavelength still meets its own channel. With 30 channels of
  // 10 nm from 400 nm, offset 0 and centre 560 nm become 2 and 540 nm, if the lowest centre allows
  // it.
  int& offset = blocks.offsets.back();
  double& centre = blocks.centres.back();
  // (the minimum compared with a margin for the rounding of repeated steps)
  while (offset + 1 + binning * blocks.channels.back() <= kSpectralChannels && centre - width >= low - 1e-15) {
    ++offset;
    centre -= width;
  }
  for (double c : blocks.centres)
    if (c < low - 1e-10 || c > high + 1e-10) return 0;
  blocks.binning = binning;
  *out = blocks;
  return 1;
}

int CScanSetup::CountSpectralImageChannels(int* count, const CScanParameterSet* set) const {
  if (!count || !set) return 0;
  CSpectralBlocks blocks;
  if (!ComputeSpectralBlocks(&blocks, set)) return 0;
  int total = 0;
  // If the spectral detector is not acquired itself, the images are those of the used unmixing
  // ratios.
  if (blocks.notAcquired) {
    for (int r = 0; r < set->GetRatioCount(); ++r)
      if (set->IsRatioUsed(r) && set->GetRatioType(r) == eRatioUnmix) ++total;
  } else {
    for (int c : blocks.channels) total += c;
  }
  *count = total;
  return 1;
}

int CScanSetup::ApplySpectralMultiplexer() {
  if (!Ready() || !HasSpectralInterface()) return 0;
  const bool fixed = locks_.IsScanSizeFixed();
  // With the scan size fixed, the routing of a spectral detector is left alone and this counts as
  // success.
  if (fixed && q::UsesSpectralDetector(&edit_, model_)) return 1;
  routedBlock_.reset();  // the board follows the running set now
  CSpectralMaps wanted, current;
  if (!BuildSpectralInputMap(&wanted, &edit_)) return 0;
  // If the running set gives no map, the board's state is unknown and everything is sent.
  const bool known = running_.GetTrackCount() > 0 && BuildSpectralInputMap(&current, &running_);
  try {
    // The data type is set before the tracks' routing, and just if multiplexing changes. The
    // running set's 12-bit samples are sent as 16; depths other than 8 and 12 are refused.
    if (!fixed && (!known || wanted.multiplexed != current.multiplexed)) {
      const int bits = q::GetEffectiveBitsPerSample(&running_);
      if (bits != 8 && bits != 12) return 0;
      if (!access_->DspSetZovInputDataType(bits == 12 ? 16 : 8, wanted.multiplexed)) return 0;
    }
    bool switched = false;
    for (int t = 0; t < TracksOf(edit_); ++t) {
      const CSpectralTrackMap& map = wanted.tracks[size_t(t)];
      const CSpectralTrackMap* before = known ? &current.tracks[size_t(t)] : nullptr;
      if (!fixed) {
        if ((!before || !(map == *before) || wanted.multiplexed != current.multiplexed) &&
            !SendSpectralMultiplexer(t, map, wanted.multiplexed))
          return 0;
        for (int d = 0; d < edit_.GetDetectorCount(t); ++d)
          running_.SetDetectorAcquire(t, d, edit_.GetDetectorAcquire(t, d));
      }
      if (!SendSpectralInputs(t, map, before, &switched)) return 0;
    }
    // The running set takes over the ranges just routed, because the next call derives the board's
    // present state from it.
    for (int t = 0; t < std::min(edit_.GetTrackCount(), running_.GetTrackCount()); ++t)
      for (int d = 0; d < std::min(edit_.GetDetectorCount(t), running_.GetDetectorCount(t)); ++d) {
        running_.SetDetectorZovSpectralScanChannels(t, d, edit_.GetDetectorZovSpectralScanChannels(t, d));
        const int ranges = edit_.GetZovWavelengthCount(t, d);
        if (!running_.SetZovWavelengthCount(t, d, ranges, false)) return 0;
        for (int r = 0; r < ranges; ++r) {
          running_.SetZovWavelengthStart(t, d, r, edit_.GetZovWavelengthStart(t, d, r));
          running_.SetZovWavelengthEnd(t, d, r, edit_.GetZovWavelengthEnd(t, d, r));
        }
      }
    // One flush serves all tracks, and none is sent if no input differed.
    if (switched && !access_->ZovVideoSwitchFlush()) return 0;
  } catch (const CHardwareComError&) {
    return 0;
  }
  return 1;
}

int CScanSetup::SendSpectralMultiplexer(int track, const CSpectralTrackMap& map, int multiplexed) {
  BOOL lowHigh[8] = {}, groups[4] = {};
  for (int o = 0; o < CSpectralTrackMap::kOutputs; ++o) lowHigh[o] = map.Carries(o, multiplexed);
  for (int p = 0; p < CSpectralTrackMap::kGroups; ++p) groups[p] = map.groups[size_t(p)] != 0;
  return access_->DspSetZovMultiplexer(track, lowHigh, groups) ? 1 : 0;
}

int CScanSetup::SendSpectralInputs(int track, const CSpectralTrackMap& map, const CSpectralTrackMap* before,
                                   bool* switched) {
  // An input without an output is sent as output 0 with the last argument false. The switched flag
  // is set but not cleared here, so it adds up over the caller's tracks.
  for (int i = 0; i < CSpectralTrackMap::kInputs; ++i) {
    const int output = map.inputs[size_t(i)];
    if (before && before->inputs[size_t(i)] == output) continue;
    if (!access_->ZovVideoSwitchSetVideoChannel(track, i, output >= 0 ? output : 0, output >= 0)) return 0;
    *switched = true;
  }
  return 1;
}

int CScanSetup::RouteSpectralBlock(int block) {
  CSpectralMaps wanted;
  // BuildSpectralInputMap reads the block from the member, so it is exchanged for the call and put
  // back before the result is tested; a failed build leaves it unchanged.
  const int present = currentSpectralBlock_;
  currentSpectralBlock_ = block;
  const int built = BuildSpectralInputMap(&wanted, &running_);
  currentSpectralBlock_ = present;
  if (!built) return 0;
  // Only what differs from the block routed last; everything the first time.
  const CSpectralMaps* before = routedBlock_ ? &*routedBlock_ : nullptr;
  bool switched = false;
  try {
    for (int t = 0; t < TracksOf(running_); ++t) {
      const CSpectralTrackMap& map = wanted.tracks[size_t(t)];
      const CSpectralTrackMap* was = before ? &before->tracks[size_t(t)] : nullptr;
      if ((!was || map.outputs != was->outputs || map.groups != was->groups) &&
          !SendSpectralMultiplexer(t, map, wanted.multiplexed))
        return 0;
      if (!SendSpectralInputs(t, map, was, &switched)) return 0;
    }
    // Forgotten before the flush and stored again after it, so a failed flush makes the next call
    // send everything. It must not move up into the loop, since before points into it.
    routedBlock_.reset();
    if (switched && !access_->ZovVideoSwitchFlush()) return 0;
  } catch (const CHardwareComError&) {
    return 0;
  }
  routedBlock_ = wanted;
  return 1;
}
