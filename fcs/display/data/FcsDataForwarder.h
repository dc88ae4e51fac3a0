#pragma once
// CFcsDataForwarder: an IFcsData that answers nothing itself. Every data
// operation asks GetDataTarget for the object holding the data and passes
// the call on unchanged; without a target it answers 0, 0.0, FALSE or null
// and leaves its output arguments untouched. Views, the view manager and
// the document each forward one link nearer to the container.
//
// Owner: the stored target and owner are not owned. Threads: the caller's;
// no locking.
#include "fcs/display/data/FcsDataInterface.h"

template <class T>
T FcsNoAnswer() {
  return T{};
}

class CFcsDataForwarder : public IFcsData {
 public:
  // The stored target (by default the one forwarded to) and owner.
  IFcsData* GetForwardTarget() const { return GetParentLink(); }
  IFcsData* GetForwardOwner() const { return GetSecondLink(); }
  IFcsData* GetDataOwner() const { return GetSecondLink(); }
  virtual IFcsData* GetDataTarget() { return GetForwardTarget(); }
  IFcsData* GetNext() final { return GetDataTarget(); }

#define FCS_DATA_FORWARD(result, name, params, args, fallback) \
  result name params override {                              \
    IFcsData* target = GetDataTarget();                      \
    if (target) return target->name args;                    \
    return FcsNoAnswer<result>();                                         \
  }
  FCS_DATA_OPERATIONS(FCS_DATA_FORWARD)
  FCS_DATA_EXCHANGE_OPERATIONS(FCS_DATA_FORWARD)
  FCS_DATA_TEXT_OPERATIONS(FCS_DATA_FORWARD)
#undef FCS_DATA_FORWARD
};
