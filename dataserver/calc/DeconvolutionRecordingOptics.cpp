/*
 * Finds the acquired data channel that produced an image channel and copies its name, excitation
 * and emission into the parameter set. The search walks tracks and their data channels in order,
 * counting the acquired ones, and stops at the match. A fallback name is written beforehand, so a
 * search without a match still leaves the record named.
 */
#include "dataserver/calc/DeconvolutionRecordingOptics.h"

#include <string>

#include "dataserver/calc/DeconvolutionParameters.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleIlluminationChannel.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"

namespace {

// The cast is unchecked: the caller must name the item type the collection really holds. A null
// collection gives null.
template <class Item, class Collection>
Item* At(Collection* collection, long index) {
  return collection ? static_cast<Item*>(collection->GetItemAt(index)) : nullptr;
}

// The excitation of the track's first acquired laser line in metres; 0.
double Excitation(COleTrack* track) {
  COleIlluminationChannels* lines = track->IlluminationChannels();
  for (long i = 0; lines && i < lines->GetCount(); ++i)
    if (auto* line = At<COleIlluminationChannel>(lines, i); line && line->GetAcquire() && line->GetWavelength() > 0)
      return line->GetWavelength();
  // The caller takes 0 as unknown and leaves the record's excitation alone.
  return 0;
}

}  // namespace

void FillDeconvolutionChannelFromRecording(CDeconvolutionParameters& set, COleRecording* recording, int channel) {
  if (channel < 0) return;
  if (set.channels.size() <= static_cast<size_t>(channel)) set.channels.resize(static_cast<size_t>(channel) + 1);
  DeconvolutionChannelOptics& record = set.channels[static_cast<size_t>(channel)];
  record.name = "Ch" + std::to_string(channel + 1);
  COleTracks* tracks = recording ? recording->GetTrackList() : nullptr;
  int seen = 0;
  for (long t = 0; tracks && t < tracks->GetCount(); ++t) {
    auto* track = At<COleTrack>(tracks, t);
    if (!track || !track->GetAcquire()) continue;
    COleDataChannels* data = track->DataChannels();
    for (long d = 0; data && d < data->GetCount(); ++d) {
      auto* item = At<COleDataChannel>(data, d);
      if (!item || !item->GetAcquire()) continue;
      // The count runs on across tracks: with two acquired channels in the first track and three
      // in the second, channel 3 is the second acquired one of the second track.
      if (seen++ != channel) continue;
      const CSafeString name = item->GetName();
      if (!name.IsEmpty()) record.name = static_cast<const char*>(name);
      if (const double excitation = Excitation(track); excitation > 0) record.excitation = excitation;
      // Uses the position d in the full list, skipped channels included, not the running count.
      if (auto* detector = At<COleDetectionChannel>(track->DetectionChannels(), d)) {
        const double start = detector->GetZovWavelengthStart1(), end = detector->GetZovWavelengthEnd1();
        // The range is in nanometres and the record in metres: 500 to 550 gives 525e-9.
        if (start > 0 && end >= start) record.emission = (start + end) / 2 * 1e-9;
      }
      return;
    }
  }
}
