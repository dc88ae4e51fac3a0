/*
 * Declares the operations shared by a real revolver and the collection object, so that the
 * automation can call either through one type. Operations that can fail return bool and deliver
 * their value through a reference parameter; plain readers return the value itself, with 0 or
 * false as the fallback.
 */
#pragma once
// CObjRevColl: the objective revolver kind's base (table "Ketra
// ObjectivRevolvers"). Positions count from 1; the focus-step and parfocal
// indices from 0 to 9. Its operations report the missing override and
// answer 0; CObjectivRevolver supplies them.
#include <string>

#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

// Only pointers to these two types are passed here, so forward declarations are enough.
class CObjectiveOle;
class CSalesObjectivOle;

class CObjRevColl : public CKqvObject {
 public:
  static constexpr const char* kTable = "Ketra ObjectivRevolvers";

  explicit CObjRevColl(std::string className = "CObjRevColl");

  // In CObjectivRevolver a true result means that the selection was accepted; IsBusy tells when a
  // turn has ended.
  virtual bool SelectObjectiv(long position);
  virtual bool SelectObjectivefromName(const std::string& name);
  virtual bool SelectObjectivefromMagnification(double magnification);
  virtual bool SelectObjectivefromPotentialID(const std::string& id);
  virtual long ReadPosition();
  // The pointer delivered is borrowed: the revolver keeps the object, and the caller must not
  // delete it.
  virtual bool ReturnCurrentObjective(CObjectiveOle*& objective);
  virtual bool ReturnObjective(const std::string& name, CObjectiveOle*& objective);
  // The out parameter comes first here and in ReturnSalesObjectiveByIndex, but last in the
  // look-ups by name and by id.
  virtual bool ReturnObjectiveByPosition(CObjectiveOle*& objective, long position);
  virtual bool ReturnObjectiveByPotentialID(const std::string& id, CObjectiveOle*& objective);
  virtual long ReadPositions();
  bool IsBusy() override;
  virtual long lMotorization();
  virtual bool ReadUseLoadPos();
  virtual void WriteUseLoadPos(bool use);
  virtual bool RebootRevolver();
  virtual bool ReadFocusStepByPosition(long index, long& value);
  virtual bool ReadFocusStepRange(long& minimum, long& maximum);
  virtual bool WriteFocusStepByPosition(long index, long value);
  virtual bool ReadParfocalByPosition(long index, long& value);
  virtual bool WriteParfocalByPosition(long index, long value);
  virtual bool ReadParfocalActivation(bool& on);
  virtual bool WriteParfocalActivation(bool on);
  virtual long ReadSalesObjectiveCount();
  virtual bool ReturnSalesObjectiveByIndex(CSalesObjectivOle*& favourite, long index);
  virtual bool AddSalesObjectiveByPotentialID(const std::string& id);
  virtual bool DeleteSalesObjectiveByPotentialID(const std::string& id);
  // Takes a position counted from 1, unlike the focus-step and parfocal indices.
  virtual bool ReadImmersionFlag(long position, bool& flag);
  virtual bool WriteImmersionFlag(long position, bool flag);
  // The number of objectives mounted; the "Motorization" text.
  virtual long ObjectiveCount() { return 0; }
  // Unlike the operations above, this and ObjectiveCount answer quietly, without a report.
  virtual std::string KindText() const { return {}; }

  // The automation's reboot.
  bool RebootDevice() { return RebootRevolver(); }
};

}  // namespace yrel::hardware
