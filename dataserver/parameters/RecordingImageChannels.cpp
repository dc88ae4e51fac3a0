// The image channels a scan of a recording makes, in the order images are stored.
#include <strings.h>

#include <iterator>

#include "dataserver/parameters/ChannelNameLists.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"

// Order comes from the name lists, not from the collection: scanner names, then camera, then
// ratio, counting acquired channels only. With two acquired scanner channels, n = 2 gives the
// first acquired camera channel.
COleDataChannel* COleRecording::GetAcquiredDataChannel(COleDataChannels* channels, long n, BOOL scanner,
                                                       BOOL camera, BOOL ratio) {
  if (channels == nullptr || n < 0) return nullptr;
  long found = 0;
  // The lambda shares found by reference, so counting carries on from one list to the next.
  auto walk = [&](const char* const* names, size_t count) -> COleDataChannel* {
    for (size_t i = 0; i < count; ++i) {
      auto* channel = static_cast<COleDataChannel*>(channels->FindItemByName(names[i]));
      if (channel == nullptr || !channel->GetAcquire()) continue;
      if (found++ == n) return channel;
    }
    return nullptr;
  };
  COleDataChannel* channel = nullptr;
  if (scanner) channel = walk(kScannerChannelNames, std::size(kScannerChannelNames));
  if (channel == nullptr && camera) channel = walk(kCameraChannelNames, std::size(kCameraChannelNames));
  if (channel == nullptr && ratio) channel = walk(kRatioChannelNames, std::size(kRatioChannelNames));
  return channel;
}

// Here n counts across all acquired tracks in multiplex order. If the first track has two acquired
// channels and the second one, n = 2 is the second track's channel. A negative or too large n
// gives null and leaves owner unwritten. The flag complete turns FALSE when an order number met
// before the hit has no track.
COleDataChannel* COleRecording::FindImageChannel(long n, COleTrack** owner, BOOL* complete) {
  COleTracks* tracks = GetTrackList();
  long counter = 0;
  if (complete) *complete = TRUE;
  for (long order = 1; order <= tracks->GetCount(); ++order) {
    COleTrack* track = GetTrackByMultiplexOrder(order);
    if (track == nullptr) {
      if (complete) *complete = FALSE;
      continue;
    }
    if (!track->GetAcquire()) continue;
    COleDataChannels* channels = track->DataChannels();
    for (long i = 0; i < channels->GetCount(); ++i) {
      COleDataChannel* channel = GetAcquiredDataChannel(channels, i, TRUE, TRUE, TRUE);
      // The index i counts acquired channels, so the first null means this track has no more.
      if (channel == nullptr) break;
      if (counter++ == n) {
        if (owner) *owner = track;
        return channel;
      }
    }
  }
  return nullptr;
}

// Walks exactly as FindImageChannel does, so the stored index equals the n that finds the channel
// there. Both loops must change together. Channels that are not acquired keep their old index.
void COleRecording::NumberImageChannels() {
  COleTracks* tracks = GetTrackList();
  long counter = 0;
  for (long order = 1; order <= tracks->GetCount(); ++order) {
    COleTrack* track = GetTrackByMultiplexOrder(order);
    if (track == nullptr || !track->GetAcquire()) continue;
    COleDataChannels* channels = track->DataChannels();
    for (long i = 0; i < channels->GetCount(); ++i) {
      COleDataChannel* channel = GetAcquiredDataChannel(channels, i, TRUE, TRUE, TRUE);
      if (channel == nullptr) break;
      channel->SetMMFIndex(counter++);
    }
  }
}

// Tries n = 0, 1, 2 and so on until track order and name match, ignoring case; the null after the
// last channel ends the loop with -1.
long COleRecording::ImageChFromDetectionCh(long trackMultiplexOrder, const char* name) {
  if (name == nullptr) return -1;
  COleTrack* track = nullptr;
  for (long n = 0;; ++n) {
    COleDataChannel* channel = FindImageChannel(n, &track, nullptr);
    if (channel == nullptr) return -1;
    if (track->GetMultiplexOrder() == trackMultiplexOrder && strcasecmp(channel->GetName(), name) == 0) return n;
  }
}

// When it returns FALSE, out is untouched. A gap in the multiplex order before the channel also
// counts as failure.
BOOL COleRecording::GetImageChannelName(CSafeString& out, long n) {
  COleTrack* track = nullptr;
  BOOL complete = TRUE;
  COleDataChannel* channel = FindImageChannel(n, &track, &complete);
  if (channel == nullptr || !complete) return FALSE;
  COleTracks* tracks = GetTrackList();
  long imagingTracks = 0;
  for (long i = 0; i < tracks->GetCount(); ++i) {
    auto* t = static_cast<COleTrack*>(tracks->GetItemAt(i));
    // Tracks count here whether or not they are acquired.
    if (t && !t->GetIsBleachTrack() && !t->GetIsRatioTrack()) ++imagingTracks;
  }
  out = channel->GetName();
  // With two such tracks, a channel "A" on the track of order 2 becomes "A-T2"; with one track it
  // stays "A".
  if (imagingTracks >= 2 && !track->GetIsRatioTrack()) out.AppendFormat("-T%ld", track->GetMultiplexOrder());
  return TRUE;
}

// A missing channel gives 0, which a stored color of 0 gives too.
long COleRecording::GetImageChannelColor(long n) {
  COleDataChannel* channel = FindImageChannel(n, nullptr, nullptr);
  return channel ? channel->GetColorRef() : 0;
}

BOOL COleRecording::SetImageChannelColor(long n, long color) {
  COleDataChannel* channel = FindImageChannel(n, nullptr, nullptr);
  if (channel == nullptr) return FALSE;
  channel->SetColorRef(color);
  return TRUE;
}
