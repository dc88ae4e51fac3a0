#include <cstring>

#include "dataserver/display/engine/StretchKernels.h"

namespace {
constexpr int kGroup = 16, kLane = 8, kWindowBytes = 32;
constexpr BYTE kZero = 0x80;  // a shuffle index that gives 0

size_t Groups(int n) { return n > 0 ? static_cast<size_t>(n) / kGroup : 0; }

// One lane's window and shuffles; false where its samples do not fit one window.
bool PlanLane(const StretchExpandPlan& plan, int first, bool words, int samples, int* base, BYTE* control,
              WORD* weight) {
  const int size = words ? 2 : 1;
  const int window = kWindowBytes / size;
  // The window lies inside the row's samples, so the store's own line can be read.
  const int limit = samples;
  int b = plan.from[first];
  if (b + window > limit) b = limit - window;
  if (b < 0) return false;
  for (int e = 0; e < kLane; ++e) {
    const int k = first + e;
    const int from = plan.from[k] - b, to = plan.to[k] - b;
    if (from < 0 || to < 0 || from >= window || to >= window || plan.weight[k] < 0 || plan.weight[k] >= 65536)
      return false;
    weight[e] = static_cast<WORD>(plan.weight[k]);
    const int at[2] = {from * size, to * size};
    for (int which = 0; which < 2; ++which)
      for (int half = 0; half < 2; ++half) {
        BYTE* c = control + (2 * which + half) * 32 + 2 * e;
        const int offset = at[which] - 16 * half;
        const bool inside = offset >= 0 && offset < 16;
        c[0] = inside ? static_cast<BYTE>(offset) : kZero;
        c[1] = inside && words ? static_cast<BYTE>(offset + 1) : kZero;
      }
  }
  *base = b;
  return true;
}
}  // namespace

size_t StretchShufflePlanBytes(int n) {
  const size_t groups = Groups(n);
  return groups * (4 * 32 + kGroup * sizeof(WORD) + 2 * sizeof(int)) + 32;
}

int BuildStretchShufflePlan(StretchShufflePlan* shuffle, void* storage, const StretchExpandPlan& plan, bool words,
                            int samples) {
  const size_t groups = Groups(plan.n);
  auto* bytes = static_cast<BYTE*>(storage);
  *shuffle = {bytes, reinterpret_cast<int*>(bytes + groups * (4 * 32 + kGroup * sizeof(WORD))),
              reinterpret_cast<WORD*>(bytes + groups * 4 * 32), static_cast<int>(groups), words};
  int shuffled = 0;
  for (size_t g = 0; g < groups; ++g) {
    BYTE* control = shuffle->control + g * 4 * 32;
    // Groups whose samples lie within eight of a base are cheaper by the plan's permutes.
    bool ok = plan.groupBase[2 * g] < 0 || plan.groupBase[2 * g + 1] < 0;
    for (int lane = 0; lane < 2 && ok; ++lane)
      ok = PlanLane(plan, static_cast<int>(g * kGroup + lane * kLane), words, samples, &shuffle->base[2 * g + lane],
                    control + 16 * lane, shuffle->weight + g * kGroup + lane * kLane);
    if (!ok) shuffle->base[2 * g] = -1;
    shuffled += ok;
  }
  return shuffled;
}

namespace {
// The window of `bytes` bytes inside the row's samples holding the samples
// (from and to) of elements first .. first + count - 1, at the first one's
// sample where it can; -1 where there is none (or a weight needs 17 bits).
int WindowBase(const StretchExpandPlan& plan, int first, int count, int bytes, int size, int samples) {
  const int window = bytes / size;
  int b = plan.from[first];
  if (b + window > samples) b = samples - window;
  if (b < 0) return -1;
  for (int k = first; k < first + count; ++k)
    if (plan.from[k] < b || plan.to[k] >= b + window || plan.weight[k] < 0 || plan.weight[k] >= 65536) return -1;
  return b;
}

// The group of sixteen the near plan's group g holds: 16g, or the last sixteen.
int NearFirst(int g, int n) { return 16 * g + 16 <= n ? 16 * g : n - 16; }
int NearGroups(int n) { return n >= 16 ? (n + 15) / 16 : 0; }
}  // namespace

size_t StretchNearPlanBytes(int n) {
  return static_cast<size_t>(NearGroups(n)) * (2 * 32 + kGroup * sizeof(WORD) + sizeof(int)) + 32;
}

bool BuildStretchNearPlan(StretchNearPlan* near, void* storage, const StretchExpandPlan& plan, bool words,
                          int samples) {
  const int groups = NearGroups(plan.n);
  if (!groups) return false;
  auto* control = static_cast<BYTE*>(storage);
  auto* weight = reinterpret_cast<WORD*>(control + static_cast<size_t>(groups) * 2 * 32);
  int* base = reinterpret_cast<int*>(weight + static_cast<size_t>(groups) * kGroup);
  *near = {control, weight, base, groups, words};
  const int size = words ? 2 : 1;
  for (int g = 0; g < groups; ++g) {
    const int first = NearFirst(g, plan.n);
    const int b = WindowBase(plan, first, kGroup, 16, size, samples);
    if (b < 0) return false;
    base[g] = b;
    for (int e = 0; e < kGroup; ++e) {
      const int k = first + e;
      weight[g * kGroup + e] = static_cast<WORD>(plan.weight[k]);
      // Element e is word e % 8 of lane e / 8; both lanes see the same 16 bytes.
      const int at[2] = {(plan.from[k] - b) * size, (plan.to[k] - b) * size};
      for (int which = 0; which < 2; ++which) {
        BYTE* c = control + (static_cast<size_t>(g) * 2 + which) * 32 + 2 * e;
        c[0] = static_cast<BYTE>(at[which]);
        c[1] = words ? static_cast<BYTE>(at[which] + 1) : kZero;
      }
    }
  }
  return true;
}

bool BuildStretchFarPlan(StretchShufflePlan* far, void* storage, const StretchExpandPlan& plan, bool words,
                         int samples) {
  const int groups = NearGroups(plan.n);
  if (!groups) return false;
  auto* control = static_cast<BYTE*>(storage);
  auto* weight = reinterpret_cast<WORD*>(control + static_cast<size_t>(groups) * 4 * 32);
  int* base = reinterpret_cast<int*>(weight + static_cast<size_t>(groups) * kGroup);
  *far = {control, base, weight, groups, words};
  for (int g = 0; g < groups; ++g) {
    const int first = NearFirst(g, plan.n);
    for (int lane = 0; lane < 2; ++lane)
      if (!PlanLane(plan, first + lane * kLane, words, samples, &base[2 * g + lane],
                    control + static_cast<size_t>(g) * 4 * 32 + 16 * lane, weight + g * kGroup + lane * kLane))
        return false;
  }
  return true;
}
