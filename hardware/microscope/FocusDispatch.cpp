/*
 * Turns the calls of the IFocus automation interface into calls on a CFocusOle device. Apart from
 * bRebootAll, the members wrap a small lambda in Answer, when there is a result to hand back, or
 * in Do, when there is none. The lambdas hold the rules of this layer: they convert between the
 * user's frame and the device's frame with UserZeroOffset, turn SHORT flags into bools, and check
 * IsSectioning so that a running z-section is not disturbed. Work that must not block goes to the
 * device's Thread methods, while the Wait methods are passed through without a section check.
 */
#include "hardware/microscope/FocusDispatch.h"

#include "hardware/core/ErrorReport.h"
#include "hardware/microscope/FocusOle.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

// Compared with Kind(): both kinds take the quick start that has a speed, and the first also has a
// fixed answer for the manual switch.
constexpr long kFocusFs = 542, kFocusTolmarin = 541;

// A first start of a series only for exactly 1 (-1, a VARIANT_TRUE, is not).
bool FirstStart(SHORT flag) { return flag == 1; }

}  // namespace

// Works on the whole device registry, whichever object it is called on, so it checks the result
// pointer itself instead of using Answer. With no devices the answer is yes.
STDMETHODIMP FocusDispatch::bRebootAll(SHORT* result) {
  if (!result) return E_POINTER;
  bool all = true;
  // RebootDevice stands left of the && so that it runs for each device even after a failure. If
  // the first of three fails, the other two are still rebooted and the answer is no; with the
  // operands swapped they would be skipped.
  for (CFocusOle* device : CFocusOle::Devices().All()) all = device->RebootDevice() && all;
  *result = YesNo(all);
  return S_OK;
}

STDMETHODIMP FocusDispatch::get_dPosition(double* value) {
  // With a device reading of 250 and an offset of -200 the user sees 50; writing 50 back gives 50
  // + 200 = 250 for the device.
  return Answer(value, [](CFocusOle& o) { return o.ReadPosition(true) + o.UserZeroOffset(); });
}
STDMETHODIMP FocusDispatch::put_dPosition(double value) {
  return Do([value](CFocusOle& o) {
    // A request during a section is dropped, and the bool from the move is not passed on, so the
    // caller has to read the position or bIsBusy to follow the move.
    if (!o.IsSectioning()) o.MoveToPositionThread(value - o.UserZeroOffset());
  });
}
STDMETHODIMP FocusDispatch::get_lZStepMode(LONG* mode) {
  return Answer(mode, [](CFocusOle& o) { return LONG(o.GetZStepMode()); });
}
STDMETHODIMP FocusDispatch::put_lZStepMode(LONG mode) {
  return Do([mode](CFocusOle& o) {
    // The mask keeps the two low bits, so the device gets 0 to 3: 5 becomes 1, 4 becomes 0 and -1
    // becomes 3.
    if (!o.IsSectioning()) o.SetZStepMode(mode & 3);
  });
}
STDMETHODIMP FocusDispatch::get_dUpperLimit(double* limit) {
  // The limits are shifted by the same offset as the position, so a client can compare them
  // directly.
  return Answer(limit, [](CFocusOle& o) { return o.GetUpperLimit() + o.UserZeroOffset(); });
}
STDMETHODIMP FocusDispatch::put_dUpperLimit(double limit) {
  return Do([limit](CFocusOle& o) {
    if (!o.IsSectioning()) o.SetUpperLimit(limit - o.UserZeroOffset());
  });
}
STDMETHODIMP FocusDispatch::get_dLowerLimit(double* limit) {
  return Answer(limit, [](CFocusOle& o) { return o.GetLowerLimit() + o.UserZeroOffset(); });
}
STDMETHODIMP FocusDispatch::put_dLowerLimit(double limit) {
  return Do([limit](CFocusOle& o) {
    if (!o.IsSectioning()) o.SetLowerLimit(limit - o.UserZeroOffset());
  });
}
STDMETHODIMP FocusDispatch::get_dRefractionCorrection(double* factor) {
  return Answer(factor, [](CFocusOle& o) { return o.GetRefractionCorr(); });
}
STDMETHODIMP FocusDispatch::put_dRefractionCorrection(double factor) {
  return Do([factor](CFocusOle& o) {
    // A factor is not a position, so no offset is applied.
    if (!o.IsSectioning()) o.SetRefractionCorr(factor);
  });
}
STDMETHODIMP FocusDispatch::get_bSwitchOnManual(SHORT* on) {
  return Answer(on, [](CFocusOle& o) {
    // This kind answers on without its focus mode being read.
    if (o.Kind() == kFocusFs) return SHORT(1);
    // Presetting 1 makes a device that does not fill in the mode count as switched on.
    long mode = 1;
    o.GetFocusMode(mode, 4);
    return YesNo(mode != 0);
  });
}
STDMETHODIMP FocusDispatch::put_bSwitchOnManual(SHORT on) {
  return Do([on](CFocusOle& o) {
    // The comparison reduces any nonzero flag to 1, so a VARIANT_TRUE of -1 does not reach the
    // device as -1.
    if (!o.IsSectioning()) o.SetFocusMode(on != 0, 4);
  });
}
STDMETHODIMP FocusDispatch::get_bLimits(SHORT* on) {
  return Answer(on, [](CFocusOle& o) {
    // Here the preset is 0, so an unanswered query counts as limits off, the opposite of the
    // manual switch.
    long mode = 0;
    o.GetFocusMode(mode, 5);
    return YesNo(mode != 0);
  });
}
STDMETHODIMP FocusDispatch::put_bLimits(SHORT on) {
  // There is no section check, so the limits can be switched while a section runs.
  return Do([on](CFocusOle& o) { o.SetFocusMode(on != 0, 5); });
}
STDMETHODIMP FocusDispatch::get_bConnectZfinToFocus(SHORT* on) {
  return Answer(on, [](CFocusOle& o) { return YesNo(o.GetConnectZfinToFocus()); });
}
STDMETHODIMP FocusDispatch::put_bConnectZfinToFocus(SHORT on) {
  return Do([on](CFocusOle& o) { o.SetConnectZfinToFocus(on != 0); });
}

STDMETHODIMP FocusDispatch::GoToWorkPosition(SHORT work) {
  return Do([work](CFocusOle& o) {
    if (!o.IsSectioning()) o.WorkPosition(work != 0);
  });
}
STDMETHODIMP FocusDispatch::MoveToPositionCorr(double position, SHORT absolute, SHORT* result) {
  return Answer(result, [position, absolute](CFocusOle& o) {
    // During a section the answer is 1 although no move is made, so a 1 does not prove that the
    // focus moved.
    if (o.IsSectioning()) return SHORT(1);
    // Only a target is converted. With an offset of -200, an absolute 50 becomes 250, while a
    // relative 50 stays 50 because a distance is the same in both frames.
    const double value = absolute ? position - o.UserZeroOffset() : position;
    return YesNo(o.MoveToPosCorrThread(value, absolute != 0));
  });
}
STDMETHODIMP FocusDispatch::Zero() {
  return Do([](CFocusOle& o) {
    if (o.IsSectioning()) return;
    // The offset becomes the negated reading, so a reading of 250 gives -250 and then shows as 0.
    // It is taken before ZeroPosition so that it reflects the place where the user asked for zero.
    // On an FS stand the offset is left alone.
    if (!CKqvObject::IsFsStand()) o.SetUserZeroOffset(-o.ReadPosition(true));
    o.ZeroPosition();
  });
}
STDMETHODIMP FocusDispatch::bZSectStart(double position, double step, double height, SHORT* result) {
  return Answer(result, [=](CFocusOle& o) {
    // The && keeps a second start from reaching a device that is already in a section; the answer
    // is then no. Step and height are distances and stay unshifted.
    return YesNo(!o.IsSectioning() && o.ZSectStartThread(position - o.UserZeroOffset(), step, height));
  });
}
STDMETHODIMP FocusDispatch::bZSectFinish(SHORT* result) {
  // The check is reversed here: finishing makes sense only for a section that is running,
  // otherwise the answer is no.
  return Answer(result, [](CFocusOle& o) { return YesNo(o.IsSectioning() && o.ZSectFinishThread()); });
}
STDMETHODIMP FocusDispatch::bGoWithSpeed(double speed, SHORT* result) {
  return Answer(result, [speed](CFocusOle& o) { return YesNo(o.GoWithSpeed(speed)); });
}
STDMETHODIMP FocusDispatch::bIsBusy(SHORT* busy) {
  return Answer(busy, [](CFocusOle& o) { return YesNo(o.IsBusy()); });
}
STDMETHODIMP FocusDispatch::dFocusStep(double* step) {
  return Answer(step, [](CFocusOle& o) { return o.ReadStep(); });
}
STDMETHODIMP FocusDispatch::bIsZSectEnable(SHORT* enabled) {
  // Asks for idleness and not just for the absence of a section, so another worker job also makes
  // the answer no.
  return Answer(enabled, [](CFocusOle& o) { return YesNo(o.IsIdle()); });
}
STDMETHODIMP FocusDispatch::bZSectStep(SHORT* result) {
  return Answer(result, [](CFocusOle& o) { return YesNo(o.IsSectioning() && o.ZSectStepThread()); });
}
STDMETHODIMP FocusDispatch::bZSectStartZfin(double position, double step, double height, SHORT* result) {
  return Answer(result,
                [=](CFocusOle& o) { return YesNo(!o.IsSectioning() && o.ZSectStartZfin(position, step, height)); });
}
STDMETHODIMP FocusDispatch::bZSectStepZfin(SHORT* result) {
  return Answer(result, [](CFocusOle& o) { return YesNo(o.IsSectioning() && o.ZSectStepZfin()); });
}
STDMETHODIMP FocusDispatch::bZSectFinishZfin(SHORT* result) {
  return Answer(result, [](CFocusOle& o) { return YesNo(o.IsSectioning() && o.ZSectFinishZfin()); });
}
STDMETHODIMP FocusDispatch::bGetStepPosition(LONG* position, SHORT* result) {
  return Answer(result, [position](CFocusOle& o) {
    // Without a place for the count the answer is 0 and the device is not read. The count is in
    // steps, so the user offset is not added.
    if (!position) return SHORT(0);
    *position = LONG(o.ReadStepPosition());
    return SHORT(1);
  });
}
STDMETHODIMP FocusDispatch::FindEndDoAbort() {
  return Do([](CFocusOle& o) { o.FindEndAbort(); });
}
STDMETHODIMP FocusDispatch::bFindEndReady(SHORT* ready) {
  return Answer(ready, [](CFocusOle& o) { return YesNo(o.FindEndReady()); });
}
STDMETHODIMP FocusDispatch::bFindLowerEnd(SHORT* result) {
  return Answer(result, [](CFocusOle& o) { return YesNo(o.FindLowerEndStart()); });
}
STDMETHODIMP FocusDispatch::bFindUpperEnd(SHORT* result) {
  return Answer(result, [](CFocusOle& o) { return YesNo(o.FindUpperEndStart()); });
}
STDMETHODIMP FocusDispatch::bGetLowerEndPos(double* position, SHORT* result) {
  return Answer(result, [position](CFocusOle& o) {
    // The local variable lets the query run even when position is null, though the answer is then
    // no. On a failed query the caller's variable is still overwritten, with 0 if the device wrote
    // nothing.
    double found = 0;
    const bool ok = o.FindLowerEndPos(found);
    if (position) *position = found;
    return YesNo(ok && position);
  });
}
STDMETHODIMP FocusDispatch::bGetUpperEndPos(double* position, SHORT* result) {
  return Answer(result, [position](CFocusOle& o) {
    double found = 0;
    const bool ok = o.FindUpperEndPos(found);
    if (position) *position = found;
    return YesNo(ok && position);
  });
}
STDMETHODIMP FocusDispatch::dMinStackStep(double* step) {
  return Answer(step, [](CFocusOle& o) { return o.ReadMinStackStep(); });
}
STDMETHODIMP FocusDispatch::bCorrFocusPosition(double correction, SHORT init, SHORT* result) {
  // Any nonzero init counts as true here, unlike the first-start flags, which need exactly 1.
  return Answer(result, [=](CFocusOle& o) { return YesNo(o.CorrectFocusPosition(correction, init != 0)); });
}
STDMETHODIMP FocusDispatch::bZSectStartWait(double position, double step, double height, SHORT first, SHORT* result) {
  // CFocusColl calls the first argument an offset, and it is passed on as given. The device is
  // asked even during a section, so a refusal has to come from the device.
  return Answer(result,
                [=](CFocusOle& o) { return YesNo(o.ZSectStartWait(position, step, height, FirstStart(first))); });
}
STDMETHODIMP FocusDispatch::bZSectStepWait(SHORT* result) {
  return Answer(result, [](CFocusOle& o) { return YesNo(o.ZSectStepWait()); });
}
STDMETHODIMP FocusDispatch::bZSectFinishWait(SHORT* result) {
  return Answer(result, [](CFocusOle& o) { return YesNo(o.ZSectFinishWait()); });
}
STDMETHODIMP FocusDispatch::lZSectQuickStartWait(double position, double step, double height, double speed,
                                                 SHORT first, LONG* waitMs) {
  return Answer(waitMs, [=](CFocusOle& o) {
    // Only these kinds use the speed, and their result is returned as it is. The other kinds
    // ignore the speed, and their bool is mapped to 0 for success or -1 for failure.
    if (o.Kind() == kFocusFs || o.Kind() == kFocusTolmarin)
      return LONG(o.ZSectQuickStartFSWait(position, step, height, speed, FirstStart(first)));
    return LONG(o.ZSectQuickStartWait(position, step, height, FirstStart(first)) ? 0 : -1);
  });
}
STDMETHODIMP FocusDispatch::dCalcNearestSpeed(double speed, double* nearest) {
  return Answer(nearest, [speed](CFocusOle& o) { return o.CalcNearestSpeed(speed); });
}
STDMETHODIMP FocusDispatch::strKind(BSTR* kind) {
  // The kind number doubles as a message number, so the text comes from the message table. Under
  // the COM rules the caller frees the returned string.
  return Answer(kind, [](CFocusOle& o) { return yrel::com::BstrFromUtf8(MessageText(int(o.Kind()))); });
}
STDMETHODIMP FocusDispatch::bGetStepsWithoutCorr(LONG* position, SHORT* result) {
  return Answer(result, [position](CFocusOle& o) {
    // Same contract as bGetStepPosition: a null position gives 0 without a read, otherwise the
    // answer is 1 whatever count the device returns.
    if (!position) return SHORT(0);
    *position = LONG(o.ReadStepPositionWithoutCorr());
    return SHORT(1);
  });
}

}  // namespace yrel::hardware
