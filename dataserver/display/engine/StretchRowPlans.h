#pragma once
// The plans of the stretch renderers' row mix, kept from paint to paint
// while what fixes them is unchanged: the expansion plan of a window and
// the near, far and shuffle plans of it, each worked out the first time a
// paint asks for it. A few sets a thread (see ThreadRowPlans).
#include <vector>

#include "dataserver/display/engine/StretchKernels.h"

class CStretchRowPlans {
 public:
  // Everything the plans follow from: the walk that made them, the source
  // extent along the row, the step, the clip's source columns and the
  // window's stretched columns.
  struct Key {
    long long v[6];
    bool operator==(const Key& o) const;
  };
  bool Holds(const Key& key) const { return kept_ && key_ == key; }
  // Storage for the from, to, weight and group base of a plan of n
  // elements under `key`, every kept plan dropped; null when memory runs out.
  int* Start(const Key& key, int n);
  // Keeps the plan filled into Start's storage: its row of `samples`
  // samples from source column `first`, stretched columns u0 .. u1 - 1.
  void Keep(const StretchExpandPlan& plan, int samples, long long first, long long u0, long long u1);

  const StretchExpandPlan& Plan() const { return plan_; }
  int Samples() const { return samples_; }
  long long First() const { return first_; }
  long long U0() const { return u0_; }
  long long U1() const { return u1_; }
  // The derived plans for rows of bytes or of words; null where the plan
  // has none (as the builders' false) or memory runs out.
  const StretchNearPlan* Near(bool words);
  const StretchShufflePlan* Far(bool words);
  // The shuffle plan and the number of its groups shuffled.
  const StretchShufflePlan* Shuffle(bool words, int* shuffled);

 private:
  enum State { kUnknown, kNone, kBuilt };
  template <class P>
  struct Derived {
    State state = kUnknown;
    std::vector<unsigned char> bytes;
    P plan{};
    int shuffled = 0;
  };
  Key key_{};
  bool kept_ = false;
  std::vector<int> ints_;
  StretchExpandPlan plan_{};
  int samples_ = 0;
  long long first_ = 0, u0_ = 0, u1_ = 0;
  Derived<StretchNearPlan> near_[2];
  Derived<StretchShufflePlan> far_[2], shuffle_[2];
};

// This thread's plans of the row form or of the column form drawn a row at
// a time (columns) that hold `key`, else the set used least lately (for the
// caller to start anew): views painted by turns keep a set each. Null
// when memory runs out.
CStretchRowPlans* ThreadRowPlans(bool columns, const CStretchRowPlans::Key& key);
