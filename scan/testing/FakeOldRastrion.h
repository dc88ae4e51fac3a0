#pragma once
// A scan controller double behind IOldRastrion: keeps the parameter set as
// lists of byte records exactly as the controller would (Add appends a
// zero-filled record of the kind's size, Delete closes the gap, Get returns
// what Set stored), logs every call, and fails the methods a test names.
// Owned by the test (reference counting only counts); one thread at a time.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "interfaces/scan/OldRastrion.h"

namespace yrel::scan::testing {

using Record = std::vector<BYTE>;

class FakeOldRastrion : public IOldRastrion {
 public:
  struct Track {
    Record record;
    std::vector<Record> illumination, detection, splitters, data;
  };

  FakeOldRastrion();

  // Calls in order, written "Name" or "Name(i,j)" with the indices given.
  std::vector<std::string> calls;
  // Methods (by name) that answer E_FAIL from now on.
  std::set<std::string> failing;
  // Called on every record a Set stores, so a test can play a controller
  // that corrects values.
  std::function<void(const std::string& method, Record& record)> corrector;

  Record recording;
  std::vector<Track> tracks;
  std::vector<Record> timers, markers;
  bool scanning = false;
  bool bleaching = false;
  bool hardwareLocked = false;
  ULONG references = 1;

  // Calls whose name starts with prefix.
  int CountCalls(const std::string& prefix) const;

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override { return ++references; }
  STDMETHOD_(ULONG, Release)() override { return --references; }

  STDMETHOD(RecordingSet)(VARIANT block) override;
  STDMETHOD(RecordingGet)(VARIANT* block) override;

  STDMETHOD(TrackAdd)(LONG* index) override;
  STDMETHOD(TrackDelete)(LONG track, short* ok) override;
  STDMETHOD(TrackSet)(LONG track, VARIANT record) override;
  STDMETHOD(TrackGet)(LONG track, VARIANT* record) override;
  STDMETHOD(TracksDeleteAll)(short* ok) override;

  STDMETHOD(IlluminationChannelAdd)(LONG track, LONG* index) override;
  STDMETHOD(IlluminationChannelDelete)(LONG track, LONG channel, short* ok) override;
  STDMETHOD(IlluminationChannelSet)(LONG track, LONG channel, VARIANT record) override;
  STDMETHOD(IlluminationChannelGet)(LONG track, LONG channel, VARIANT* record) override;

  STDMETHOD(DetectionChannelAdd)(LONG track, LONG* index) override;
  STDMETHOD(DetectionChannelDelete)(LONG track, LONG channel, short* ok) override;
  STDMETHOD(DetectionChannelSet)(LONG track, LONG channel, VARIANT record) override;
  STDMETHOD(DetectionChannelGet)(LONG track, LONG channel, VARIANT* record) override;

  STDMETHOD(BeamSplitterAdd)(LONG track, LONG* index) override;
  STDMETHOD(BeamSplitterDelete)(LONG track, LONG splitter, short* ok) override;
  STDMETHOD(BeamSplitterSet)(LONG track, LONG splitter, VARIANT record) override;
  STDMETHOD(BeamSplitterGet)(LONG track, LONG splitter, VARIANT* record) override;

  STDMETHOD(DataChannelAdd)(LONG track, LONG* index) override;
  STDMETHOD(DataChannelDelete)(LONG track, LONG channel, short* ok) override;
  STDMETHOD(DataChannelSet)(LONG track, LONG channel, VARIANT record) override;
  STDMETHOD(DataChannelGet)(LONG track, LONG channel, VARIANT* record) override;

  STDMETHOD(TimerAdd)(LONG* index) override;
  STDMETHOD(TimerDelete)(LONG timer, short* ok) override;
  STDMETHOD(TimerSet)(LONG timer, VARIANT record) override;
  STDMETHOD(TimerGet)(LONG timer, VARIANT* record) override;
  STDMETHOD(TimersDeleteAll)(short* ok) override;

  STDMETHOD(MarkerAdd)(LONG* index) override;
  STDMETHOD(MarkerDelete)(LONG marker, short* ok) override;
  STDMETHOD(MarkerSet)(LONG marker, VARIANT record) override;
  STDMETHOD(MarkersDeleteAll)(short* ok) override;

  STDMETHOD(IsScanning)(short* scanning) override;
  STDMETHOD(IsBleaching)(short* bleaching) override;
  STDMETHOD(Halt)() override;
  STDMETHOD(LockHardware)(short lock) override;

 private:
  // Logs the call; false when the test made the method fail.
  bool Enter(const std::string& name, LONG a = -1, LONG b = -1);
  std::vector<Record>* Channels(LONG track, std::vector<Record> Track::*list);
  HRESULT Add(const std::string& name, std::vector<Record>* list, int size, LONG track, LONG* index);
  HRESULT Delete(const std::string& name, std::vector<Record>* list, LONG a, LONG b, short* ok);
  HRESULT Set(const std::string& name, Record* target, int size, LONG a, LONG b, const VARIANT& record);
  HRESULT Get(const std::string& name, const Record* source, LONG a, LONG b, VARIANT* record);
  Record* At(std::vector<Record>* list, LONG index);
};

}  // namespace yrel::scan::testing
