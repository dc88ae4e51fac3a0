// What a scan job leaves on the recording while it runs: the hold flags,
// the tracks' point positions, and the image counts stamped
// into a scanned window's recording.
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"

namespace {

COleTrack* FirstAcquiredTrack(COleRecording& recording) {
  COleTracks* tracks = recording.GetTrackList();
  const long count = tracks ? tracks->GetCount() : 0;
  for (long order = 1; order <= count; ++order)
    if (COleTrack* track = recording.GetTrackByMultiplexOrder(order); track && track->GetAcquire()) return track;
  return nullptr;
}

}  // namespace

void COleRecording::SetHoldFlags(long flags, BOOL on) {
  Lock();
  m_holdFlags = on ? (m_holdFlags | flags) : (m_holdFlags & ~flags);
  Unlock();
}

long COleRecording::GetPointPosition(double* x, double* y) {
  COleTrack* track = FirstAcquiredTrack(*this);
  return track ? track->GetPointPosition(x, y) : 0;
}

BOOL COleRecording::SetPointPosition(double x, double y) {
  COleTrack* track = FirstAcquiredTrack(*this);
  if (!track) return FALSE;
  track->SetPointPosition(x, y);
  return TRUE;
}

void COleRecording::SetImageCounts(long width, long height, long planes, long stacks, long channels) {
  const long counts[kImageCountKinds] = {width, height, planes, stacks, channels};
  for (int kind = 0; kind < kImageCountKinds; ++kind) SetImageCount(kind, counts[kind]);
}
