/*
 * Turns a recording's object tree into plain structures and derives a display channel's optics
 * from them. ComputeChannelOptics fetches the recording and the colour table from the store,
 * OpticsRecordingOf walks the tracks, and TrackOf copies the channels, laser lines and splitters
 * of each. Since the description holds copies, the recording can be released before the optics are
 * computed.
 */
#include "dataserver/calc/RecordingOptics.h"

#include <cmath>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/parameters/OleBeamSplitter.h"
#include "dataserver/parameters/OleBeamSplitters.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleIlluminationChannel.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"

namespace {

// Copies the characters, so the description does not depend on the recording's strings.
std::string Text(const CSafeString& s) { return std::string(static_cast<const char*>(s)); }

// A missing list leaves its part of the track empty. Null items are skipped, so positions in the
// vectors can differ from those in the source list.
OpticsTrack TrackOf(COleTrack* track) {
  OpticsTrack out;
  COleDetectionChannels* detections = track->DetectionChannels();
  for (long i = 0; detections && i < detections->GetCount(); ++i)
    if (auto* c = static_cast<COleDetectionChannel*>(detections->GetItemAt(i)))
      out.detections.push_back({Text(c->GetName()), c->GetPinholeDiameter(), Text(c->GetIdPotentialFilter()),
                                Text(c->GetIdAvailablePinhole())});
  COleIlluminationChannels* lines = track->IlluminationChannels();
  // Wavelengths are rounded to whole nanometres: 632.8 becomes 633.
  for (long i = 0; lines && i < lines->GetCount(); ++i)
    if (auto* l = static_cast<COleIlluminationChannel*>(lines->GetItemAt(i)))
      out.lasers.push_back({static_cast<int>(std::lround(l->GetWavelength())), l->GetAcquire() != 0});
  COleBeamSplitters* splitters = track->BeamSplitters();
  for (long i = 0; splitters && i < splitters->GetCount(); ++i)
    if (auto* b = static_cast<COleBeamSplitter*>(splitters->GetItemAt(i)))
      out.beamSplitters.push_back({Text(b->GetName()), Text(b->GetIDPotentialFilter())});
  return out;
}

}  // namespace

OpticsRecording OpticsRecordingOf(COleRecording* recording) {
  OpticsRecording out;
  if (!recording) return out;
  out.objective = Text(recording->GetAvailableObjective());
  // Track n of the channel names ("T2") is the track of multiplex order n.
  for (long order = 1; recording->GetTrackList() && order <= recording->GetTrackList()->GetCount(); ++order) {
    // Orders count from 1, so track n lands in tracks[n - 1].
    COleTrack* track = recording->GetTrackByMultiplexOrder(order);
    // Stops at the first gap, because skipping it would shift the later tracks: of the orders 1, 2
    // and 4 only the first two are described.
    if (!track) break;
    out.tracks.push_back(TrackOf(track));
  }
  return out;
}

BOOL ComputeChannelOptics(CImageDataStore* store, int channel, CChannelOptics* optics) {
  if (!store || !optics) return FALSE;
  COleRecording* recording = nullptr;
  if (!store->GetRecording(&recording) || !recording) return FALSE;
  const OpticsRecording described = OpticsRecordingOf(recording);
  // The use obtained from GetRecording ends here, before the colour table is fetched, so the
  // failure return below has nothing to release.
  recording->Release();
  CChannelColorTable* colours = nullptr;
  if (!store->GetChannelColorTable(&colours) || !colours) return FALSE;
  const int computed = optics->Compute(channel, *colours, described);
  // The table's use is dropped only after Compute has read it.
  colours->DropUse();
  return computed != 0;
}
