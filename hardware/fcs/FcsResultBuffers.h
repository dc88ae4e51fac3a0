#pragma once
// CFcsResultBuffers: one set of the shared FCS result buffers (count rate,
// count-rate histogram, pulse-density histogram or correlation) as the
// controller writes it: the display server's named mappings, opened by name
// with the set's dimensions (layout: interfaces/hardware/FcsResultLayout.h).
// A run locks its sets; a locked set is neither reopened nor closed.
// Owned by the controller, used under its main lock.
#include <cstdint>
#include <memory>
#include <string>

#include "hardware/fcs/NamedMapping.h"
#include "interfaces/hardware/FcsResultLayout.h"

namespace yrel::hardware {

// The arrays of one record (cutData null when the set has none).
struct FcsRecord {
  double* time = nullptr;
  double* value = nullptr;
  double* cutData = nullptr;
  int32_t* usage = nullptr;
  int32_t* cutSections = nullptr;
};

class CFcsResultBuffers {
 public:
  // Opens the set anew (every mapping is opened and mapped again, Usage and
  // CutSections zeroed); cutDataName may be empty, the others are needed.
  // False, and the set closed, on a missing name, a size of 0 or a mapping
  // that is missing or smaller than the set needs; false and unchanged while
  // the set is locked.
  bool Open(const FcsResultSetDimensions& dimensions, const std::string& timeName, const std::string& valueName,
            const std::string& cutDataName, const std::string& usageName, const std::string& cutSectionsName);
  // The record's arrays; false without the set's arrays or for an index
  // outside its dimension.
  bool Locate(int32_t channel, int32_t kinetic, int32_t position, int32_t repeat, FcsRecord* record) const;
  // Nothing while locked.
  void Close();
  void SetLocked(bool locked) { locked_ = locked; }
  bool Locked() const { return locked_; }
  const FcsResultSetDimensions& Dimensions() const { return dimensions_; }
  bool HasCutData() const { return cutData_ != nullptr; }

 private:
  void CloseAll();

  bool locked_ = false;
  FcsResultSetDimensions dimensions_;
  std::unique_ptr<CNamedMapping> time_, value_, cutData_, usage_, cutSections_;
};

// Marks the cut stretches of one count-rate record: every point -1e150, and
// +1e150 from the point before each cut's start through its end (pairs of
// start and end in seconds), with the rectangle of a cut that touches an end
// of the trace closed there.
void MarkCutSections(const double* time, int32_t points, const double* cuts, size_t cutValues, double* cutData);

// The model curve that a simulated unit adds to a correlation: the
// correlation's kind decides the constants (cross, auto of channel 2, other).
double SimulatedCorrelation(double lag, bool cross, long channelA);

}  // namespace yrel::hardware
