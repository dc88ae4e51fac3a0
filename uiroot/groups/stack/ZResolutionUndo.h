#pragma once
// CZResolutionSnapshot: what an "optimal" stack command changes: the
// interval (µm), the number of slices, Sample0Z (µm) and the pinhole
// diameter (µm) of every acquired pinhole channel of the acquired tracks
// that are neither bleach nor ratio tracks. CZResolutionUndo is the pair
// taken before and after such a command.
//
// Owner: the stack command group. Main thread only.
#include <vector>

#include "interfaces/automation/IDarvoRecording.h"
#include "platform/atl/AtlBase.h"

namespace frontis {

class CZResolutionSnapshot {
 public:
  explicit CZResolutionSnapshot(IDarvoRecording* recording) : recording_(recording) {}

  bool Take();
  // Writes everything back, then forgets it (an empty, invalid snapshot).
  bool Restore();
  // Whether the recording still holds `after`; when not (or a read fails)
  // this snapshot is forgotten. True at once when this one is not valid.
  bool StillEqual(const CZResolutionSnapshot& after);
  bool IsValid() const { return valid_; }

 private:
  struct Pinhole {
    LONG track = -1, channel = -1;
    double diameter = 0;  // µm
  };
  // The channels Take visits, with their diameters; false when a call fails.
  bool ReadPinholes(std::vector<Pinhole>& pinholes);
  void Forget();

  CComPtr<IDarvoRecording> recording_;
  std::vector<Pinhole> pinholes_;
  double spacing_ = 0, sample0Z_ = 0;  // µm
  LONG frames_ = 1;
  bool valid_ = false;
};

struct CZResolutionUndo {
  explicit CZResolutionUndo(IDarvoRecording* recording) : before(recording), after(recording) {}
  CZResolutionSnapshot before, after;
};

}  // namespace frontis
