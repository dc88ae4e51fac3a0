#pragma once
// CDarvoBeamSplitter: the wrapper of one beam splitter of a track: the
// filter wheel (filter set) in the track's beam path, its filter and the
// beam splitter's name. With the program option of the same settings for
// all tracks, a filter chosen for one ordinary track goes to the beam
// splitter of the same wheel in every ordinary track; a beam splitter of a
// lambda track is set alone. A changed filter raises the own property
// event "BeamFilter" 1.
//
// Owner: its automation object, the track object or a rule's stack frame.
// Threads: the host's main thread.
#include "automation/data/DarvoObject.h"

class CDarvoBeamSplitter : public CDarvoObject<IOleBeamSplitter> {
 public:
  CDarvoBeamSplitter() : CDarvoObject("CDarvoBeamSplitter", "BeamSplitter") {}

  CString GetFilter();
  CString GetFilterSet();
  CString GetName();
  // Change-only; a written filter raises "BeamFilter" 1 with the filter.
  void SetFilter(LPCSTR filter);
  void SetFilterSet(LPCSTR filterSet);
  void SetName(LPCSTR name);

  // SetFilter honouring the same-settings option; FALSE when a track of the
  // current recording cannot be attached.
  BOOL ApplyFilter(LPCSTR filter);
  // The filter on the beam splitter of this wheel in every track that is
  // no ratio, bleach or lambda track; FALSE when a track cannot be attached.
  BOOL SetFilterInAllTracks(LPCSTR filter);
  // The wheel of this beam splitter's name and its current filter (or its
  // first filter) from the hardware; both emptied when the hardware has no
  // such wheel. FALSE when not connected.
  BOOL UpdateFromHardware();
};
