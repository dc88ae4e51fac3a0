#include "dataserver/display/engine/StretchRowPlans.h"

#include <memory>
#include <new>

bool CStretchRowPlans::Key::operator==(const Key& o) const {
  for (int k = 0; k < 6; ++k)
    if (v[k] != o.v[k]) return false;
  return true;
}

int* CStretchRowPlans::Start(const Key& key, int n) {
  kept_ = false;
  for (int words = 0; words < 2; ++words) near_[words].state = far_[words].state = shuffle_[words].state = kUnknown;
  try {
    ints_.resize(StretchExpandPlanInts(n));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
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
    if (!Take(&d, StretchNearPlanBytes(plan_.n))) return nullptr;
    d.state = BuildStretchNearPlan(&d.plan, d.bytes.data(), plan_, words, samples_) ? kBuilt : kNone;
  }
  return d.state == kBuilt ? &d.plan : nullptr;
}

const StretchShufflePlan* CStretchRowPlans::Far(bool words) {
  auto& d = far_[words];
  if (d.state == kUnknown) {
    if (!Take(&d, StretchShufflePlanBytes(plan_.n + 16))) return nullptr;
    d.state = BuildStretchFarPlan(&d.plan, d.bytes.data(), plan_, words, samples_) ? kBuilt : kNone;
  }
  return d.state == kBuilt ? &d.plan : nullptr;
}

const StretchShufflePlan* CStretchRowPlans::Shuffle(bool words, int* shuffled) {
  auto& d = shuffle_[words];
  if (d.state == kUnknown) {
    if (!Take(&d, StretchShufflePlanBytes(plan_.n))) return nullptr;
    d.shuffled = BuildStretchShufflePlan(&d.plan, d.bytes.data(), plan_, words, samples_);
    d.state = kBuilt;
  }
  *shuffled = d.state == kBuilt ? d.shuffled : 0;
  return d.state == kBuilt ? &d.plan : nullptr;
}

CStretchRowPlans* ThreadRowPlans(bool columns, const CStretchRowPlans::Key& key) {
  constexpr int kSets = 4;
  struct Sets {
    CStretchRowPlans plans[kSets];
    unsigned long long used[kSets] = {};
    unsigned long long clock = 0;
  };
  // On the heap: a thread's static TLS block is small, and libraries loaded
  // later share what is left of it.
  thread_local std::unique_ptr<Sets[]> forms;
  if (!forms) forms.reset(new (std::nothrow) Sets[2]);
  if (!forms) return nullptr;
  Sets& f = forms[columns ? 1 : 0];
  int pick = 0;
  for (int k = 0; k < kSets; ++k) {
    if (f.plans[k].Holds(key)) {
      pick = k;
      break;
    }
    if (f.used[k] < f.used[pick]) pick = k;
  }
  f.used[pick] = ++f.clock;
  return &f.plans[pick];
}
