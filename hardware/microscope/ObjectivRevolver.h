#pragma once
// CObjectivRevolver (kind "ObjectivRevolver", 508): one objective revolver
// of "Ketra ObjectivRevolvers" with its objectives ("Ketra Objectives") and
// the favourites ("Ketra Favourite Objectives"). A motorised revolver turns
// on its mover thread, the focus lowered to its load position meanwhile; a
// coded one asks the user to turn it; a manual one takes the position it is
// told. Focus-step factors and parfocal values per position (index 0-9)
// live in the focus drive on the Ulvikton and Dravinel stands and in the
// stand's firmware parameters otherwise, cached here.
//
// Owned by the revolver map; the booting thread creates it, automation calls
// come from the main thread, polling from the update thread, moves run on
// the mover thread. Release and reboot stop the mover cooperatively; a
// mover that does not end is reported and the objects stay as they are.
#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "hardware/core/DbThreadClient.h"
#include "hardware/light/CmdRevolverStativF.h"
#include "hardware/microscope/ObjRevOle.h"
#include "hardware/microscope/ObjectiveOle.h"
#include "hardware/microscope/SalesObjectivOle.h"

namespace yrel::hardware {

class CFocusColl;
class CFirmwareParametersColl;

class CObjectivRevolver : public CObjRevOle {
 public:
  static constexpr long kKind = 508;
  static constexpr const char* kObjectivesTable = "Ketra Objectives";
  static constexpr const char* kFavouritesTable = "Ketra Favourite Objectives";
  enum Motorization : long { kManual = 0, kCoded = 1, kMotorized = 2 };
  static constexpr long kUnknown = 2147483647;
  static constexpr DWORD kMoverWaitMs = 5000, kRebootWaitMs = 15000;
  static constexpr int kBusyPolls = 50;
  static constexpr DWORD kBusyPollMs = 100;
  static constexpr int kEventPosition = 2, kEventReboot = 28;

  CObjectivRevolver();
  ~CObjectivRevolver() override;

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  // The objectives and favourites from their tables, then Init; false when
  // an objective stands beyond the position count or Init fails.
  BOOL CreateObjects(CDbThreadClient& db);
  // An objective of a record; refused (and reported, error 19) beyond the
  // position count.
  bool AddObjective(const DeviceRecord& record);
  void AddFavourite(const DeviceRecord& record);
  void DeleteObjects();
  // Leaves polling and stops the mover (5000 ms); false while it still runs.
  bool Release();
  // Waits for the mover's last move to end, however long it takes.
  void JoinMover();
  void Update() override;

  bool SelectObjectiv(long position) override;
  bool SelectObjectivefromName(const std::string& name) override;
  bool SelectObjectivefromMagnification(double magnification) override;
  bool SelectObjectivefromPotentialID(const std::string& id) override;
  long ReadPosition() override { return position_; }
  bool ReturnCurrentObjective(CObjectiveOle*& objective) override;
  bool ReturnObjective(const std::string& name, CObjectiveOle*& objective) override;
  bool ReturnObjectiveByPosition(CObjectiveOle*& objective, long position) override;
  bool ReturnObjectiveByPotentialID(const std::string& id, CObjectiveOle*& objective) override;
  long ReadPositions() override { return positions_; }
  bool IsBusy() override;
  long lMotorization() override { return motorization_; }
  bool ReadUseLoadPos() override { return useLoadPosition_; }
  void WriteUseLoadPos(bool use) override { useLoadPosition_ = use; }
  bool RebootRevolver() override;
  bool ReadFocusStepByPosition(long index, long& value) override;
  bool ReadFocusStepRange(long& minimum, long& maximum) override;
  bool WriteFocusStepByPosition(long index, long value) override;
  bool ReadParfocalByPosition(long index, long& value) override;
  bool WriteParfocalByPosition(long index, long value) override;
  bool ReadParfocalActivation(bool& on) override;
  bool WriteParfocalActivation(bool on) override;
  long ReadSalesObjectiveCount() override { return long(favourites_.size()); }
  bool ReturnSalesObjectiveByIndex(CSalesObjectivOle*& favourite, long index) override;
  bool AddSalesObjectiveByPotentialID(const std::string& id) override;
  bool DeleteSalesObjectiveByPotentialID(const std::string& id) override;
  bool ReadImmersionFlag(long position, bool& flag) override;
  bool WriteImmersionFlag(long position, bool flag) override;
  long ObjectiveCount() override { return long(objectives_.size()); }
  std::string KindText() const override { return motorizationText_; }

  // Fires event 2 when the position changed to one other than 0, then has
  // the collimators reload their base data.
  void FirePositionChanged();
  // One move of the mover thread: the focus to its load position, the
  // turn, its end awaited, the focus back. A turn still busy after its
  // wait leaves the focus down, reports error 232 and stays busy.
  bool MoveWithLoadPosition(long position);
  // The focus to its work (true) or load position, when "Move Load
  // Position" is set; false when it is still busy after the wait.
  bool SetFocusWorkPosition(bool work);

  const std::vector<std::unique_ptr<CObjectiveOle>>& Objectives() const { return objectives_; }
  CCmdRevolverStativF* GetCommandObject() const { return command_.get(); }
  long PendingTarget() const { return pending_; }
  bool MoverRunning() const { return moverRunning_; }
  // A move of the mover thread is under way.
  bool Moving() const { return moving_; }
  // A move is requested and the mover has not taken it yet.
  bool MoveRequested() const { return requested_ != -1; }

 private:
  void MoveThread();
  bool StopMover(DWORD milliseconds);
  CFocusColl* Focus();
  CFirmwareParametersColl* Parameter(const char* format, long index);
  bool ValidIndex(long index) const { return index >= 0 && index <= 9; }
  void FireEvent(long event, long property, const VARIANT& value);
  // The collimator collection re-reads its objective-dependent base data.
  void RefreshCollimators();

  std::vector<std::unique_ptr<CObjectiveOle>> objectives_;
  std::vector<std::unique_ptr<CSalesObjectivOle>> favourites_;
  std::unique_ptr<CCmdRevolverStativF> command_;
  long positions_ = 0;
  std::atomic<long> position_{0};
  long lastReported_ = 0;
  std::atomic<long> pending_{0};
  std::atomic<long> requested_{-1};
  std::atomic<bool> settled_{true};
  std::atomic<bool> moving_{false};
  std::atomic<bool> moverRun_{true}, moverRunning_{false};
  std::thread mover_;
  bool polled_ = false;  // registered and not given up by the update
  bool useLoadPosition_ = false;
  long motorization_ = kMotorized;
  std::string motorizationText_, next_;
  std::array<long, 10> focusSteps_{}, parfocals_{};
};

}  // namespace yrel::hardware
