/*
 * Gives the revolver kind its fallback answers. An operation that a derived class does not
 * override reports its own name through ReportBaseClassCall and then answers false, 0 or a null
 * pointer. Callers can therefore use a CObjRevColl without knowing whether it is a real revolver;
 * the collection object relies on this, while CObjectivRevolver replaces the operations.
 */
#include "hardware/microscope/ObjRevColl.h"

namespace yrel::hardware {
namespace {
// Names the class in the reports; an object's own class name may differ, as it comes in through
// the constructor.
constexpr const char* kClass = "CObjRevColl";
}

// Starts with the revolver table; CObjectivRevolver later switches its own table name to that of
// the objectives.
CObjRevColl::CObjRevColl(std::string className) : CKqvObject(std::move(className)) { SetTableName(kTable); }

// The comma operator makes the report first and then yields the value after it, so one return
// statement does both.
bool CObjRevColl::SelectObjectiv(long) { return ReportBaseClassCall(kClass, "SelectObjectiv"), false; }
bool CObjRevColl::SelectObjectivefromName(const std::string&) {
  return ReportBaseClassCall(kClass, "SelectObjectivefromName"), false;
}
bool CObjRevColl::SelectObjectivefromMagnification(double) {
  return ReportBaseClassCall(kClass, "SelectObjectivefromMagnification"), false;
}
bool CObjRevColl::SelectObjectivefromPotentialID(const std::string&) {
  return ReportBaseClassCall(kClass, "SelectObjectivefromPotentialID"), false;
}
long CObjRevColl::ReadPosition() { return ReportBaseClassCall(kClass, "ReadPosition"), 0; }
bool CObjRevColl::ReturnCurrentObjective(CObjectiveOle*& objective) {
  // Out pointers are cleared before the report, so a caller that ignores the false result finds
  // null and no stale pointer.
  objective = nullptr;
  return ReportBaseClassCall(kClass, "ReturnCurrentObjective"), false;
}
bool CObjRevColl::ReturnObjective(const std::string&, CObjectiveOle*& objective) {
  objective = nullptr;
  return ReportBaseClassCall(kClass, "ReturnObjective"), false;
}
bool CObjRevColl::ReturnObjectiveByPosition(CObjectiveOle*& objective, long) {
  objective = nullptr;
  return ReportBaseClassCall(kClass, "ReturnObjectiveByPosition"), false;
}
bool CObjRevColl::ReturnObjectiveByPotentialID(const std::string&, CObjectiveOle*& objective) {
  objective = nullptr;
  return ReportBaseClassCall(kClass, "ReturnObjectiveByPotentialID"), false;
}
long CObjRevColl::ReadPositions() { return ReportBaseClassCall(kClass, "ReadPositions"), 0; }
bool CObjRevColl::IsBusy() { return ReportBaseClassCall(kClass, "IsBusy"), false; }
long CObjRevColl::lMotorization() { return ReportBaseClassCall(kClass, "lMotorization"), 0; }
bool CObjRevColl::ReadUseLoadPos() { return ReportBaseClassCall(kClass, "ReadUseLoadPos"), false; }
void CObjRevColl::WriteUseLoadPos(bool) { ReportBaseClassCall(kClass, "WriteUseLoadPos"); }
bool CObjRevColl::RebootRevolver() { return ReportBaseClassCall(kClass, "RebootRevolver"), false; }
bool CObjRevColl::ReadFocusStepByPosition(long, long& value) {
  // Out values are cleared in the same way: a caller that looks only at value reads 0.
  value = 0;
  return ReportBaseClassCall(kClass, "ReadFocusStepByPosition"), false;
}
bool CObjRevColl::ReadFocusStepRange(long& minimum, long& maximum) {
  // Both ends become 0, which gives an empty range from 0 to 0.
  minimum = maximum = 0;
  return ReportBaseClassCall(kClass, "ReadFocusStepRange"), false;
}
bool CObjRevColl::WriteFocusStepByPosition(long, long) {
  return ReportBaseClassCall(kClass, "WriteFocusStepByPosition"), false;
}
bool CObjRevColl::ReadParfocalByPosition(long, long& value) {
  value = 0;
  return ReportBaseClassCall(kClass, "ReadParfocalByPosition"), false;
}
bool CObjRevColl::WriteParfocalByPosition(long, long) {
  return ReportBaseClassCall(kClass, "WriteParfocalByPosition"), false;
}
bool CObjRevColl::ReadParfocalActivation(bool& on) {
  // Off is the answer when nobody supplies the activation.
  on = false;
  return ReportBaseClassCall(kClass, "ReadParfocalActivation"), false;
}
bool CObjRevColl::WriteParfocalActivation(bool) { return ReportBaseClassCall(kClass, "WriteParfocalActivation"), false; }
long CObjRevColl::ReadSalesObjectiveCount() { return ReportBaseClassCall(kClass, "ReadSalesObjectiveCount"), 0; }
bool CObjRevColl::ReturnSalesObjectiveByIndex(CSalesObjectivOle*& favourite, long) {
  // The automation hands this pointer on without looking at the result, so it has to be null here.
  favourite = nullptr;
  return ReportBaseClassCall(kClass, "ReturnSalesObjectiveByIndex"), false;
}
bool CObjRevColl::AddSalesObjectiveByPotentialID(const std::string&) {
  return ReportBaseClassCall(kClass, "AddSalesObjectiveByPotentialID"), false;
}
bool CObjRevColl::DeleteSalesObjectiveByPotentialID(const std::string&) {
  return ReportBaseClassCall(kClass, "DeleteSalesObjectiveByPotentialID"), false;
}
bool CObjRevColl::ReadImmersionFlag(long, bool& flag) {
  // Cleared like the other out values, so an unanswered question reads as no immersion.
  flag = false;
  return ReportBaseClassCall(kClass, "ReadImmersionFlag"), false;
}
bool CObjRevColl::WriteImmersionFlag(long, bool) { return ReportBaseClassCall(kClass, "WriteImmersionFlag"), false; }

}  // namespace yrel::hardware
