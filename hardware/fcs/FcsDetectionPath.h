#pragma once
// CFcsDetectionPath: drives the FCS detection path to the controller's
// description: each detector's pinhole (diameter, X, Y, Z), its emission
// filter set, the beam splitters and the collimators; detector channels
// not in use are blocked by moving their filter wheel to the block
// position. Moves of filters and splitters hold the light off while they
// run. Part of CFcsController; takes no controller lock (the devices lock
// themselves).
#include <string>

namespace yrel::hardware {

class CFcsController;
class CPinholeColl;

class CFcsDetectionPath {
 public:
  explicit CFcsDetectionPath(CFcsController& controller) : c_(controller) {}

  // The pinhole of detector index; reported when it is named but missing.
  CPinholeColl* FindDetectorPinhole(long index);
  bool ApplyDetectorPinhole(long index);
  // kind 0 X, 1 Y, 2 Z (drive steps), 3 diameter (metres); true once the
  // pinhole was found, with whether the value was set.
  bool SetPinholeValue(long index, long kind, double value, bool* set = nullptr);
  bool SetChannelInUse(long index, bool inUse);
  bool ApplyChannelFilterSets();
  bool ApplyDetectorFilter(long index);
  bool ApplyBeamSplitter(long index);
  bool ApplyCollimator(long index);

 private:
  bool SetPinholeStep(CPinholeColl* pinhole, const std::string& name, long kind, double value);

  CFcsController& c_;
};

}  // namespace yrel::hardware
