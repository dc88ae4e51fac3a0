// A library holding the display engine, loaded and unloaded by its tests:
// it asks for this thread's stretch plans and scratch as a paint does.
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/StretchRowPlans.h"

// This thread's plans for a row of `width` columns: 1 when the set kept by
// a call before is found again, 0 when one was started and kept anew, -1
// when memory ran out.
extern "C" __attribute__((visibility("default"))) int KeepStretchPlans(int width) {
  CScratchBlock scratch(64);
  if (!scratch) return -1;
  const CStretchRowPlans::Key key{{width, 1, 0, width, 0, width}};
  CStretchRowPlans* plans = ThreadRowPlans(false, key);
  if (!plans) return -1;
  if (plans->Holds(key)) return 1;
  if (!plans->Start(key, width)) return -1;
  plans->Keep(StretchExpandPlan{}, width, 0, 0, width);
  return 0;
}
