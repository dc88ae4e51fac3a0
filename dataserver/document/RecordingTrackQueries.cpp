// Facts about a recording's tracks that the scan job asks for, tracks in collection order.
#include <climits>

#include "dataserver/document/OleRecording.h"
#include "dataserver/document/OleTrack.h"
#include "dataserver/document/OleTracks.h"

// The loop runs on after a match, so the last matching track decides; without a match the answer
// stays 1. Method 0 switches the method filter off, and a number below 1 is answered as belowOne.
long COleRecording::LastSamplingNumber(long mode, long method, bool methodEquals, long belowOne) {
  Lock();
  COleTracks* tracks = GetTrackList();
  long answer = 1;
  for (long i = 0; i < tracks->GetCount(); ++i) {
    auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i));
    if (track == nullptr || track->GetSamplingMode() != mode) continue;
    // With method 2 and methodEquals false, a track of method 2 gives true != false and is
    // skipped, while one of method 1 passes.
    if (method != 0 && (track->GetSamplingMethod() == method) != methodEquals) continue;
    long number = track->GetSamplingNumber();
    answer = number < 1 ? belowOne : number;
  }
  Unlock();
  return answer;
}

double COleRecording::GetTimeBetweenStacks() {
  Lock();
  COleTracks* tracks = GetTrackList();
  double answer = 0.0;
  for (long i = 0; i < tracks->GetCount(); ++i) {
    auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i));
    if (track == nullptr) continue;
    // The first track that exists decides; break instead of return, so that Unlock still runs.
    answer = track->GetTimeBetweenStacks();
    break;
  }
  Unlock();
  return answer;
}

long COleRecording::GetMode1SamplingNumber() { return LastSamplingNumber(1, 0, true, -1); }
long COleRecording::GetMode1Method2SamplingNumber() { return LastSamplingNumber(1, 2, true, -1); }
long COleRecording::GetMode2SamplingNumber() { return LastSamplingNumber(2, 2, false, 2147483647L); }
long COleRecording::GetMode2Method2SamplingNumber() { return LastSamplingNumber(2, 2, true, 2147483647L); }

// Writes n as it is to the mode 2 tracks of every method; the mode 2 getters answer an n below 1
// as 2147483647.
void COleRecording::SetMode2SamplingNumber(long n) {
  Lock();
  COleTracks* tracks = GetTrackList();
  for (long i = 0; i < tracks->GetCount(); ++i) {
    auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i));
    if (track && track->GetSamplingMode() == 2) track->SetSamplingNumber(n);
  }
  Unlock();
}
