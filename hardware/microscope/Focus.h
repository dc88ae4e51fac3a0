#pragma once
// CFocus: one focus drive of "Ketra Focus" with its command object by kind
// and interface, its position frames (drive steps to micrometres), moves
// direct and on one worker job at a time, polling of drives moved by hand,
// and the position events (event 5).
//
// Internal position = refraction factor * step size * steps - position
// correction; the reported position adds the coupled high-resolution
// focus's position (subtracts it on an Ulvi stand), the user position adds
// the user's zero offset to that. A worker job
// is stopped cooperatively: Init and Cleanup wait for it (5000 ms) and leave
// the command object alone while it still runs.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "hardware/microscope/CmdFocus.h"
#include "hardware/microscope/FocusOle.h"
#include "hardware/microscope/FocusSpeedTable.h"

namespace yrel::hardware {

class CHighResFoc;

class CFocus : public CFocusOle {
 public:
  enum Kind : long { kFocus = 513, kTolmarin = 541, kFs = 542, kZm = 565, kZmExt = 568, kQuorix = 576 };
  enum Job : int {
    kNoJob = -1,
    kStartJob = 0,
    kStepJob = 1,
    kFinishJob = 2,
    kMoveJob = 3,
    kMoveCorrectedJob = 4,
    kLowerEndJob = 5,
    kUpperEndJob = 6
  };
  static constexpr double kNothingReported = 1e200;
  static constexpr DWORD kJobWaitMs = 5000;
  static constexpr DWORD kDriveWaitMs = 5000;
  static constexpr DWORD kPollMs = 50;
  static constexpr int kEventFocus = 5;

  explicit CFocus(std::string className = "CFocus");
  ~CFocus() override;

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  void Update() override;
  // Waits for a running job, leaves polling and drops the command object;
  // false (and nothing dropped) while a job still runs.
  bool Cleanup() override;
  // Stops the drive, reads the record again and initialises anew.
  bool RebootDevice() override;

  bool IsIdle() override { return !jobRunning_; }
  // Also while the high-resolution focus runs its own z-section.
  bool IsSectioning() override;
  bool IsBusy() override;
  bool MoveToPosition(double position, bool fire) override;
  bool MoveToPosCorr(double position) override;
  bool GoWithSpeed(double speed) override;
  bool WorkPosition(bool work) override;
  bool ZeroPosition() override;
  bool MoveToPosCorrThread(double value, bool absolute) override;
  bool MoveToPositionThread(double position) override;
  bool SetFocusMode(long value, int which) override;
  bool GetFocusMode(long& value, int which) override;
  long GetZStepMode() override { return zStepMode_; }
  void SetZStepMode(long mode) override { zStepMode_ = mode; }
  double GetUpperLimit() override;
  double GetLowerLimit() override;
  bool SetUpperLimit(double limit) override;
  bool SetLowerLimit(double limit) override;
  double CalcNearestSpeed(double speed) override;
  double ReadPosition(bool fromHardware) override;
  double ReadStep() override;
  double GetRefractionCorr() override { return refraction_; }
  void SetRefractionCorr(double factor) override;
  bool GetConnectZfinToFocus() override;
  void SetConnectZfinToFocus(bool on) override;
  long ReadStepPosition() override { return stepPosition_; }
  long ReadStepPositionWithoutCorr() override;
  double ReadMinStackStep() override { return minStackStep_; }
  bool MotorOn(bool) override { return true; }

  // Z-sections. The thread start takes the reference where the focus
  // stands and the position as the stack start; the waiting and quick
  // starts take the distance down to the first section, and a later start
  // of a series (not the first) reuses the first start's reference.
  bool ZSectStartThread(double position, double step, double height) override;
  bool ZSectStepThread() override;
  bool ZSectFinishThread() override;
  bool ZSectStartWait(double offset, double step, double height, bool firstStart) override;
  bool ZSectStepWait() override;
  bool ZSectFinishWait() override;
  bool ZSectQuickStartWait(double offset, double step, double height, bool firstStart) override;
  // The acceleration time, -1 without an accessible drive.
  long ZSectQuickStartFSWait(double offset, double step, double height, double speed, bool firstStart) override;
  // A z-section made by the high-resolution focus and started through the
  // focus, which is held (and owns the section) until its finish.
  bool ZSectStartZfin(double position, double step, double height) override;
  bool ZSectStepZfin() override;
  bool ZSectFinishZfin() override;
  // End finding: a search of the drive on the worker job, its result kept
  // by the command object (micrometres once found).
  bool FindLowerEndStart() override { return FindEndStart(true); }
  bool FindUpperEndStart() override { return FindEndStart(false); }
  void FindEndAbort() override;
  bool FindEndReady() override;
  bool FindLowerEndPos(double& position) override;
  bool FindUpperEndPos(double& position) override;
  bool FindEndPos(double& position, bool lower) override;
  bool FindLowerEndWait(double& position) { return FindEndWait(position, true); }
  bool FindUpperEndWait(double& position) { return FindEndWait(position, false); }

  // A stepped move that learns the drive's stepping offset.
  virtual bool MoveStepCorrected(double target);
  double StackStart() const { return stackStart_; }
  double ReferencePosition() const { return reference_; }
  double LastSteppedTarget() const { return lastStepped_; }

  // While the high-resolution focus makes a z-section the focus is held
  // where it stands: its own moves and sections are refused. The release
  // hands the drive back to the hand wheel (focus mode 4 on).
  void HoldForZfinSection(double position);
  bool ReleaseFromZfinSection();
  bool HeldForZfin() const { return held_; }
  bool OwnsZfinSection() const { return own_; }
  // The high-resolution focus found at Init ("ZFIN", else "PiezoObjective",
  // else "PiezoStage" of "Ketra ZFIN"); null when none is there.
  CHighResFoc* HighResFocus() const;
  // The stand's type names an Ulvi stand: the fine position counts negated.
  static bool IsUlviStand();
  // A move the high-resolution focus hands over: relative to the last
  // target unless absolute; false while a job runs.
  bool MoveRelativeOrAbsolute(double value, bool absolute);
  // The final move of an approach (under the stepping lock).
  virtual bool MoveStep(double target);
  // Reads the drive's position into the frames; false when it cannot.
  bool ReadPositionFromHW();
  bool WaitWhileMoving(DWORD milliseconds);
  void FirePositionChanged(bool byPolling);
  void FireZeroChanged();

  long Kind() const override { return kind_; }
  double StepSize() const { return stepSize_; }
  long Direction() const { return direction_; }
  double Speed() const { return speed_; }
  double MinSpeed() const { return minSpeed_; }
  double MaxSpeed() const { return maxSpeed_; }
  long MotorValue(int index) const { return motor_[size_t(index)]; }  // acceleration, polarity, gain, zero
  long ControlSubaddress() const { return subaddress_; }
  double SubBusDelay() const { return subBusDelay_; }
  double Position() const { return position_; }
  double LastTarget() const { return lastTarget_; }
  double SteppingOffset() const { return steppingOffset_; }
  double UserPosition() { return ReportedPosition() + userOffset_; }
  bool JobRunning() const { return jobRunning_; }
  bool StopRequested() const { return stop_; }
  CCmdFocus* CommandObject() const { return command_.get(); }
  const CFocusSpeedTable& SpeedTable() const { return table_; }

 protected:
  virtual std::unique_ptr<CCmdFocus> MakeCommand(CInterfaces& link);
  // The drive set-up by kind after its command object started.
  bool SetUpDrive();
  // Step one of a move: the coupled high-resolution focus goes to zero and
  // its part joins the target (not while it holds the focus).
  double TakeOverCoupledPart(double target);
  // The internal position with the coupled high-resolution part.
  double ReportedPosition() { return position_ + CoupledPart().value_or(0.0); }
  // The high-resolution focus position as it enters the focus position
  // (negated on an Ulvi stand); none when not coupled or not accessible.
  std::optional<double> CoupledPart();
  double InternalFromSteps(double steps) const { return refraction_ * stepSize_ * steps - correction_; }
  // Waits until bit 0 of drive register 1 clears; a time-out is reported.
  bool WaitNotMoving();
  bool StartJob(Job job, double target);
  void RunJob();
  // Asks a running job to stop and waits for it; false while it still runs.
  bool JoinJob();
  bool Accessible() const { return command_ && command_->Accessible(); }
  // Runs a job on the calling thread; false while another runs.
  bool RunJobHere(Job job, double target);
  // The reference and stack start of a waiting or quick start.
  bool TakeReference(double offset, bool firstStart);
  bool StartJobWork();
  bool FindEndStart(bool lower);
  bool FindEndWait(double& position, bool lower);
  bool StepJobWork();
  bool FinishJobWork();
  // Where a stepped move ended: the drive settles and is read.
  virtual void TakeSteppedPosition(DWORD settleMs);
  // The corrected step under the stepping lock: a second try when the first
  // ended more than a step away, then the stepping offset learns the miss.
  bool CorrectedStep(double target);
  // Waits, after the motion of a quick-started section began, until the
  // focus is shortly before the stack start.
  void SynchroniseWithQuickStart(double speed);
  // Micrometres below the current objective; 0 without one.
  double FreeWorkingDistance() const;

  long kind_ = 0;
  std::string kindText_;
  long subaddress_ = 0;
  double subBusDelay_ = 0;
  double stepSize_ = 1.0;
  long direction_ = 1;
  double speed_ = 0, minSpeed_ = 0, maxSpeed_ = 0;
  long motor_[4] = {};
  double position_ = 0;
  long stepPosition_ = 0;
  double lastReported_ = kNothingReported, internalAtReport_ = kNothingReported;
  double lastTarget_ = 0;
  double steppingOffset_ = 0;
  bool mode4_ = true, mode5_ = false;
  double upper_ = 0, lower_ = 0;
  long zStepMode_ = 3;
  double refraction_ = 1.0;
  double minStackStep_ = 0.1;
  bool coupled_ = true;
  std::string zfinName_;  // the high-resolution focus found at Init
  bool sectioning_ = false;
  bool held_ = false, own_ = false;
  double startArgument_ = 0, stackStep_ = 0, height_ = 0;
  double reference_ = 0, stackStart_ = 0, lastStepped_ = 0;
  double rememberedReference_ = 0, rememberedStart_ = 0;
  bool hasReference_ = false;
  bool pollingBeforeSection_ = false;
  bool jobResult_ = false;
  std::atomic<bool> pollingSuspended_{false};
  std::unique_ptr<CCmdFocus> command_;
  CFocusSpeedTable table_;

  std::atomic<bool> jobRunning_{false}, stop_{false};
  Job job_ = kNoJob;
  double jobTarget_ = 0;
  std::thread worker_;
  std::recursive_mutex stepping_, polling_;
};

}  // namespace yrel::hardware
