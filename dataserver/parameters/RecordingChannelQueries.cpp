// What a recording's tracks make: its data channels and which of them a scan needs.
#include <algorithm>
#include <cstring>

#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"

// Counts the data channels a recording acquires and decides whether a switched-off channel is
// still needed because a calculated one reads it. The count gives 0 as soon as a multiplex order
// has no track, not the sum so far. The second question follows references from channel to
// channel, recursively and under a single lock.
long COleRecording::GetNumberOfChannels() {
  COleTracks* tracks = GetTrackList();
  long count = 0;
  for (long order = 1; order <= tracks->GetCount(); ++order) {
    COleTrack* track = GetTrackByMultiplexOrder(order);
    if (track == nullptr) return 0;
    if (!track->GetAcquire()) continue;
    COleDataChannels* channels = track->DataChannels();
    for (long i = 0; i < channels->GetCount(); ++i) {
      auto* channel = static_cast<COleDataChannel*>(channels->GetItemAt(i));
      if (channel && channel->GetAcquire()) ++count;
    }
  }
  return count;
}

// Holds the lock for the whole search; the overload with path does not lock and expects its caller
// to.
BOOL COleRecording::IsDataChannelNeeded(long trackIndex, long channelIndex) {
  std::vector<std::pair<long, long>> path;
  Lock();
  BOOL needed = IsDataChannelNeeded(trackIndex, channelIndex, path);
  Unlock();
  return needed;
}

BOOL COleRecording::IsDataChannelNeeded(long trackIndex, long channelIndex, std::vector<std::pair<long, long>>& path) {
  COleTracks* tracks = GetTrackList();
  auto* track = static_cast<COleTrack*>(tracks->GetItemAt(trackIndex));
  if (track == nullptr || !track->GetAcquire()) return FALSE;
  auto* channel = static_cast<COleDataChannel*>(track->DataChannels()->GetItemAt(channelIndex));
  if (channel == nullptr) return FALSE;
  if (channel->GetAcquire()) return TRUE;
  // A channel already on the way here closes a ring of references.
  std::pair<long, long> self(trackIndex, channelIndex);
  // If A reads B and B reads A, with both switched off, the search comes back to A and ends with
  // FALSE.
  if (std::find(path.begin(), path.end(), self) != path.end()) return FALSE;
  path.push_back(self);
  CSafeString name = channel->GetName();
  long order = track->GetMultiplexOrder();
  BOOL needed = FALSE;
  // The loops stop through needed instead of returning, so that pop_back below runs and path holds
  // just the current chain.
  for (long t = 0; t < tracks->GetCount() && !needed; ++t) {
    auto* user = static_cast<COleTrack*>(tracks->GetItemAt(t));
    if (user == nullptr || !user->GetAcquire()) continue;
    COleDataChannels* channels = user->DataChannels();
    for (long c = 0; c < channels->GetCount() && !needed; ++c) {
      auto* other = static_cast<COleDataChannel*>(channels->GetItemAt(c));
      // Only calculated channels refer to others. Their source tracks count from 0 and multiplex
      // orders from 1: source track 1 means the track with order 2.
      if (other == nullptr || other->GetRatioType() == eRatioInvalid) continue;
      bool uses = (std::strcmp(other->GetRatioChannel1(), name) == 0 && other->GetRatioTrack1() + 1 == order) ||
                  (std::strcmp(other->GetRatioChannel2(), name) == 0 && other->GetRatioTrack2() + 1 == order);
      // Being read is not enough: the reading channel must itself be acquired or needed.
      if (uses && IsDataChannelNeeded(t, c, path)) needed = TRUE;
    }
  }
  path.pop_back();
  return needed;
}
