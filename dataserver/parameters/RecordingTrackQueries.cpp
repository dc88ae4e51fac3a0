// Facts about a recording's tracks that the scan job asks for, tracks in collection order.
#include <strings.h>

#include <climits>

#include "dataserver/parameters/OleMarker.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"

// Walks all tracks without stopping at a match, so the last matching track decides; 1 is the
// answer when none matches. A method of 0 accepts any method. For matching tracks with the numbers
// 5 and then 0, the answer is belowOne, not 5.
long COleRecording::LastSamplingNumber(long mode, long method, bool methodEquals, long belowOne) {
  Lock();
  COleTracks* tracks = GetTrackList();
  long answer = 1;
  for (long i = 0; i < tracks->GetCount(); ++i) {
    auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i));
    if (track == nullptr || track->GetSamplingMode() != mode) continue;
    // With method 2 and methodEquals false, a method 2 track compares true, differs from false and
    // is skipped; the other methods pass.
    if (method != 0 && (track->GetSamplingMethod() == method) != methodEquals) continue;
    long number = track->GetSamplingNumber();
    answer = number < 1 ? belowOne : number;
  }
  Unlock();
  return answer;
}

// Takes the first track that is not null, unlike LastSamplingNumber, and leaves the loop with
// break so that Unlock still runs. Without tracks the answer is 0.0.
double COleRecording::GetTimeBetweenStacks() {
  Lock();
  COleTracks* tracks = GetTrackList();
  double answer = 0.0;
  for (long i = 0; i < tracks->GetCount(); ++i) {
    auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i));
    if (track == nullptr) continue;
    answer = track->GetTimeBetweenStacks();
    break;
  }
  Unlock();
  return answer;
}

long COleRecording::GetMode1SamplingNumber() { return LastSamplingNumber(1, 0, true, -1); }
long COleRecording::GetMode1Method2SamplingNumber() { return LastSamplingNumber(1, 2, true, -1); }
// Covers the mode 2 tracks that do not use method 2; the next getter covers those that do. For
// both, a number below one reads as the largest 32-bit long, while the mode 1 getters give -1.
long COleRecording::GetMode2SamplingNumber() { return LastSamplingNumber(2, 2, false, 2147483647L); }
long COleRecording::GetMode2Method2SamplingNumber() { return LastSamplingNumber(2, 2, true, 2147483647L); }

// Writes to every mode 2 track whatever its method, so it reaches the tracks of both mode 2
// getters. The number is passed on unchecked.
void COleRecording::SetMode2SamplingNumber(long n) {
  Lock();
  COleTracks* tracks = GetTrackList();
  for (long i = 0; i < tracks->GetCount(); ++i) {
    auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i));
    if (track && track->GetSamplingMode() == 2) track->SetSamplingNumber(n);
  }
  Unlock();
}

COleTrack* COleRecording::FirstBleachTrack() {
  COleTracks* tracks = GetTrackList();
  for (long i = 0; i < tracks->GetCount(); ++i) {
    auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i));
    if (track && track->GetIsBleachTrack()) return track;
  }
  return nullptr;
}

// Each output pointer may be null. Without a bleach track the given outputs are still written, as
// zeros, and the result is FALSE.
BOOL COleRecording::GetSpotBleachPosition(double* x, double* y, short* enabled) {
  COleTrack* track = FirstBleachTrack();
  if (x) *x = track ? track->GetSpotBleachPositionX() : 0.0;
  if (y) *y = track ? track->GetSpotBleachPositionY() : 0.0;
  if (enabled) *enabled = track ? track->GetEnableSpotBleachPosition() : 0;
  return track != nullptr;
}

BOOL COleRecording::SetSpotBleachPosition(double x, double y) {
  COleTrack* track = FirstBleachTrack();
  if (track == nullptr) return FALSE;
  track->SetSpotBleachPositionX(x);
  track->SetSpotBleachPositionY(y);
  return TRUE;
}

// Multiplex orders count from 1. The region count belongs to the recording and not to the track,
// so the first acquired bleach track that uses its parameters settles the answer.
BOOL COleRecording::HasBleachTrackWithRegions() {
  COleTracks* tracks = GetTrackList();
  for (long order = 1; order <= tracks->GetCount(); ++order) {
    COleTrack* track = GetTrackByMultiplexOrder(order);
    if (track && track->GetAcquire() && track->GetIsBleachTrack() && track->GetUseBleachParameters())
      return GetBleachRegionCount() != 0;
  }
  return FALSE;
}

BOOL COleRecording::GetTriggerMarkerText(long index, CSafeString& out, long pin) {
  CSafeString trigger;
  // pin counts from zero while the names count from one: pin 0 looks for "Trigger1".
  if (!trigger.Format("Trigger%0ld", pin + 1)) return FALSE;
  Lock();
  COleMarkers* markers = GetMarkerList();
  BOOL found = FALSE;
  for (long i = 0, n = 0; i < markers->GetCount() && !found; ++i) {
    auto* marker = static_cast<COleMarker*>(markers->GetItemAt(i));
    if (marker == nullptr || strcasecmp(marker->GetTriggerIn(), trigger) != 0) continue;
    // index counts only the markers of this trigger. With markers on Trigger2, Trigger1, Trigger2,
    // pin 1 and index 1 pick the third. If Assign fails there, n has already moved past index, so
    // no later marker is taken instead.
    if (n++ == index) found = out.Assign(marker->GetDescription());
  }
  Unlock();
  return found;
}

// Here index is the position in the whole marker list, not among the markers of one trigger as in
// GetTriggerMarkerText.
BOOL COleRecording::GetMarkerDescription(CSafeString& out, long index) {
  Lock();
  auto* marker = static_cast<COleMarker*>(GetMarkerList()->GetItemAt(index));
  BOOL found = marker != nullptr && out.Assign(marker->GetDescription());
  Unlock();
  return found;
}
