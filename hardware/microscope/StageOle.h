#pragma once
// CStageOle: the stage kind with its automation face IStage and the marks
// (mark and find). The stages live in Devices(), the process-wide map by
// name; the marks in Marks(), one list for the class. Mark positions are
// kept in stage coordinates, so a new zero leaves them where they are on the
// specimen.
#include "hardware/interfaces/NamedDevices.h"
#include "hardware/microscope/MarkAndFind.h"
#include "hardware/microscope/StageColl.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class StageDispatch;

class CStageOle : public CStageColl {
 public:
  static constexpr long kEventStage = 6;
  enum EventProperty : long { kEventX = 1, kEventY, kEventZfin, kEventMark, kEventMode, kEventSpeed, kEventStep };

  explicit CStageOle(std::string className = "CStageColl");
  ~CStageOle() override;
  CStageOle(const CStageOle&) = delete;
  CStageOle& operator=(const CStageOle&) = delete;

  IDispatch* GetDispatch() const;
  static NamedDevices<CStageOle>& Devices();
  static CMarkList& Marks();

  // The marks as IStage offers them; user coordinates in, user coordinates
  // out (Z in the focus's user coordinates when there is a focus).
  long AddMark(double x, double y);
  long AddMarkZ(double x, double y, double z);
  long AddMarkRelative(double dx, double dy);
  long AddMarkZRelative(double dx, double dy, double dz);
  long MarkIndex(double x, double y) const;
  bool GetMark(long index, double* x, double* y) const;
  bool GetMarkZ(long index, double* x, double* y, double* z) const;
  void MoveToMark(long index);
  void MoveToMarkZ(long index);
  bool ClearMark(long index);
  void ClearAllMarks();
  // For the focus: a new zero shifts every mark's Z; fires the mark event.
  void ShiftMarksZ(double delta);
  // Without an event (collection deletion).
  static void DeleteAllMarks() { Marks().Clear(); }

  // Fires one stage event under the stage's name; nothing without a system.
  void FireStageEvent(long property, const VARIANT& value);
  void SendMarkEvent() override;

 private:
  long AddCandidate(const CMarkAndFind& mark);

  StageDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
