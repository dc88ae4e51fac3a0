// What kind of scan a recording's tracks make: scanner or camera, spectral
// series, sample types and calculated (ratio) channels.
#include <strings.h>

#include <iterator>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/parameters/ChannelNameLists.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"

namespace {

// Walks a recording's tracks, detectors and data channels to tell what kind of scan they make, and
// reads or sets the sample type of single image channels. Most questions go through the tracks by
// multiplex order, which starts at 1 and may have gaps; image channel numbers start at 0 and
// follow the order of the track collection instead. A spectral series is a special case: its
// detector supplies the channel count, and its first channel answers for the sample size of the
// others.
bool NameIn(const char* name, const char* const* names, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (strcasecmp(name, names[i]) == 0) return true;
  return false;
}

COleDetectionChannel* AcquiredSpectralDetector(COleTrack* track) {
  auto* detector = static_cast<COleDetectionChannel*>(track->DetectionChannels()->FindItemByName(kSpectralChannelName));
  return detector && detector->GetAcquire() ? detector : nullptr;
}

}  // namespace

// Both the track and the detector must be set to acquire; names are compared without regard to
// case, and count must be the length of names.
BOOL COleRecording::HasAcquiredDetectionChannel(const char* const* names, size_t count) {
  COleTracks* tracks = GetTrackList();
  for (long order = 1; order <= tracks->GetCount(); ++order) {
    COleTrack* track = GetTrackByMultiplexOrder(order);
    if (track == nullptr || !track->GetAcquire()) continue;
    COleDetectionChannels* detectors = track->DetectionChannels();
    for (long i = 0; i < detectors->GetCount(); ++i) {
      auto* detector = static_cast<COleDetectionChannel*>(detectors->GetItemAt(i));
      if (detector && detector->GetAcquire() && NameIn(detector->GetName(), names, count)) return TRUE;
    }
  }
  return FALSE;
}

// Not the opposite of IsCameraRecording: tracks that acquire detectors of both kinds make both
// return TRUE, and tracks without either make both FALSE.
BOOL COleRecording::IsScannerRecording() {
  return HasAcquiredDetectionChannel(kScannerChannelNames, std::size(kScannerChannelNames));
}
BOOL COleRecording::IsCameraRecording() {
  return HasAcquiredDetectionChannel(kCameraChannelNames, std::size(kCameraChannelNames));
}
BOOL COleRecording::IsMonochromeCamera() {
  return HasAcquiredDetectionChannel(kMonochromeCameraChannelNames, std::size(kMonochromeCameraChannelNames));
}

// The first track in multiplex order that qualifies supplies all the values. Each pointer may be
// null, so a call with three nulls is a plain test for a spectral series; on FALSE the outputs
// stay as they were.
BOOL COleRecording::GetSpectralScanInfo(long* channels, double* start, double* end) {
  COleTracks* tracks = GetTrackList();
  for (long order = 1; order <= tracks->GetCount(); ++order) {
    COleTrack* track = GetTrackByMultiplexOrder(order);
    if (track == nullptr || !track->GetAcquire()) continue;
    COleDetectionChannel* detector = AcquiredSpectralDetector(track);
    auto* data = static_cast<COleDataChannel*>(track->DataChannels()->FindItemByName(kSpectralChannelName));
    if (detector == nullptr || data == nullptr || !data->GetAcquire()) continue;
    if (channels) *channels = detector->GetZovSpectralScanChannels();
    if (start) *start = detector->GetZovWavelengthStart1();
    if (end) *end = detector->GetZovWavelengthEnd1();
    return TRUE;
  }
  return FALSE;
}

BOOL COleRecording::GetUnstoredSpectralRange(double* start, double* end) {
  COleTracks* tracks = GetTrackList();
  for (long order = 1; order <= tracks->GetCount(); ++order) {
    COleTrack* track = GetTrackByMultiplexOrder(order);
    if (track == nullptr || !track->GetAcquire()) continue;
    COleDetectionChannel* detector = AcquiredSpectralDetector(track);
    auto* data = static_cast<COleDataChannel*>(track->DataChannels()->FindItemByName(kSpectralChannelName));
    // The reverse of the test in GetSpectralScanInfo: the detector acquires, but its data channel
    // exists and is switched off. A track without that data channel does not count here either.
    if (detector == nullptr || data == nullptr || data->GetAcquire()) continue;
    if (start) *start = detector->GetZovWavelengthStart1();
    if (end) *end = detector->GetZovWavelengthEnd1();
    return TRUE;
  }
  return FALSE;
}

// For a spectral series the detector's channel count replaces the number of data channels: one
// spectral data channel with 32 detector channels gives 32, not 1.
long COleRecording::GetNumberOfImageChannels() {
  long spectral = 0;
  return GetSpectralScanInfo(&spectral, nullptr, nullptr) ? spectral : GetNumberOfChannels();
}

COleDataChannel* COleRecording::ChannelOfCollectionWalk(long n) {
  COleTracks* tracks = GetTrackList();
  long counter = 0;
  for (long t = 0; t < tracks->GetCount(); ++t) {
    auto* track = static_cast<COleTrack*>(tracks->GetItemAt(t));
    if (track == nullptr) continue;
    COleDataChannels* channels = track->DataChannels();
    for (long i = 0; i < channels->GetCount(); ++i) {
      COleDataChannel* channel = GetAcquiredDataChannel(channels, i, TRUE, TRUE, TRUE);
      // Null is taken as the end of this track's acquired channels, so the walk goes on with the
      // next track.
      if (channel == nullptr) break;
      // The counter runs on across tracks. If the first track yields two channels and the second
      // three, n = 3 is the second channel of the second track; a negative n or one past the end
      // finds nothing.
      if (counter++ == n) return channel;
    }
  }
  return nullptr;
}

long COleRecording::GetChannelBytesPerSample(long n) {
  // A spectral series stores every channel as its first.
  if (n > 0 && GetSpectralScanInfo(nullptr, nullptr, nullptr)) n = 0;
  COleDataChannel* channel = ChannelOfCollectionWalk(n);
  // Samples of 9 bits or more need a second byte: 8 bits give 1, 12 bits give 2. A channel that is
  // not found also gives 1.
  return channel && channel->GetBitsPerSample() >= 9 ? 2 : 1;
}

long COleRecording::GetImageChannelDataType(long n) {
  Lock();
  bool floats = ModeIs("MeanOfRoi") || ModeIs("StackMeanOfRoi") || ModeIs("ReadBack");
  Unlock();
  // These three modes have a type of their own, whatever the channel's bits say; in other modes
  // the type equals the bytes per sample, 1 or 2.
  if (floats) return 5;
  return GetChannelBytesPerSample(GetSpectralScanInfo(nullptr, nullptr, nullptr) ? 0 : n);
}

BOOL COleRecording::SetImageChannelDataType(long n, long type) {
  COleDataChannel* channel = ChannelOfCollectionWalk(n);
  if (channel == nullptr) return FALSE;
  // The bit depth is set along with the type because GetChannelBytesPerSample goes by the bits:
  // type 2 stores 12 bits, which read back as 2 bytes, and type 1 stores 8, which read back as 1.
  channel->SetBitsPerSample(type == 2 ? 12 : 8);
  channel->SetSampleType(type);
  return TRUE;
}

long COleRecording::CountRatioChannels() {
  COleTracks* tracks = GetTrackList();
  long count = 0;
  for (long order = 1; order <= tracks->GetCount(); ++order) {
    COleTrack* track = GetTrackByMultiplexOrder(order);
    if (track == nullptr || !track->GetAcquire() || track->GetIsBleachTrack()) continue;
    COleDataChannels* channels = track->DataChannels();
    for (long i = 0; i < channels->GetCount(); ++i) {
      COleDataChannel* channel = GetAcquiredDataChannel(channels, i, TRUE, TRUE, TRUE);
      if (channel == nullptr) break;
      if (channel->GetRatioType() != eRatioInvalid) ++count;
    }
  }
  return count;
}

BOOL COleRecording::IsTrackChannelAcquired(COleTrack* track, BOOL withCamera) {
  if (track == nullptr) return FALSE;
  // An acquired spectral detector is enough by itself, even when its data channel is switched off.
  if (track->GetAcquire() && AcquiredSpectralDetector(track)) return TRUE;
  return GetAcquiredDataChannel(track->DataChannels(), 0, TRUE, withCamera, FALSE) != nullptr;
}

BOOL COleRecording::HasSeveralImagingTracks() {
  COleTracks* tracks = GetTrackList();
  long imaging = 0;
  for (long order = 1; order <= tracks->GetCount(); ++order) {
    COleTrack* track = GetTrackByMultiplexOrder(order);
    // A gap in the multiplex orders ends the search: with imaging tracks at orders 1 and 3, order
    // 2 finds no track and the answer is FALSE.
    if (track == nullptr) return FALSE;
    if (IsTrackChannelAcquired(track, TRUE) && ++imaging > 1) return TRUE;
  }
  return FALSE;
}

BOOL COleRecording::HasTrackOne() {
  Lock();
  bool camera = ModeIs("TV");
  Unlock();
  return !camera && GetTrackByMultiplexOrder(1) != nullptr;
}

BOOL COleRecording::AddTrackWithDataChannel(const char* trackName, const char* channelName) {
  auto* track = static_cast<COleTrack*>(GetTrackList()->AppendItem());
  COleDataChannel* channel = nullptr;
  if (track) {
    track->SetName(trackName);
    track->SetSampleObservationTime(0.0);
    channel = static_cast<COleDataChannel*>(track->DataChannels()->AppendItem());
  }
  // Catches both failures, since channel also stays null when no track could be appended.
  if (channel == nullptr) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  channel->SetName(channelName);
  channel->SetColorRef(0x00FFFFFF);
  return TRUE;
}
