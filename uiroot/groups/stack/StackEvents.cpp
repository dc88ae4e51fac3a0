// The stack group's answers to the focus, the range-selection image, the
// host's other events and the shared values.
#include <algorithm>
#include <cmath>

#include "uiroot/groups/stack/StackCommandGroup.h"

namespace frontis {

namespace {

// Compares without regard to case for the letters A to Z; other bytes must match exactly. The loop
// stops at the end of the shorter string, and the last comparison then holds only if both ended
// there, so "Dsp1" does not match "Dsp10". A null name matches nothing.
bool IsNamedNoCase(const char* name, const char* expected) {
  if (!name) return false;
  for (; *name && *expected; ++name, ++expected) {
    char a = *name, b = *expected;
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return *name == *expected;
}

}  // namespace

// Works out which of the three lines of the range-selection image was dragged by comparing them
// with the last known focus line and with Sample0Z. It then rewrites the stack to fit and puts the
// lines back where the resulting stack really begins and ends.
void CStackCommandGroup::RangeLineMoved() {
  if (!NotScanning() || !Kqv()) return;
  double upper = 0, lower = 0, current = 0;
  if (FAILED(Kqv()->get_SelectedUpperPosition(&upper)) || FAILED(Kqv()->get_SelectedLowerPosition(&lower)) ||
      FAILED(Kqv()->get_SelectedCurrentPosition(&current)))
    return;
  if (std::fabs(current - selection_) > 0.0001) {
    // The current line moved: the focus follows, and its events move the rest.
    const double move = current - selection_;
    // The line is put back before the focus moves, because FocusMovedTo adds the distance to the
    // line's position. Dragged from 10 to 12, it returns to 10, the focus moves by 2 and the focus
    // event brings the line to 12; without the reset it would end at 14.
    if (FAILED(Kqv()->put_SelectedCurrentPosition(selection_)) || !focus_ || FAILED(focus_->MoveRelative(move))) return;
    return;
  }
  LONG n = 0;
  double s = 0, z = 0, minimum = 0, maximum = 0;
  if (!ReadStack(n, s, z) || !IntervalRange(minimum, maximum)) return;
  // Sample0Z is the distance from the focus down to the first slice. If the lower line no longer
  // lies at that distance it was the one dragged; otherwise the upper line is taken as moved.
  const bool lowerMoved = std::fabs(current - lower - z) > 0.00001;
  // Of the 1.5, 1 is for the slice that closes the last interval and 0.5 makes the cast round to
  // nearest. A length of 10 with an interval of 3 gives 4.83, so 4 slices spanning 9. An interval
  // of zero keeps the present count.
  auto slicesOver = [&](double length) {
    return s > 0 ? std::clamp(static_cast<LONG>(length / s + 1.5), LONG{1}, kMaxSlices) : n;
  };
  // The inner max keeps the upper bound from falling below the lower one, for which std::clamp is
  // undefined. With fewer than two slices there is no interval to derive, so the present one
  // stays.
  auto intervalOver = [&](double length) {
    return n >= 2 ? std::clamp(length / (n - 1), minimum, std::max(minimum, maximum)) : s;
  };
  if (mode_ == kZDrive) {
    double range = 0;
    if (!ZDriveSelected() || FAILED(zfin_->GetMaxScanSize(&range))) return;
    // With the z-drive the stack lies symmetrically about the focus, so the dragged line gives
    // half the span and the other line mirrors it. Half a span of 5 at an interval of 2 gives 6
    // slices, from 5 below the focus to 5 above.
    const double half = lowerMoved ? current - lower : upper - current;
    if (keepInterval_) {
      if (s > 0) n = std::clamp(static_cast<LONG>(2 * half / s + 1.5), LONG{1}, static_cast<LONG>(range / s + 1.5));
    } else if (n >= 2) {
      s = std::max(std::min(2 * half / (n - 1), range / (n - 1)), minimum);
    }
    lower = current - (n - 1) * s * 0.5;
    upper = lower + (n - 1) * s;
    if (FAILED(Rec()->put_Sample0Z((n - 1) * s * 0.5)) || FAILED(Rec()->put_FrameSpacing(s)) ||
        FAILED(Rec()->put_FramesPerStack(n)))
      return;
  } else if (lowerMoved) {
    // The dragged line may not pass the other mark or, outside the marks page, the focus line.
    lower = mode_ == kMarks ? std::min(lower, upper) : std::min(lower, current);
    if (keepInterval_)
      n = slicesOver(upper - lower);
    else
      s = intervalOver(upper - lower);
    if (mode_ == kMarks) {
      if (FAILED(Rec()->put_Sample0Z(current - lower))) return;
    } else {
      // Rounds the distance to whole intervals so that one slice falls exactly on the focus. With
      // a distance of 7 and an interval of 2, j is 4, Sample0Z becomes 8 and the lower line snaps
      // to 8 below the focus.
      const LONG j = s > 0 ? static_cast<LONG>((current - lower) / s + 1.5 - 1) : 0;
      if (FAILED(Rec()->put_Sample0Z(j * s))) return;
      lower = current - j * s;
    }
    if (FAILED(Rec()->put_FramesPerStack(n)) || FAILED(Rec()->put_FrameSpacing(s))) return;
    upper = lower + (n - 1) * s;
  } else {
    upper = mode_ == kMarks ? std::max(upper, lower) : std::max(upper, current);
    if (keepInterval_) {
      n = slicesOver(upper - lower);
      if (FAILED(Rec()->put_FramesPerStack(n))) return;
    } else {
      s = intervalOver(upper - lower);
      if (mode_ != kMarks) {
        const LONG j = s > 0 ? static_cast<LONG>(z / s + 1.5 - 1) : 0;
        if (FAILED(Rec()->put_Sample0Z(j * s))) return;
        lower = current - j * s;
      }
      if (FAILED(Rec()->put_FrameSpacing(s))) return;
    }
    // Taken from the count and the interval, not from the drag, so the line shows the stack's real
    // end after rounding.
    upper = lower + (n - 1) * s;
  }
  Kqv()->put_SelectedLowerPosition(lower);
  Kqv()->put_SelectedUpperPosition(upper);
  RecomputeMarks();
  Announce({10, 3, 0, 7, 14, 15, 4});
}

void CStackCommandGroup::OnEvent(LONG eventNumber, const VARIANT&) {
  switch (eventNumber) {
    case 5:
    case 1002:
      // A recording taken in (a restart's, a loaded one): the marks show its
      // stack, unless the user is marking one (the marks then make the stack).
      if (mode_ != kMarks || firstMark_ == lastMark_) RecomputeMarks();
      Announce({7});
      AnnounceRange(10, 15);
      Announce({3, 0, 4, 5, 1, 2, 17, 6});
      AnnounceRange(27, 31);
      break;
    case 1001:
      RebuildSliceList();
      // Called for its side effect: it drops the undo values once the recording no longer matches
      // the state after the optimal command.
      if (undo_) undo_->before.StillEqual(undo_->after);
      FireCommandListChanged(24);
      Announce({24, 25, 21, 26});
      break;
    case 7: RangeLineMoved(); break;
    default: break;
  }
}

void CStackCommandGroup::FocusMovedTo(double position) {
  // The shift must be taken before focusPosition_ is overwritten below, since the stack, the lines
  // and the references all move by it.
  const double delta = position - focusPosition_;
  LONG n = 0;
  double z = 0, current = 0, reference = 0;
  // Adding the shift to Sample0Z holds a marked stack still: if the focus goes up by 3 and
  // Sample0Z from 5 to 8, the first slice remains at the same height. A single slice has no range
  // to hold.
  if (mode_ == kMarks && Rec() && SUCCEEDED(Rec()->get_FramesPerStack(&n)) && n >= 2 &&
      SUCCEEDED(Rec()->get_Sample0Z(&z)))
    Rec()->put_Sample0Z(z + delta);
  if (Kqv() && SUCCEEDED(Kqv()->get_SelectedCurrentPosition(&current))) {
    Kqv()->put_SelectedCurrentPosition(current + delta);
    selection_ = current + delta;
    if (GetStore()) GetStore()->SetSharedDouble(2, selection_);
  }
  if (Rec()) {
    if (SUCCEEDED(Rec()->get_FocusPosABC1(&reference))) Rec()->put_FocusPosABC1(reference + delta);
    if (SUCCEEDED(Rec()->get_FocusPosABC2(&reference))) Rec()->put_FocusPosABC2(reference + delta);
    VARIANT_BOOL done = VARIANT_FALSE;
    if (abcTest_ && UseBcCorrection()) Rec()->DoZCorrection(&done);
  }
  focusPosition_ = position;
  UpdateRangeLines();
}

void CStackCommandGroup::OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                                                 const VARIANT& value) {
  if (eventNumber == 5 && objectName && std::string(objectName) == "Focus") {
    VARIANT p;
    VariantInit(&p);
    if (FAILED(VariantChangeType(&p, &value, 0, VT_R8))) return;
    if (propertyNumber == 1) {
      // Property 1 is handled as a movement that shifts lines and references; property 2 below
      // merely takes over the position and recomputes the marks.
      FocusMovedTo(p.dblVal);
    } else if (propertyNumber == 2) {
      focusPosition_ = p.dblVal;
      UpdateRangeLines();
      RecomputeMarks();
      Announce({1, 2, 14, 15, 28, 29});
    }
    return;
  }
  auto scanAnnouncements = [&] { Announce({3, 0, 4, 5, 1, 2, 17, 21, 22, 23, 11, 12, 13}); };
  auto listChanged = [&] {
    RebuildSliceList();
    if (undo_) undo_->before.StillEqual(undo_->after);
    FireCommandListChanged(24);
    // The selected channel's thickness is read again with its list.
    Announce({24, 25, 21, 26, 23});
  };
  switch (eventNumber) {
    case 2: {  // the objectives changed
      CComBSTR objective;
      if (MicroscopeCtl() && Rec() && SUCCEEDED(MicroscopeCtl()->get_Objective(&objective)))
        Rec()->put_Objective(objective);
      // The z-drive page cannot stay open when the drive is no longer usable, so the group falls
      // back to Z sectioning, which is command 12.
      if (mode_ == kZDrive && !ZDriveUsable()) Page(12);
      Announce({11, 12, 13});
      break;
    }
    case 8:
      if (IsNamedNoCase(objectName, "Dsp1")) scanAnnouncements();
      break;
    case 33: {
      if (IsNamedNoCase(objectName, "ScanControl") && propertyNumber == 1200) {
        scanAnnouncements();
        break;
      }
      for (const char* name : {"DataAcquire", "TrackAcquire", "RatioTrack1", "RatioTrack2", "RatioChannel1",
                               "RatioChannel2", "TrackAddNew", "TrackRemove", "MultiplexOrder", "DataColorRef"})
        if (IsNamedNoCase(objectName, name)) {
          // The break that follows leaves just the loop over names; the later name tests in this
          // case still run.
          listChanged();
          AnnounceRange(27, 32);
          Announce({7});
          break;
        }
      for (const char* name : {"OBJREV", "AotfAcquire", "DetectionFilter", "LaserAcquire", "PinholeDiameter",
                               "FrameSpacing", "ZovWavelength"})
        if (IsNamedNoCase(objectName, name)) {
          listChanged();
          break;
        }
      if (IsNamedNoCase(objectName, "ScanMode") && IsScanModeOf({4, 5})) {
        // The page mode follows the recording's scan mode in both directions: mode 4 opens the
        // z-drive page, and leaving it returns to Z sectioning, while a marks page is left alone.
        if (IsSpecial(4))
          mode_ = kZDrive;
        else if (mode_ == kZDrive)
          mode_ = kZSectioning;
        Announce({7});
        AnnounceRange(10, 15);
        Announce({3, 0, 4, 5, 1, 2, 17});
      }
      if (IsNamedNoCase(objectName, "DetectionMode")) {
        AnnounceRange(27, 32);
        Announce({7});
      }
      break;
    }
    default: break;
  }
}

void CStackCommandGroup::OnSharedValueChanged(LONG index, const VARIANT&) {
  CCommandGroupList* store = GetStore();
  if (!store) return;
  ULONG value = 0;
  switch (index) {
    case 0:
    case 1:
      // Both values are read whichever of the two changed, so channel and track are refreshed
      // together before the list is rebuilt.
      if (store->GetSharedLong(0, value)) selectedChannel_ = static_cast<LONG>(value);
      if (store->GetSharedLong(1, value)) selectedTrack_ = static_cast<LONG>(value);
      RebuildSliceList();
      Announce({24});
      break;
    case 2: store->GetSharedDouble(2, selection_); break;
    case 3:
      // The shared value uses the numbers of Mode, while Page expects command ids: 0 becomes 12, 1
      // becomes 11 and 2 becomes 13. A value equal to the present mode does nothing.
      if (store->GetSharedLong(3, value) && value <= 2 && static_cast<int>(value) != mode_)
        Page(value == 0 ? 12 : value == 1 ? 11 : 13);
      break;
    default: break;
  }
}

}  // namespace frontis
