/*
 * Forwards automation calls to the stage object behind the interface: Answer takes a lambda whose
 * value goes to the caller's pointer, Do one without a value. The code here only adapts the two
 * sides, by converting between COM and C++ types, handling the zero offset in MoveToPosition and
 * Zero, and mapping the joystick argument to a mode register. Device work and the mark list stay
 * with the object.
 */
#include "hardware/microscope/StageDispatch.h"

#include "hardware/microscope/StageOle.h"

namespace yrel::hardware {
namespace {
using O = CStageOle;

// The mode register behind bSwitchOnManual's argument: 0 program control,
// 1 joystick, any other value itself.
int ManualRegister(SHORT joystick) { return joystick == 0 ? 2 : joystick == 1 ? 8 : joystick; }
}  // namespace

STDMETHODIMP StageDispatch::get_MinMarkDist(DOUBLE* distance) {
  return Answer(distance, [](O& o) { return o.MinMarkDist(); });
}
// A distance of 0 or below is ignored by the setter: after 500, putting -3 still reads back 500.
STDMETHODIMP StageDispatch::put_MinMarkDist(DOUBLE distance) {
  return Do([distance](O& o) { o.SetMinMarkDist(distance); });
}
STDMETHODIMP StageDispatch::get_lMotorSpeed(LONG* index) {
  return Answer(index, [](O& o) { return LONG(o.GetMotorSpeedIndex()); });
}
STDMETHODIMP StageDispatch::put_lMotorSpeed(LONG index) {
  return Do([index](O& o) { o.SetMotorSpeedIndex(int(index)); });
}
STDMETHODIMP StageDispatch::ReadPosition(DOUBLE* x, DOUBLE* y) {
  return Do([x, y](O& o) { o.GetStagePositionfromMemory(x, y); });
}
// Takes user coordinates and removes the zero offset, because the move thread works in stage
// coordinates. With an X offset of -250, user 100 becomes stage 350.
STDMETHODIMP StageDispatch::MoveToPosition(DOUBLE x, DOUBLE y) {
  return Do([x, y](O& o) { o.MoveToPositionThread(x - o.XOffset(), y - o.YOffset()); });
}
// Makes the current place the user origin by storing the negated stage position as offset: at
// stage X 250 the offset becomes -250, and 250 + -250 gives user 0. The offsets come from the
// position read before ZeroPosition is called.
STDMETHODIMP StageDispatch::Zero() {
  return Do([](O& o) {
    double x = 0, y = 0;
    o.GetStagePosition(&x, &y);
    o.SetOffsets(-x, -y);
    o.ZeroPosition();
  });
}
// Also keeps the answer in the object, where BusyResult returns it without asking the stage again.
STDMETHODIMP StageDispatch::bIsBusy(SHORT* busy) {
  return Answer(busy, [](O& o) {
    const bool result = o.IsBusy();
    o.SetBusyResult(result);
    return YesNo(result);
  });
}
STDMETHODIMP StageDispatch::ClearAllMarks() {
  return Do([](O& o) { o.ClearAllMarks(); });
}
STDMETHODIMP StageDispatch::ClearMark(LONG index, SHORT* result) {
  return Answer(result, [index](O& o) { return YesNo(o.ClearMark(index)); });
}
// The capture copies the pointers, not what they point to, so the object's GetMark receives the
// caller's own x and y; result carries its yes or no.
STDMETHODIMP StageDispatch::GetMark(LONG index, DOUBLE* x, DOUBLE* y, SHORT* result) {
  return Answer(result, [=](O& o) { return YesNo(o.GetMark(index, x, y)); });
}
STDMETHODIMP StageDispatch::MoveToMark(LONG index) {
  return Do([index](O& o) { o.MoveToMark(index); });
}
// The mark list is static, so the count is the same through whichever stage, or the collection, it
// is asked.
STDMETHODIMP StageDispatch::lMarkCount(LONG* count) {
  return Answer(count, [](O&) { return LONG(O::Marks().Count()); });
}
STDMETHODIMP StageDispatch::lAddMark(DOUBLE x, DOUBLE y, LONG* count) {
  return Answer(count, [=](O& o) { return LONG(o.AddMark(x, y)); });
}
STDMETHODIMP StageDispatch::lAddMarkRelativ(DOUBLE dx, DOUBLE dy, LONG* count) {
  return Answer(count, [=](O& o) { return LONG(o.AddMarkRelative(dx, dy)); });
}
STDMETHODIMP StageDispatch::lGetIndex(DOUBLE x, DOUBLE y, LONG* index) {
  return Answer(index, [=](O& o) { return LONG(o.MarkIndex(x, y)); });
}
STDMETHODIMP StageDispatch::dGetStageSpeed(LONG index, DOUBLE* speed) {
  return Answer(speed, [index](O& o) { return o.GetMotorSpeed(int(index)); });
}
STDMETHODIMP StageDispatch::ZfinNull() {
  return Do([](O& o) { o.SetZfinNull(); });
}
// The limits come back in controller steps, not stage coordinates. They pass through int locals,
// so x and y are written only on success; on failure the caller's values stay as they were. Either
// pointer may be null if that axis is not wanted.
STDMETHODIMP StageDispatch::bFindLowerLimit(LONG* x, LONG* y, SHORT* result) {
  return Answer(result, [x, y](O& o) {
    int sx = 0, sy = 0;
    const bool ok = o.FindLowerLimit(&sx, &sy);
    if (ok && x) *x = sx;
    if (ok && y) *y = sy;
    return YesNo(ok);
  });
}
STDMETHODIMP StageDispatch::lAddMarkZ(DOUBLE x, DOUBLE y, DOUBLE z, LONG* count) {
  return Answer(count, [=](O& o) { return LONG(o.AddMarkZ(x, y, z)); });
}
STDMETHODIMP StageDispatch::lAddMarkZRelativ(DOUBLE dx, DOUBLE dy, DOUBLE dz, LONG* count) {
  return Answer(count, [=](O& o) { return LONG(o.AddMarkZRelative(dx, dy, dz)); });
}
STDMETHODIMP StageDispatch::MoveToMarkZ(LONG index) {
  return Do([index](O& o) { o.MoveToMarkZ(index); });
}
STDMETHODIMP StageDispatch::GetMarkZ(LONG index, DOUBLE* x, DOUBLE* y, DOUBLE* z, SHORT* result) {
  return Answer(result, [=](O& o) { return YesNo(o.GetMarkZ(index, x, y, z)); });
}
// Register 2 reads inverted: for joystick 0 a value of 0 means on, while for register 8 (joystick
// 1) and others a nonzero value does. An argument of 4 reads register 4 directly.
STDMETHODIMP StageDispatch::get_bSwitchOnManual(SHORT joystick, SHORT* on) {
  return Answer(on, [joystick](O& o) {
    short value = 0;
    o.GetStageMode(&value, ManualRegister(joystick));
    return YesNo(joystick == 0 ? value == 0 : value != 0);
  });
}
// Mirrors the getter's polarity: switching joystick 0 on writes 0 to register 2, switching
// joystick 1 on writes 1 to register 8. Other arguments write nothing, although the getter can
// read their registers.
STDMETHODIMP StageDispatch::put_bSwitchOnManual(SHORT joystick, SHORT on) {
  return Do([joystick, on](O& o) {
    if (joystick == 0) o.SetStageMode(on == 0 ? 1 : 0, 2);
    else if (joystick == 1) o.SetStageMode(on != 0 ? 1 : 0, 8);
  });
}
// The local starts at 0, so 0 is answered when the call writes no limit, as in CStageColl's own
// version. The lower limit works the same way.
STDMETHODIMP StageDispatch::get_dUpperLimit(LONG axis, DOUBLE* limit) {
  return Answer(limit, [axis](O& o) {
    double value = 0;
    o.GetUpperLimit(int(axis), &value);
    return value;
  });
}
STDMETHODIMP StageDispatch::put_dUpperLimit(LONG axis, DOUBLE limit) {
  return Do([=](O& o) { o.SetUpperLimit(int(axis), limit); });
}
STDMETHODIMP StageDispatch::get_dLowerLimit(LONG axis, DOUBLE* limit) {
  return Answer(limit, [axis](O& o) {
    double value = 0;
    o.GetLowerLimit(int(axis), &value);
    return value;
  });
}
STDMETHODIMP StageDispatch::put_dLowerLimit(LONG axis, DOUBLE limit) {
  return Do([=](O& o) { o.SetLowerLimit(int(axis), limit); });
}
STDMETHODIMP StageDispatch::bIsHandwheel(SHORT* handwheel) {
  return Answer(handwheel, [](O& o) { return YesNo(o.IsHandwheel()); });
}

}  // namespace yrel::hardware
