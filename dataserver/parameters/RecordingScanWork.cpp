// What a scan job leaves on the recording while it runs: the work flags,
// the tracks' run marks and point positions, and the image counts stamped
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

void COleRecording::SetWorkFlags(long flags, BOOL on) {
  Lock();
  m_workFlags = on ? (m_workFlags | flags) : (m_workFlags & ~flags);
  Unlock();
}

void COleRecording::SetTrackRunMarks(long marks, BOOL on) {
  COleTracks* tracks = GetTrackList();
  const long count = tracks ? tracks->GetCount() : 0;
  for (long i = 0; i < count; ++i)
    if (auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i))) track->SetRunMarks(marks, on);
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
