// The beam-path group's answers to the host's events, the property events
// and the shared values: the caches it rebuilds and the commands it names.
#include "uiroot/beampath/BeamPathGroup.h"

#include <strings.h>

#include "uiroot/framework/CommandGroupList.h"
#include "uiroot/framework/HeldInterface.h"

namespace frontis {

// The ids are those of the command table and are announced in the order given, each with its own
// notification.
void CBeamPathGroup::Fire(std::initializer_list<LONG> ids) {
  for (LONG id : ids) FireCommandChanged(id);
}

// Both ends are included, so 57 to 64 announces eight commands; a first id above the last
// announces none.
void CBeamPathGroup::FireRange(LONG first, LONG last) {
  for (LONG id = first; id <= last; ++id) FireCommandChanged(id);
}

// Announces that a list's entries changed, separately from Fire. Where the selection may have
// changed too, callers name the same ids in both.
void CBeamPathGroup::FireList(std::initializer_list<LONG> ids) {
  for (LONG id : ids) FireCommandListChanged(id);
}

void CBeamPathGroup::FireModes() { Fire({2, 4, 3, 1, 0}); }
void CBeamPathGroup::FireFrames() { Fire({5, 6, 7}); }
void CBeamPathGroup::FireMicroscope() { Fire({171, 172, 170, 173, 174, 175, 176, 177, 178, 179}); }
void CBeamPathGroup::FireEmissionFilters() { Fire({31, 32, 33, 34, 39, 40, 35, 36, 37, 38}); }
void CBeamPathGroup::FireBeamSplitters() { Fire({41, 42, 43, 44, 45, 46, 47}); }

// Covers the ids 48 to 77 except 65, the common ChZOV entry.
void CBeamPathGroup::FireChannels() {
  FireRange(57, 64);
  FireRange(48, 56);
  Fire({66, 67, 68, 69});
  FireRange(70, 77);
}

// The acquire ids lie in two blocks, 78 to 96 and 162 to 169, the second being the ChRSPI
// channels.
void CBeamPathGroup::FireAcquire() {
  FireRange(84, 91);
  FireRange(78, 83);
  Fire({92, 93, 94, 95, 96});
  FireRange(162, 169);
}

// Start and end wavelengths, each block closing with the common ChZOV entry, 113 and 122, and then
// the two centre wavelengths.
void CBeamPathGroup::FireSpectralRanges() {
  FireRange(105, 113);
  FireRange(114, 122);
  Fire({135, 137});
}

void CBeamPathGroup::FireColours() { FireRange(141, 156); }

void CBeamPathGroup::FireScanState() {
  FireModes();
  Fire({15, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30});
}

void CBeamPathGroup::FireTrackCommandsChanged() {
  Fire({27, 28, 29, 30, 6, 7});
  FireEmissionFilters();
  FireBeamSplitters();
  FireChannels();
  FireAcquire();
  FireSpectralRanges();
  FireColours();
  Fire({139, 140});
  FireMicroscope();
}

// Selects the track that fits the recording mode, rebuilds the caches and then announces the
// commands. False means only that no mode was detected; an early end further down still answers
// true, so OnEvent goes on to the microscope commands.
bool CBeamPathGroup::FullRefresh() {
  LONG mode = 0;
  if (!DetectRecordingMode(mode)) return false;
  LONG order = 0;
  if (mode == 2 || mode == 3) {
    // Set before the lambda track is looked up, so the mode is taken over even when no such track
    // is found.
    recordingMode_ = mode;
    SHORT found = 0;
    IDarvoTrack* lambda = nullptr;
    if (!Rec() || FAILED(Rec()->TrackObjectLambda(&found, &lambda)) || !found || !lambda) {
      ReleaseHeld(lambda);
      return true;
    }
    // The result is kept first, so that the track is released whether or not the read succeeded.
    const bool read = SUCCEEDED(lambda->get_MultiplexOrder(&order));
    lambda->Release();
    if (!read) return true;
  } else {
    if (!Rec()) return true;
    SHORT found = 0;
    IDarvoTrack* track = nullptr;
    // Without a current track there is none to find.
    if (currentOrder_ >= 0 && FAILED(Rec()->TrackObjectByMultiplexOrder(currentOrder_, &found, &track))) return true;
    const bool exists = found && track;
    ReleaseHeld(track);
    if (!exists) {
      // The current track is gone, so order 0 is selected; recordingMode_ keeps its value on this
      // path.
      order = 0;
    } else {
      bool lambda = false, bleach = false, ratio = false;
      if (!TrackFlag(currentTrack_, &IDarvoTrack::get_IsLambdaTrack, lambda) ||
          !TrackFlag(currentTrack_, &IDarvoTrack::get_IsBleachTrack, bleach) ||
          !TrackFlag(currentTrack_, &IDarvoTrack::get_IsRatioTrack, ratio))
        return true;
      if (lambda || bleach || ratio) {
        order = 0;
      } else {
        // A mode of 1 is kept whatever was detected: with recordingMode_ 1 and a detected 0 it
        // stays 1, while 4 would become 0.
        if (recordingMode_ != 1) recordingMode_ = mode;
        order = currentOrder_;
      }
    }
  }
  if (!SelectTrack(order)) return true;
  PublishRecordingMode();
  detectionModeCache_ = 0;
  CheckFastTrackSwitch();
  ratioEnabled_ = IsRatioEnabled() ? 1 : 0;
  // The lists are rebuilt before anything below is fired, so a host that reads back on the
  // notification finds the new entries.
  BuildImageList();
  BuildTrackList();
  BuildTrackDyeList();
  BuildDataChannelDyeList();
  FireModes();
  FireFrames();
  FireList({100, 101, 102, 103});
  Fire({9, 10});
  FireList({16, 17, 18});
  Fire({16, 17, 18, 24, 25, 26, 27, 28, 29, 30, 19, 20, 21, 22});
  FireEmissionFilters();
  FireBeamSplitters();
  FireChannels();
  FireAcquire();
  FireSpectralRanges();
  FireColours();
  Fire({132, 133, 139, 140, 23, 15});
  return true;
}

void CBeamPathGroup::OnEvent(LONG eventNumber, const VARIANT& /*value*/) {
  switch (eventNumber) {
    case 5: case 1002: case 1004:
      if (FullRefresh()) FireMicroscope();
      return;
    case 1020:
      FireMicroscope();
      return;
    default:
      return;
  }
}

void CBeamPathGroup::OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                                             const VARIANT& /*value*/) {
  // A null name becomes an empty text, which matches no object below; names are compared without
  // regard to case.
  const char* name = objectName ? objectName : "";
  auto is = [&](const char* text) { return strcasecmp(name, text) == 0; };
  if (eventNumber == 1) {
    if (is("FW1")) {
      FireList({45});
      Fire({45});
    }
  } else if (eventNumber == 8) {
    if (is("Dsp1")) FireScanState();
  } else if (eventNumber == 33) {
    if (is("ScanControl")) {
      // Other properties of the scan control change nothing here.
      if (propertyNumber == 1200) FireScanState();
    } else if (is("DetectionFilter")) {
      FireEmissionFilters();
    } else if (is("BeamFilter")) {
      Fire({41, 42, 43, 44, 46, 47, 45});
    } else if (is("TrackAcquire")) {
      BuildTrackList();
      BuildImageList();
      BuildTrackDyeList();
      BuildDataChannelDyeList();
      FireList({100, 101, 102, 103, 16, 17, 18});
    } else if (is("DataAcquire")) {
      BuildImageList();
      BuildTrackList();
      BuildTrackDyeList();
      BuildDataChannelDyeList();
      FireList({100, 101, 102, 103, 16, 17, 18});
      Fire({16, 17, 18});
      FireChannels();
      FireAcquire();
      FireSpectralRanges();
      FireColours();
      Fire({139, 140});
    } else if (is("MultiplexType")) {
      Fire({24, 25, 26});
    } else if (is("AotfAcquire")) {
      BuildTrackList();
      FireList({16, 17, 18});
    } else if (is("Dye")) {
      if (propertyNumber == 1 || propertyNumber == 2) Fire({139, 140});
    }
  } else if (eventNumber == 100) {
    // The folder list is rebuilt only for this object, and nothing is announced if that fails.
    if (is("DyeDB") && BuildDyeFolderList()) {
      FireList({157, 158});
      Fire({157});
      FireList({158});
    }
  }
}

void CBeamPathGroup::OnSharedValueChanged(LONG index, const VARIANT& /*value*/) {
  if (index == 1) {
    ULONG order = 0;
    // The order is read from the store and not from the value passed in; if it cannot be read, the
    // selection stays as it is.
    if (!GetStore() || !GetStore()->GetSharedLong(1, order)) return;
    SelectTrack(static_cast<LONG>(order));
    detectionModeCache_ = 0;
    FireTrackCommandsChanged();
    Fire({16, 17, 18});
    BuildTrackDyeList();
    BuildDataChannelDyeList();
    // 139 was already announced above, but before the dye lists were rebuilt, so it is announced
    // again.
    Fire({139, 21, 22});
  } else if (index == 4) {
    Fire({0, 1, 2, 4, 3, 30});
  }
}

}  // namespace frontis
