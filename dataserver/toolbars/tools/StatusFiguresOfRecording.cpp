/*
 * Copies what the status window shows out of a recording into a StatusFigures. The scan time comes
 * first, from the scan controller; the rest is read between Lock and Unlock, so the figures belong
 * together. The lists are emptied before they are filled, so the same StatusFigures can be passed
 * in repeatedly.
 */
#include "dataserver/toolbars/tools/StatusFiguresOfRecording.h"

#include <strings.h>

#include "dataserver/parameters/OleIlluminationChannel.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/OleLaser.h"
#include "dataserver/parameters/OleLasers.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "interfaces/scan/OldRastrion.h"

void GatherStatusFigures(COleRecording& recording, StatusFigures& f) {
  // Asked before the lock is taken, so this function does not hold it during the call. The
  // reference obtained here is released below.
  if (IOldRastrion* rastrion = recording.Rastrion()) {
    double time = 0;
    if (SUCCEEDED(rastrion->TotalTimePerFrame(&time))) {
      f.scanTime = time;
      f.scanTimeKnown = true;
    }
    rastrion->Release();
  }
  // An early return added between here and Unlock would leave the recording locked, as no guard
  // object releases it.
  recording.Lock();
  f.objective = static_cast<const char*>(recording.GetAvailableObjective());
  const CSafeString mode = recording.GetScanMode();
  // These three modes count as 8 bits whatever the channels hold. Otherwise channel 0 decides: 2
  // bytes per sample give 12, 1 byte gives 8, and a recording without image channels gives 8 too.
  const bool eightBitMode = mode.CompareNoCase("MeanOfRoi") == 0 || mode.CompareNoCase("StackMeanOfRoi") == 0 ||
                            mode.CompareNoCase("ReadBack") == 0;
  f.pixelDepth = !eightBitMode && recording.GetNumberOfImageChannels() > 0 && recording.GetChannelBytesPerSample(0) > 1
                     ? 12
                     : 8;
  f.samplesPerLine = recording.GetSamplesPerLine();
  f.linesPerPlane = recording.GetLinesPerPlane();
  f.planes = recording.GetPlanesPerVolume();
  // The recording keeps its spacings in micrometres.
  f.sampleSpacing = recording.GetSampleSpacing();
  f.lineSpacing = recording.GetLineSpacing();
  f.planeSpacing = recording.GetPlaneSpacing();
  f.lasers.clear();
  if (COleLasers* lasers = recording.GetLaserList()) {
    for (long i = 0; i < lasers->GetCount(); ++i) {
      auto* laser = dynamic_cast<COleLaser*>(lasers->GetItemAt(i));
      if (!laser) break;
      f.lasers.push_back({static_cast<const char*>(laser->GetIdAvailableLaser()), laser->GetPower(),
                          laser->GetAcquire() != 0});
    }
  }
  f.illumination.clear();
  COleTrack* first = recording.GetTrackByMultiplexOrder(1);
  // Tells a recording without a first track from one whose first track has no illumination
  // channels; the list is empty in both cases.
  f.hasWavelengthTrack = first != nullptr;
  if (first) {
    if (COleIlluminationChannels* channels = first->IlluminationChannels()) {
      for (long i = 0; i < channels->GetCount(); ++i) {
        auto* channel = dynamic_cast<COleIlluminationChannel*>(channels->GetItemAt(i));
        if (!channel) continue;
        f.illumination.push_back({static_cast<const char*>(channel->GetName()), channel->GetWavelength(),
                                  channel->GetPower(), channel->GetAcquire() != 0});
      }
    }
  }
  f.sampling.clear();
  if (COleTracks* tracks = recording.GetTrackList()) {
    for (long i = 0; i < tracks->GetCount(); ++i)
      if (auto* track = dynamic_cast<COleTrack*>(tracks->GetItemAt(i)))
        f.sampling.push_back({track->GetSamplingMode(), track->GetSamplingMethod(), track->GetSamplingNumber()});
  }
  f.scanMode = static_cast<const char*>(mode);
  long bytes = 0;
  // Sample sizes above one byte count as 2, so channels of 1, 2 and 2 bytes add up to 5 per pixel.
  for (long n = 0; n < recording.GetNumberOfImageChannels(); ++n) bytes += recording.GetChannelBytesPerSample(n) > 1 ? 2 : 1;
  f.imageBytesPerPixel = bytes;
  f.frameWidth = recording.GetRoiFrameWidth();
  f.frameHeight = recording.GetRoiFrameHeight();
  f.storedPlanes = recording.GetPlanesPerVolume();
  f.stacks = recording.GetStacksPerRecord();
  recording.Unlock();
}
