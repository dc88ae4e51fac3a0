/*
 * Reads and changes one beam splitter's name, filter and filter set, and spreads a filter choice
 * over the recording's tracks. ApplyFilter decides between this splitter alone and
 * SetFilterInAllTracks, which finds the splitters of the same filter set by name.
 * UpdateFromHardware goes the other way and takes the values from the hardware's filter sets.
 */
#include "automation/data/DarvoBeamSplitter.h"

#include "automation/core/OwnEvents.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoTrack.h"
#include "automation/hardware/KqvKetra.h"

CString CDarvoBeamSplitter::GetFilter() { return ReadText([](auto& o) { return o.get_IDPotentialFilter(); }); }
CString CDarvoBeamSplitter::GetFilterSet() { return ReadText([](auto& o) { return o.get_IDAvailableFilterSet(); }); }
CString CDarvoBeamSplitter::GetName() { return ReadText([](auto& o) { return o.get_Name(); }); }

// The event goes out only when ChangeText answers true; a null filter is sent in it as an empty
// text.
void CDarvoBeamSplitter::SetFilter(LPCSTR filter) {
  if (ChangeText(filter, [](auto& o) { return o.get_IDPotentialFilter(); },
                 [](auto& o, LPCSTR v) { o.put_IDPotentialFilter(v); }))
    ThrowOwnPropertyEvent("BeamFilter", 1, filter ? filter : "");
}
void CDarvoBeamSplitter::SetFilterSet(LPCSTR filterSet) {
  ChangeText(filterSet, [](auto& o) { return o.get_IDAvailableFilterSet(); },
             [](auto& o, LPCSTR v) { o.put_IDAvailableFilterSet(v); });
}
void CDarvoBeamSplitter::SetName(LPCSTR name) {
  ChangeText(name, [](auto& o) { return o.get_Name(); }, [](auto& o, LPCSTR v) { o.put_Name(v); });
}

// Without a site or fast track switching only this splitter changes. Otherwise a splitter found in
// a lambda track is also set alone, because SetFilterInAllTracks skips those tracks. An empty
// filter set answers TRUE with nothing changed.
BOOL CDarvoBeamSplitter::ApplyFilter(LPCSTR filter) {
  CDarvoSite* site = CDarvoSite::Of(owner_);
  if (!site || !site->GetFastTrackSwitch()) {
    SetFilter(filter);
    return TRUE;
  }
  const CString wheel = GetFilterSet();
  if (wheel.IsEmpty()) return TRUE;
  CDarvoRecording& recording = site->GetCurrentRecording();
  const LONG tracks = recording.GetTrackCount();
  for (LONG index = 0; index < tracks; ++index) {
    CDarvoTrack track;
    if (!track.Attach(owner_, recording.GetTrackByIndex(index))) return FALSE;
    if (!track.IsLambdaTrack()) continue;
    CDarvoBeamSplitter other;
    if (other.Attach(owner_, track.GetBeamSplitterByName(wheel)) && kqv::SameServerObject(other.GetDispatch(), GetDispatch())) {
      SetFilter(filter);
      return TRUE;
    }
  }
  return SetFilterInAllTracks(filter);
}

// A track that cannot be attached ends the loop with FALSE, and earlier tracks keep the new
// filter: failing at index 1 leaves track 0 set.
BOOL CDarvoBeamSplitter::SetFilterInAllTracks(LPCSTR filter) {
  const CString wheel = GetFilterSet();
  if (wheel.IsEmpty()) return TRUE;
  CDarvoSite* site = CDarvoSite::Of(owner_);
  if (!site) return FALSE;
  CDarvoRecording& recording = site->GetCurrentRecording();
  const LONG tracks = recording.GetTrackCount();
  for (LONG index = 0; index < tracks; ++index) {
    CDarvoTrack track;
    if (!track.Attach(owner_, recording.GetTrackByIndex(index))) return FALSE;
    if (track.IsRatioTrack() || track.IsBleachTrack() || track.IsLambdaTrack()) continue;
    CDarvoBeamSplitter other;
    if (other.Attach(owner_, track.GetBeamSplitterByName(wheel))) other.SetFilter(filter);
  }
  return TRUE;
}

BOOL CDarvoBeamSplitter::UpdateFromHardware() {
  if (!m_bConnected) return FALSE;
  const CString name = GetName();
  CDarvoSite* site = CDarvoSite::Of(owner_);
  CKetraFilterSets* wheels = site ? &site->GetHardware().FilterSets() : nullptr;
  // The splitter's name selects the filter set. An empty position name falls back to filter 0;
  // with no match both texts are cleared and the answer is still TRUE.
  if (wheels && wheels->Select(name)) {
    SetFilterSet(name);
    CString filter = wheels->GetPositionName();
    if (filter.IsEmpty()) filter = wheels->GetFilterName(0);
    SetFilter(filter);
  } else {
    SetFilterSet("");
    SetFilter("");
  }
  return TRUE;
}
