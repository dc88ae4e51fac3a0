/*
 * Keeps the marks shared by the stages and announces changes to them. New marks pass through
 * AddCandidate, and the relative forms read the stage position first, then reuse the absolute
 * ones. Offsets come off X and Y on the way in and go back on when they are read out, while moves
 * use the stored values directly. Because the list belongs to the class, a mark added through one
 * stage can be read or cleared through another.
 */
#include "hardware/microscope/StageOle.h"

#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/microscope/FocusOle.h"
#include "hardware/microscope/StageDispatch.h"
#include "platform/atl/CComVariant.h"

namespace yrel::hardware {

CStageOle::CStageOle(std::string className) : CStageColl(std::move(className)) {
  dispatch_ = MakeBoundDispatch<StageDispatch>(this);
}

CStageOle::~CStageOle() { DropBoundDispatch(dispatch_); }

IDispatch* CStageOle::GetDispatch() const { return dispatch_; }

NamedDevices<CStageOle>& CStageOle::Devices() {
  // Allocated once and not deleted, so no destructor of the map runs at process exit.
  static NamedDevices<CStageOle>* devices = new NamedDevices<CStageOle>();
  return *devices;
}

CMarkList& CStageOle::Marks() {
  static CMarkList* marks = new CMarkList();
  return *marks;
}

void CStageOle::FireStageEvent(long property, const VARIANT& value) {
  if (!CHardwareSystem::Current()) return;
  FireHardwareEvent(kEventStage, Name(), property, value);
}

void CStageOle::SendMarkEvent() { FireStageEvent(kEventMark, CComVariant(0.0)); }

long CStageOle::AddCandidate(const CMarkAndFind& mark) {
  const long count = Marks().Add(mark, MinMarkDist());
  // A zero from the list means nothing to announce, so the event is skipped.
  if (count) SendMarkEvent();
  return count;
}

long CStageOle::AddMark(double x, double y) { return AddCandidate({x - XOffset(), y - YOffset()}); }

long CStageOle::AddMarkZ(double x, double y, double z) {
  CFocusOle* focus = FocusObject();
  // With a user zero offset of 5, a Z of 12 is stored as 7; without a focus Z is stored as given.
  return AddCandidate({x - XOffset(), y - YOffset(), focus ? z - focus->UserZeroOffset() : z});
}

// The readings are device coordinates; AddMark takes user coordinates, so
// the offsets go on first and the mark lands where the stage stands.
long CStageOle::AddMarkRelative(double dx, double dy) {
  double x = 0, y = 0;
  GetStagePosition(&x, &y);
  return AddMark(x + XOffset() + dx, y + YOffset() + dy);
}

long CStageOle::AddMarkZRelative(double dx, double dy, double dz) {
  double x = 0, y = 0;
  GetStagePosition(&x, &y);
  CFocusOle* focus = FocusObject();
  // Adding the user zero offset cancels the subtraction in AddMarkZ. Without a focus the base is
  // 0, so dz alone becomes the Z.
  const double z = focus ? focus->ReadPosition(false) + focus->UserZeroOffset() : 0.0;
  return AddMarkZ(x + XOffset() + dx, y + YOffset() + dy, z + dz);
}

long CStageOle::MarkIndex(double x, double y) const {
  return Marks().IndexNear(x - XOffset(), y - YOffset(), MinMarkDist());
}

bool CStageOle::GetMark(long index, double* x, double* y) const {
  const auto mark = Marks().Get(index);
  if (!mark) return false;
  if (x) *x = mark->x + XOffset();
  if (y) *y = mark->y + YOffset();
  return true;
}

bool CStageOle::GetMarkZ(long index, double* x, double* y, double* z) const {
  const auto mark = Marks().Get(index);
  if (!mark) return false;
  if (x) *x = mark->x + XOffset();
  if (y) *y = mark->y + YOffset();
  if (z) *z = mark->z;
  return true;
}

void CStageOle::MoveToMark(long index) {
  if (const auto mark = Marks().Get(index)) MoveToPositionThread(mark->x, mark->y);
}

void CStageOle::MoveToMarkZ(long index) {
  const auto mark = Marks().Get(index);
  if (!mark) return;
  MoveToPositionThread(mark->x, mark->y);
  // The focus moves only for a mark that carries a Z; for others the XY move is all that happens.
  if (CFocusOle* focus = FocusObject(); focus && mark->HasZ()) focus->MoveToPosCorr(mark->z);
}

bool CStageOle::ClearMark(long index) {
  if (!Marks().Remove(index)) return false;
  SendMarkEvent();
  return true;
}

void CStageOle::ClearAllMarks() {
  DeleteAllMarks();
  SendMarkEvent();
}

void CStageOle::ShiftMarksZ(double delta) {
  Marks().ShiftZ(delta);
  SendMarkEvent();
}

}  // namespace yrel::hardware
