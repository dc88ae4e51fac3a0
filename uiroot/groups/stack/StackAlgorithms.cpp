// The stack group's algorithms: the number of slices, the interval and the
// current slice in each mode, the marks, the pages, the moves to a slice,
// the equal resolution and the optimal interval with its undo.
#include <algorithm>
#include <cmath>

#include "uiroot/framework/LateCall.h"
#include "uiroot/groups/stack/StackCommandGroup.h"

namespace frontis {

// Derives both marks from the recording: z is the height of the focus above the lowest slice, so
// the stack starts at focusPosition_ - z. With focus 100, z 4, 5 slices and interval 2 the ends
// are 96 and 104. A failed read leaves the marks as they were.
void CStackCommandGroup::RecomputeMarks() {
  LONG n = 0;
  double s = 0, z = 0;
  if (!ReadStack(n, s, z)) return;
  const double bottom = focusPosition_ - z;
  // Keeps the direction of the marks: if the first was the upper one it stays the upper one. Equal
  // marks take the other branch, which puts the first mark at the bottom.
  if (firstMark_ > lastMark_) {
    lastMark_ = bottom;
    firstMark_ = bottom + (n - 1) * s;
  } else {
    firstMark_ = bottom;
    lastMark_ = bottom + (n - 1) * s;
  }
}

// Applies the stack's extent to the selected position instead of the focus: the lower line lies z
// below it and the upper line (n - 1) * s above the lower one.
void CStackCommandGroup::UpdateRangeLines() {
  LONG n = 0;
  double s = 0, z = 0, c = 0;
  if (!Kqv() || FAILED(Kqv()->get_SelectedCurrentPosition(&c)) || !ReadStack(n, s, z)) return;
  Kqv()->put_SelectedUpperPosition(c - z + (n - 1) * s);
  Kqv()->put_SelectedLowerPosition(c - z);
}

// Changes the slice count under the rule of the current mode: sectioning keeps the interval, marks
// keep the depth, and the Z drive keeps the stack centred within its travel.
bool CStackCommandGroup::SetSlices(double value) {
  if (value < 1) return false;
  LONG n = 0;
  double s = 0, z = 0;
  if (!ReadStack(n, s, z)) return false;
  const LONG whole = static_cast<LONG>(value);
  if (mode_ == kZSectioning) {
    // A single slice lies at the focus, hence offset 0. The marks keep their former ends here,
    // unlike in the branch for more slices.
    if (whole == 1) {
      if (FAILED(Rec()->put_Sample0Z(0)) || FAILED(Rec()->put_FramesPerStack(1))) return false;
    } else {
      if (FAILED(Rec()->put_FramesPerStack(whole))) return false;
      RecomputeMarks();
    }
    // The current slice may now lie past the end and is pulled back to the last one. With z 8 and
    // interval 2 it is slice 5; cutting to 3 slices rewrites z as 4.
    if (value < CurrentSlice() && !SetCurrentSlice(value)) return false;
  } else if (mode_ == kMarks) {
    if (whole == 1) {
      // The 1 must be written first: ComputeFromMarks reads the count back, and a count below 2
      // sends it to the branch that works from the interval instead of dividing by n - 1.
      if (FAILED(Rec()->put_FramesPerStack(1)) || !ComputeFromMarks(true)) return false;
    } else {
      const double depth = (n - 1) * s;
      double v = value;
      double step = 0;
      // In this special mode the focus drive's smallest step limits how finely the depth can be
      // split. Depth 8 and step 0.5 give 17.5, cut to 17 slices, so a request for 40 becomes 17 at
      // interval 0.5.
      if (IsSpecial(1) && focus_ && SUCCEEDED(focus_->MinStackStep(&step)) && step > 0) {
        const double most = static_cast<LONG>(depth / step + 1.5);
        if (v >= most) v = most;
      }
      // The depth stays: only with two slices or more is there an interval to share it.
      if (s != 0 && v >= 2) s = depth / (v - 1);
      if (s == 0 || v < 2) v = 1;
      if (FAILED(Rec()->put_FrameSpacing(s)) || FAILED(Rec()->put_FramesPerStack(static_cast<LONG>(v)))) return false;
      // The recording takes the whole part, while the unrounded count is kept so that SetInterval
      // can recover the exact depth from it.
      fractionalSlices_ = v;
      RecomputeMarks();
    }
  } else {
    double range = 0;
    if (!ZDriveSelected() || FAILED(zfin_->GetMaxScanSize(&range))) return false;
    double v = whole;
    // The stack must fit the drive's travel: range 100 at interval 2 allows 51 slices. A zero
    // interval skips the limit and with it the division.
    if (s > 0) v = std::min(v, static_cast<double>(static_cast<LONG>(range / s + 1)));
    // Half the depth as offset puts the focus in the middle of the stack; 51 slices at interval 2
    // give 50.
    if (FAILED(Rec()->put_Sample0Z((v - 1) * s * 0.5)) || FAILED(Rec()->put_FramesPerStack(static_cast<LONG>(v))))
      return false;
    RecomputeMarks();
  }
  UpdateRangeLines();
  Announce({10, 3, 4, 7, 14, 15});
  return true;
}

bool CStackCommandGroup::SetInterval(double value) {
  LONG n = 0;
  double s = 0, z = 0;
  if (!ReadStack(n, s, z)) return false;
  if (mode_ == kZSectioning) {
    // Taken before the new interval is written, because CurrentSlice divides the offset by the
    // interval in the recording.
    const LONG slice = CurrentSlice();
    // The interval is read back so that the offset matches what the recording holds. The slice
    // number stays and the offset follows: slice 3 going from interval 2 to 1 moves z from 4 to 2.
    if (FAILED(Rec()->put_FrameSpacing(value)) || FAILED(Rec()->get_FrameSpacing(&s)) ||
        FAILED(Rec()->put_Sample0Z((slice - 1) * s)))
      return false;
    RecomputeMarks();
  } else if (mode_ == kMarks) {
    if (value <= 0) return false;  // the depth cannot be shared by no interval
    // The fractional count is used while it still rounds to the recorded one; otherwise the count
    // was changed elsewhere and replaces it. This stops the depth drifting: 6 slices at 2 changed
    // to interval 4 give 3.5, stored as 4, and going back to 2 finds depth 10 and 6 slices again.
    if (std::fabs(fractionalSlices_ - n) > 0.5) fractionalSlices_ = n;
    double v = value;
    const double depth = (fractionalSlices_ - 1) * s;
    // Caps the stack at 200 slices by widening the interval. Depth 100 at 0.1 would need 1001, so
    // the interval becomes 100 / 199, about 0.5.
    if (depth / v + 1.5 > 200) v = depth / 199;
    if (v <= 0) return false;
    fractionalSlices_ = depth / v + 1;
    n = static_cast<LONG>(fractionalSlices_ + 0.5);
    if (FAILED(Rec()->put_FrameSpacing(v)) || FAILED(Rec()->put_FramesPerStack(n))) return false;
    RecomputeMarks();
  } else {
    double range = 0;
    if (!ZDriveSelected() || FAILED(zfin_->GetMaxScanSize(&range))) return false;
    double v = value;
    // The widest interval that fits the travel: range 100 with 5 slices allows 25. One slice has
    // no gaps, so the limit and its division by zero are skipped.
    if (n >= 2) v = std::min(v, range / (n - 1));
    if (FAILED(Rec()->put_Sample0Z((n - 1) * v * 0.5)) || FAILED(Rec()->put_FrameSpacing(v))) return false;
    RecomputeMarks();
  }
  UpdateRangeLines();
  Announce({0, 7, 10, 14, 15});
  return true;
}

// Makes the focus count as the given slice by rewriting the offset; the focus itself does not
// move. Slices count from 1, so slice 1 means offset 0. In marks mode the marks are left where
// they were set.
bool CStackCommandGroup::SetCurrentSlice(double value) {
  LONG n = 0;
  double s = 0, z = 0;
  if (!ReadStack(n, s, z) || FAILED(Rec()->put_Sample0Z((value - 1) * s))) return false;
  if (mode_ != kMarks) RecomputeMarks();
  UpdateRangeLines();
  Announce({14, 15});
  return true;
}

// Fits the stack to the marks by adjusting either the count or the interval, then moves one mark
// so that their distance is a whole number of intervals. firstFixed tells which mark must not
// move.
bool CStackCommandGroup::ComputeFromMarks(bool firstFixed) {
  LONG n = 0;
  double s = 0, z = 0;
  if (!ReadStack(n, s, z)) return false;
  const double depth = std::fabs(lastMark_ - firstMark_);
  double minimum = 0, maximum = 0;
  if (!IntervalRange(minimum, maximum)) return false;
  auto slicesFor = [&](double interval) {
    if (interval <= 0) return LONG{1};
    // Adding 1.5 before cutting rounds the gaps to the nearest whole number and adds the extra
    // slice: depth 10 at interval 3 gives 4.83, so 4 slices.
    return std::clamp(static_cast<LONG>(depth / interval + 1.5), LONG{1}, kMaxSlices);
  };
  auto moveOther = [&](LONG slices, double interval) {
    const double length = (slices - 1) * interval;
    // The free mark moves along the existing direction. With marks 0 and 10, 4 slices at 3 and the
    // first fixed, the last becomes 9.
    if (firstMark_ > lastMark_) {
      if (firstFixed) lastMark_ = firstMark_ - length; else firstMark_ = lastMark_ + length;
    } else {
      if (firstFixed) lastMark_ = firstMark_ + length; else firstMark_ = lastMark_ - length;
    }
  };
  auto lower = [&] { return std::min(firstMark_, lastMark_); };
  // A count below 2 is handled here as well, since the other branch divides by n - 1.
  if (keepInterval_ == 1 || n < 2) {
    // The inner max keeps the bounds in order, which std::clamp requires, should the reported
    // minimum exceed the maximum.
    if (keepInterval_ != 1) s = std::clamp(s, minimum, std::max(minimum, maximum));
    n = slicesFor(s);
    moveOther(n, s);
    // lower() runs after moveOther, so the offset is measured from the mark's new place.
    if (FAILED(Rec()->put_Sample0Z(focusPosition_ - lower())) || FAILED(Rec()->put_FramesPerStack(n))) return false;
    if (keepInterval_ != 1 && FAILED(Rec()->put_FrameSpacing(s))) return false;
  } else {
    // The count stays and the interval gives way. If the limits change the interval, the free mark
    // follows: depth 1000 with 5 slices and maximum 200 ends as depth 800.
    s = std::clamp(depth / (n - 1), minimum, std::max(minimum, maximum));
    moveOther(n, s);
    if (FAILED(Rec()->put_Sample0Z(focusPosition_ - lower())) || FAILED(Rec()->put_FrameSpacing(s))) return false;
  }
  fractionalSlices_ = n;
  return true;
}

bool CStackCommandGroup::Page(LONG id) {
  if (!IsScanModeOf({4, 5})) return false;
  const int before = mode_;
  LONG n = 0;
  double s = 0, z = 0;
  if (!ReadStack(n, s, z)) return false;
  // Modes 1 and 2 may stay; any other special mode is replaced by 1.
  auto correctSpecial = [&] { return IsSpecial(1) || IsSpecial(2) || WriteSpecial(1); };
  if (id == 12) {
    mode_ = kZSectioning;
    if (!correctSpecial()) return false;
    // An offset outside the stack means the focus is not within it. The focus then goes to the
    // first slice, which makes the offset 0.
    if (z < 0 || z > (n - 1) * s) {
      // A cancelled warning leaves the focus and the stack where they are.
      if (WorkingDistanceAllows(z)) {
        if (!MoveFocusTo(focusPosition_ - z) || FAILED(Rec()->put_Sample0Z(0))) return false;
      }
    }
  } else if (id == 11) {
    RecomputeMarks();
    mode_ = kMarks;
    if (!correctSpecial()) return false;
  } else {
    // Set before SetSlices and SetInterval run below, because both choose their rule by mode_.
    mode_ = kZDrive;
    VARIANT_BOOL levelled = VARIANT_FALSE;
    if (!WriteSpecial(4) || !ZDriveSelected() || FAILED(zfin_->Leveling(&levelled))) return false;
    // The focus goes to the middle of the existing stack: focus 100, z 2 and 5 slices at 2 give
    // bottom 98 and target 102.
    const double half = (n - 1) * 0.5 * s;
    if (!MoveFocusTo(focusPosition_ - z + half) || FAILED(Rec()->put_Sample0Z(half))) return false;
    // Sending the present values through the setters applies the drive's travel limits to them.
    if (!SetSlices(n) || !SetInterval(s)) return false;
  }
  if (mode_ != before && GetStore()) GetStore()->SetSharedLong(3, mode_);
  Announce({11, 12, 13, 14, 15, 17, 1, 2, 3, 4, 0, 18, 19, 20});
  return true;
}

bool CStackCommandGroup::MoveToSlice(LONG id) {
  LONG n = 0;
  double s = 0, z = 0;
  if (!ReadStack(n, s, z)) return false;
  // In marks mode the middle is the exact centre, which may fall between slices; elsewhere it is a
  // slice. For 4 slices at interval 2 that is 3 against 2.
  const double m = mode_ == kMarks ? (id == 18 ? 0 : id == 19 ? (n - 1) * s * 0.5 : (n - 1) * s)
                                   : (id == 18 ? 0 : id == 19 ? static_cast<LONG>(n * 0.5 + 0.5 - 1) : n - 1) * s;
  const double target = focusPosition_ - z + m;
  if (!MoveFocusTo(target)) return false;
  // The move is taken as made now, not when the drive reports it: the report
  // may be heard inside the scan started below, while the recording holds
  // that scan's one plane and before it gets its own settings back, and the
  // next move would start from a stack left where it was. The report then
  // moves nothing more.
  if (mode_ != kMarks && FAILED(Rec()->put_Sample0Z(m))) return false;
  FocusMovedTo(target);
  Announce({4});
  if (GetStore()) GetStore()->NotifySharedValue(5);
  return true;
}

bool CStackCommandGroup::EqualResolution(bool fastZLine) {
  LONG n = 0;
  double s = 0, z = 0;
  if (!ReadStack(n, s, z)) return false;
  if (fastZLine) {
    // The depth is taken with the old interval, since the interval is read again after the special
    // mode has changed.
    const double depth = (n - 1) * s;
    if (!WriteSpecial(IsSpecial(2) ? 1 : 2) || FAILED(Rec()->get_FrameSpacing(&s))) return false;
    if (s != 0 && FAILED(Rec()->put_FramesPerStack(std::min(static_cast<LONG>(depth / s + 1.5), kMaxSlices))))
      return false;
  } else {
    double pixel = 0;
    if (FAILED(Rec()->SampleSpacing(&pixel))) return false;
    // With one slice there is no interval to match, so this succeeds without writing or announcing
    // anything.
    if (pixel == 0 || n == 1) return true;
    // Marks mode keeps the depth by changing the count: 5 slices at 2 with pixel 0.5 become 17.
    // The other modes keep the count, and the depth changes.
    if (mode_ == kMarks) {
      n = std::min(static_cast<LONG>((n - 1) * s / pixel + 1.5), kMaxSlices);
      if (FAILED(Rec()->put_FramesPerStack(n))) return false;
    }
    if (FAILED(Rec()->put_FrameSpacing(pixel))) return false;
  }
  RecomputeMarks();
  UpdateRangeLines();
  Announce({3, 10, 4, 0, 7});
  return true;
}

void CStackCommandGroup::AnnounceOptimal(bool withUndo) {
  Announce({0, 3, 10, 4, 7, 7, 10, 3, 0, 4, 14, 15, 5, 1, 2, 17});
  if (withUndo) Announce({23});
}

// Sets the interval to half the thinnest optical slice and keeps the depth, with snapshots before
// and after for the undo. Thicknesses 1.2 and 0.8 give interval 0.4, so 5 slices at 2 become 21.
bool CStackCommandGroup::OptimalInterval() {
  if (!undo_ || !undo_->before.Take()) return false;
  std::vector<SliceItem> items;
  if (!ChannelThicknesses(items, false) || items.empty()) return false;
  double t = items.front().thickness;
  for (const SliceItem& item : items) t = std::min(t, item.thickness);
  if (t <= 0) return false;
  LONG n = 0;
  double s = 0, z = 0;
  if (!ReadStack(n, s, z)) return false;
  const double half = t * 0.5;
  // Worked out before SetInterval, which changes the depth or the count that this needs.
  const LONG slices = static_cast<LONG>((n - 1) * s / half + 1.5);
  if (!SetInterval(half) || !SetSlices(slices) || !undo_->after.Take()) return false;
  AnnounceOptimal(true);
  return true;
}

bool CStackCommandGroup::OptimalPinholes() {
  if (!undo_ || !undo_->before.Take()) return false;
  CComVariant ignored;
  // The reply is not looked at; success of the call decides.
  if (FAILED(LateCall(Tools(), u"CalculateOptimalPinholes", DISPATCH_METHOD, {}, &ignored))) return false;
  if (!undo_->after.Take()) return false;
  Announce({23});
  return true;
}

bool CStackCommandGroup::Undo() {
  if (!undo_ || !undo_->before.Restore()) return false;
  AnnounceOptimal(false);
  return true;
}

BOOL CStackCommandGroup::ExecuteStack(LONG id) {
  switch (id) {
    case 1: case 2: {
      (id == 1 ? firstMark_ : lastMark_) = focusPosition_;
      // The mark just set at the focus is the one held fixed; the other one gives way.
      if (!ComputeFromMarks(id == 1)) return FALSE;
      UpdateRangeLines();
      Announce({3, 10, 4, 7, id == 1 ? 14 : 15, 0, 1, 2, 14, 15});
      return TRUE;
    }
    case 5: {
      LONG n = 0;
      if (!Rec() || FAILED(Rec()->get_FramesPerStack(&n))) return FALSE;
      // Makes the focus the middle slice without moving it: slice 3 of 5, and the lower middle, 2,
      // of 4.
      if (!SetCurrentSlice(static_cast<LONG>(n * 0.5 + 0.5))) return FALSE;
      Announce({4});
      return TRUE;
    }
    case 8: case 9:
      keepInterval_ = id == 8 ? 1 : 0;
      Announce({8, 9});
      return TRUE;
    case 11: case 12: case 13: return Page(id);
    case 16: return EqualResolution(false);
    case 17: return EqualResolution(true);
    case 18: case 19: case 20: return MoveToSlice(id);
    case 21: return OptimalInterval();
    case 22: return OptimalPinholes();
    case 23: return Undo();
    case 27: {
      if (!Rec() || FAILED(Rec()->put_UseBCCorrection(UseBcCorrection() ? VARIANT_FALSE : VARIANT_TRUE))) return FALSE;
      AnnounceRange(28, 32);
      return TRUE;
    }
    case 28: case 29: {
      VARIANT_BOOL stored = VARIANT_FALSE;
      if (!Rec()) return FALSE;
      // The stored position is zeroed before the reference is taken, and the command succeeds when
      // the call also reports it as stored.
      if (FAILED(id == 28 ? Rec()->put_FocusPosABC1(0) : Rec()->put_FocusPosABC2(0))) return FALSE;
      return SUCCEEDED(id == 28 ? Rec()->SetABC1Reference(&stored) : Rec()->SetABC2Reference(&stored)) && stored;
    }
    case 30: case 31: {
      double offset = 0;
      if (!Rec() || FAILED(id == 30 ? Rec()->get_FocusPosABC1(&offset) : Rec()->get_FocusPosABC2(&offset))) return FALSE;
      return MoveFocusTo(focusPosition_ - offset);
    }
    case 32: {
      abcTest_ = abcTest_ ? 0 : 1;
      VARIANT_BOOL done = VARIANT_FALSE;
      // The correction runs when the test is switched on; switching it off calls nothing.
      if (abcTest_ && (!Rec() || FAILED(Rec()->DoZCorrection(&done)))) return FALSE;
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace frontis
