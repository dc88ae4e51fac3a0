// Reference spectra of a recording's linear-unmixing channels, sampled from
// the dye database at the spectral detector's channel wavelengths.
#include <algorithm>
#include <vector>

#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "interfaces/dataserver/IDyeDatabase.h"
#include "platform/com/Bstr.h"

namespace {

constexpr int kSpectrum = COleDataChannel::kSpectrumLength;

// Every track's and every detector's spectral settings count as sent.
void ClearSpectralChanges(COleRecording& recording) {
  COleTracks* tracks = recording.GetTrackList();
  for (long order = 1; order <= tracks->GetCount(); ++order) {
    COleTrack* track = recording.GetTrackByMultiplexOrder(order);
    if (track == nullptr) continue;
    COleDetectionChannels* detectors = track->DetectionChannels();
    for (long i = 0; i < detectors->GetCount(); ++i)
      if (auto* detector = static_cast<COleDetectionChannel*>(detectors->GetItemAt(i)))
        detector->ClearSpectralSettingsChanged();
    track->ClearSpectralSettingsChanged();
  }
}

}  // namespace

// Needs room for kSpectrum doubles in values. All are set to -1 first, so a wavelength the dye has
// no data for stays -1. An empty dye name counts as success with every entry -1; a missing
// database or a failed query gives FALSE.
BOOL COleRecording::SampleDyeEmission(double start, double step, double* values, IUnknown* database,
                                      const char* dyeName, const char* dyeFolder) {
  if (values == nullptr) return FALSE;
  std::fill(values, values + kSpectrum, -1.0);
  IDyeDatabase* dyes = nullptr;
  if (database == nullptr ||
      FAILED(database->QueryInterface(__uuidof(IDyeDatabase), reinterpret_cast<void**>(&dyes))) || dyes == nullptr)
    return FALSE;
  std::vector<double> points;  // wavelength, intensity pairs
  BOOL ok = TRUE;
  if (dyeName && *dyeName) {
    BSTR name = yrel::com::BstrFromUtf8(dyeName), folder = yrel::com::BstrFromUtf8(dyeFolder ? dyeFolder : "");
    LONG count = 0;
    // The count comes first because the buffer has to hold two doubles for each point. From here
    // to Release a failure is only noted in ok, so the strings and the interface are freed on
    // every path.
    ok = SUCCEEDED(dyes->GetEmissionCount(folder, name, &count)) && count >= 0;
    if (ok && count > 0) {
      points.assign(2 * static_cast<size_t>(count), 0.0);
      ok = SUCCEEDED(dyes->GetEmission(folder, name, points.data(), count));
    }
    SysFreeString(name);
    SysFreeString(folder);
  }
  dyes->Release();
  if (!ok) return FALSE;
  size_t n = points.size() / 2;
  double peak = 0.0;
  for (size_t j = 0; j < n; ++j) peak = std::max(peak, points[2 * j + 1]);
  // Scales the highest intensity to 1: 20 and 50 become 0.4 and 1. A peak of 0.001 or less is left
  // alone, which also avoids dividing by zero.
  if (peak > 0.001)
    for (size_t j = 0; j < n; ++j) points[2 * j + 1] /= peak;
  for (int i = 0; i < kSpectrum && n >= 2; ++i) {
    // Samples the middle of each band: start 400 and step 10 give 405 for the first.
    double w = start + (i + 0.5) * step;
    for (size_t j = 0; j + 1 < n; ++j) {
      double w0 = points[2 * j], w1 = points[2 * j + 2], v0 = points[2 * j + 1], v1 = points[2 * j + 3];
      // Each segment reaches 1 beyond both ends and the first that fits wins. Between (400, 0.2)
      // and (410, 0.6), 405 gives 0.4, and 410.5 is still taken from this segment, as 0.62.
      // Segments no wider than 1 give their left value, so equal wavelengths never divide by zero.
      if (!(w0 - 1 < w && w < w1 + 1)) continue;
      values[i] = w1 - w0 <= 1 ? v0 : v0 + (v1 - v0) * (w - w0) / (w1 - w0);
      break;
    }
  }
  return TRUE;
}

// Visits the data channels of ratio type eRatioUnmix in multiplex order and gives each the
// spectrum of its dye over the range of its source detector. FALSE comes only from a failed owner
// query; a channel without a source or without scan channels is passed over.
BOOL COleRecording::PrepareUnmixing() {
  COleTracks* tracks = GetTrackList();
  bool computed = false;
  BOOL result = TRUE;
  for (long order = 1; order <= tracks->GetCount() && result; ++order) {
    COleTrack* track = GetTrackByMultiplexOrder(order);
    if (track == nullptr) break;
    COleDataChannels* channels = track->DataChannels();
    for (long c = 0; c < channels->GetCount() && result; ++c) {
      auto* channel = static_cast<COleDataChannel*>(channels->GetItemAt(c));
      if (channel == nullptr || channel->GetRatioType() != eRatioUnmix) continue;
      // The ratio track number counts from zero, the multiplex order from one.
      COleTrack* sourceTrack = GetTrackByMultiplexOrder(channel->GetRatioTrack1() + 1);
      auto* source = sourceTrack ? static_cast<COleDetectionChannel*>(
                                       sourceTrack->DetectionChannels()->FindItemByName(channel->GetRatioChannel1()))
                                 : nullptr;
      if (source == nullptr) continue;
      // An existing spectrum is sent again unchanged unless the source detector, this track or the
      // channel's dye or unmixing settings have changed.
      if (channel->HasSpectrum() && !source->SpectralSettingsChanged() && !track->SpectralSettingsChanged() &&
          !channel->DyeOrUnmixingChanged()) {
        channels->SendToHardware();
        continue;
      }
      CSafeString dyeName = channel->GetDyeName(), dyeFolder = channel->GetDyeFolder();
      long n = source->GetZovSpectralScanChannels();
      if (n <= 0) continue;
      IUnknown* database = nullptr;
      if (!QueryOwnerInterface(IID_IUnknown, reinterpret_cast<void**>(&database))) {
        result = FALSE;
        break;
      }
      // The range is split into n equal bands: 500 to 660 with 8 channels gives a step of 20 and a
      // first sample at 510.
      double start = source->GetZovWavelengthStart1(), end = source->GetZovWavelengthEnd1();
      double values[kSpectrum];
      // A dye that cannot be sampled keeps the channel's spectrum as it was.
      if (SampleDyeEmission(start, (end - start) / n, values, database, dyeName, dyeFolder)) {
        channel->SetSpectrum(values, kSpectrum);
        channel->SendToHardware();
        // Cleared only after a successful sample, so a changed dye that could not be read is tried
        // again on the next call.
        channel->ClearDyeOrUnmixingChanged();
        computed = true;
      }
      database->Release();
    }
  }
  // Done after the whole walk because several channels can share one source detector; clearing its
  // flag after the first would make the others keep their old spectrum.
  if (computed) ClearSpectralChanges(*this);
  return result;
}
