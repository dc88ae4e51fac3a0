/*
 * Hands the row mix its plans and works out derived ones only on demand. A caller gets a set from
 * ThreadRowPlans; if the set does not hold the key, it calls Start, fills the storage and calls
 * Keep. Near, Far and Shuffle then build from the kept plan and remember the outcome until the
 * next Start.
 */
#include "dataserver/display/engine/StretchRowPlans.h"

#include <new>

#include "platform/base/ModuleThreadLocal.h"

bool CStretchRowPlans::Key::operator==(const Key& o) const {
  for (int k = 0; k < 6; ++k)
    if (v[k] != o.v[k]) return false;
  return true;
}

int* CStretchRowPlans::Start(const Key& key, int n) {
  kept_ = false;
  // The derived plans describe the old expansion plan, so they go back to unknown; their byte
  // buffers stay allocated for reuse.
  for (int words = 0; words < 2; ++words) near_[words].state = far_[words].state = shuffle_[words].state = kUnknown;
  try {
    ints_.resize(StretchExpandPlanInts(n));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // kept_ stays false until Keep, so a set whose filling was abandoned never matches a key.
  key_ = key;
  return ints_.data();
}

void CStretchRowPlans::Keep(const StretchExpandPlan& plan, int samples, long long first, long long u0, long long u1) {
  plan_ = plan;
  samples_ = samples;
  first_ = first;
  u0_ = u0;
  u1_ = u1;
  kept_ = true;
}

namespace {
// Sizes the derived plan's storage; false when memory runs out.
template <class D>
bool Take(D* d, size_t bytes) {
  try {
    d->bytes.resize(bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
}  // namespace

const StretchNearPlan* CStretchRowPlans::Near(bool words) {
  auto& d = near_[words];
  if (d.state == kUnknown) {
    // Running out of memory leaves the state unknown, so a later call tries again; kNone, by
    // contrast, is final until Start.
    if (!Take(&d, StretchNearPlanBytes(plan_.n))) return nullptr;
    d.state = BuildStretchNearPlan(&d.plan, d.bytes.data(), plan_, words, samples_) ? kBuilt : kNone;
  }
  return d.state == kBuilt ? &d.plan : nullptr;
}

const StretchShufflePlan* CStretchRowPlans::Far(bool words) {
  auto& d = far_[words];
  if (d.state == kUnknown) {
    // The far plan rounds its groups up while the size function rounds down: n = 40 needs 3
    // groups, and 40 + 16 = 56 gives 3.
    if (!Take(&d, StretchShufflePlanBytes(plan_.n + 16))) return nullptr;
    d.state = BuildStretchFarPlan(&d.plan, d.bytes.data(), plan_, words, samples_) ? kBuilt : kNone;
  }
  return d.state == kBuilt ? &d.plan : nullptr;
}

const StretchShufflePlan* CStretchRowPlans::Shuffle(bool words, int* shuffled) {
  auto& d = shuffle_[words];
  if (d.state == kUnknown) {
    if (!Take(&d, StretchShufflePlanBytes(plan_.n))) return nullptr;
    // A count of 0 still counts as built, so callers must look at the count, not just the pointer.
    d.shuffled = BuildStretchShufflePlan(&d.plan, d.bytes.data(), plan_, words, samples_);
    d.state = kBuilt;
  }
  *shuffled = d.state == kBuilt ? d.shuffled : 0;
  return d.state == kBuilt ? &d.plan : nullptr;
}

namespace {
constexpr int kPlanSets = 4;
struct PlanSets {
  CStretchRowPlans plans[kPlanSets];
  unsigned long long used[kPlanSets] = {};
  unsigned long long clock = 0;
};
// The row form's sets and the column form's. On the heap: a thread's static
// TLS block is small, and libraries loaded later share what is left of it.
struct PlanForms {
  PlanSets sets[2];
};
// Not a thread_local object: that would keep the server that paints loaded.
YREL_FIRST_STATIC yrel::platform::ModuleThreadLocal<PlanForms> g_planForms;
}  // namespace

CStretchRowPlans* ThreadRowPlans(bool columns, const CStretchRowPlans::Key& key) {
  PlanForms* forms = g_planForms.Get();
  if (!forms) return nullptr;
  PlanSets& f = forms->sets[columns ? 1 : 0];
  int pick = 0;
  for (int k = 0; k < kPlanSets; ++k) {
    if (f.plans[k].Holds(key)) {
      pick = k;
      break;
    }
    // Unused sets have stamp 0 and go first: stamps {5, 3, 0, 0} pick set 2, which is then stamped
    // 6.
    if (f.used[k] < f.used[pick]) pick = k;
  }
  f.used[pick] = ++f.clock;
  return &f.plans[pick];
}
