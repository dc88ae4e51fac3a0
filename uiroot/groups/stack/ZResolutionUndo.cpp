/*
 * Reads, compares and writes back the part of a recording that an optimal command changes, so that
 * the command can be undone. Take fills a snapshot from the recording, and Restore writes it back
 * and empties it. StillEqual is called on the earlier snapshot with the later one as its argument,
 * and empties the earlier one as soon as the recording has moved on. Take and StillEqual share
 * ReadPinholes, so both visit the same channels in the same order.
 */
#include "uiroot/groups/stack/ZResolutionUndo.h"

#include <string>

#include "platform/com/Bstr.h"
#include "uiroot/groups/scan/TrackFacts.h"

namespace frontis {

bool CZResolutionSnapshot::ReadPinholes(std::vector<Pinhole>& pinholes) {
  pinholes.clear();
  if (!recording_) return false;
  LONG tracks = 0;
  if (FAILED(recording_->TrackCount(&tracks))) return false;
  for (LONG order = 0; order < tracks; ++order) {
    SHORT found = 0;
    CComPtr<IDarvoTrack> track;
    // A call that succeeds without finding the track counts as a failure too; a partial list would
    // make a later comparison or restore unreliable.
    if (FAILED(recording_->TrackObjectByMultiplexOrder(order, &found, &track)) || !found || !track) return false;
    VARIANT_BOOL bleach = VARIANT_FALSE, ratio = VARIANT_FALSE;
    if (FAILED(track->get_IsBleachTrack(&bleach)) || FAILED(track->get_IsRatioTrack(&ratio))) return false;
    if (!IsAcquired(track) || bleach || ratio) continue;
    LONG channels = 0;
    if (FAILED(track->DetectionChannelCount(&channels))) return false;
    for (LONG index = 0; index < channels; ++index) {
      CComPtr<IDarvoDetectionChannel> channel;
      CComBSTR pinhole;
      VARIANT_BOOL acquire = VARIANT_FALSE;
      if (FAILED(track->DetectionChannelObjectByIndex(index, &found, &channel)) || !found || !channel ||
          FAILED(channel->get_pinhole(&pinhole)) || FAILED(channel->get_Acquire(&acquire)))
        return false;
      const std::string name = yrel::com::BstrToUtf8(pinhole);
      // An empty name or a single space means the channel has no pinhole to record.
      if (name.empty() || name == " " || !acquire) continue;
      Pinhole entry{order, index, 0};
      if (FAILED(channel->get_PinholeDiameter(&entry.diameter))) return false;
      pinholes.push_back(entry);
    }
  }
  return true;
}

void CZResolutionSnapshot::Forget() {
  pinholes_.clear();
  valid_ = false;
  spacing_ = 0;
  sample0Z_ = 0;
  frames_ = 1;
}

bool CZResolutionSnapshot::Take() {
  // Cleared first, so a read that fails halfway leaves a snapshot that IsValid reports as
  // unusable.
  valid_ = false;
  if (!ReadPinholes(pinholes_)) return false;
  if (FAILED(recording_->get_FrameSpacing(&spacing_)) || FAILED(recording_->get_FramesPerStack(&frames_)) ||
      FAILED(recording_->get_Sample0Z(&sample0Z_)))
    return false;
  valid_ = true;
  return true;
}

// Expects a valid snapshot. If a write fails, the values are kept and not forgotten, although
// earlier writes have already reached the recording.
bool CZResolutionSnapshot::Restore() {
  if (!recording_) return false;
  for (const Pinhole& entry : pinholes_) {
    SHORT found = 0;
    CComPtr<IDarvoTrack> track;
    CComPtr<IDarvoDetectionChannel> channel;
    if (FAILED(recording_->TrackObjectByMultiplexOrder(entry.track, &found, &track)) || !found || !track ||
        FAILED(track->DetectionChannelObjectByIndex(entry.channel, &found, &channel)) || !found || !channel ||
        FAILED(channel->put_PinholeDiameter(entry.diameter)))
      return false;
  }
  if (FAILED(recording_->put_FrameSpacing(spacing_)) || FAILED(recording_->put_FramesPerStack(frames_)) ||
      FAILED(recording_->put_Sample0Z(sample0Z_)))
    return false;
  Forget();
  return true;
}

bool CZResolutionSnapshot::StillEqual(const CZResolutionSnapshot& after) {
  if (!valid_) return true;
  std::vector<Pinhole> now;
  double spacing = 0, z = 0;
  LONG frames = 0;
  // The size test comes first because the loop indexes both lists with the same counter.
  bool equal = ReadPinholes(now) && now.size() == after.pinholes_.size();
  for (size_t i = 0; equal && i < now.size(); ++i)
    equal = now[i].track == after.pinholes_[i].track && now[i].channel == after.pinholes_[i].channel &&
            now[i].diameter == after.pinholes_[i].diameter;
  equal = equal && SUCCEEDED(recording_->get_FrameSpacing(&spacing)) &&
          SUCCEEDED(recording_->get_FramesPerStack(&frames)) && SUCCEEDED(recording_->get_Sample0Z(&z)) &&
          spacing == after.spacing_ && frames == after.frames_ && z == after.sample0Z_;
  if (!equal) Forget();
  return equal;
}

}  // namespace frontis
