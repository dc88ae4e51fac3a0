// The three Z drives on the hardware server double: which mode moves which
// drive, the device commands of a volume, one finish per start and the
// on-the-fly drive's wait before it moves.
#include "scan/engine/ZDrive.h"

#include <gtest/gtest.h>

#include <thread>
#include <typeinfo>

#include "interfaces/scan/ScanParameterTypes.h"
#include "platform/base/Clock.h"
#include "scan/engine/FocusStepDrive.h"
#include "scan/engine/OnTheFlyFocusDrive.h"
#include "scan/engine/ZScannerDrive.h"
#include "scan/hardware/tests/AccessFixture.h"
#include "scan/parameters/ScanParameterSet.h"

namespace {

using Calls = std::vector<std::string>;

// The fixture prepares one small volume and the device answers a working focus and Z scanner would
// give. Tests create a drive by scan mode, attach it to the parameter set, hardware access, model
// and lock, then take it through Start, Go, Step, Halt and Finish. The proof is mostly the exact
// list of device calls, so a change to the volume or the answers here changes the expected strings
// below.
class ZDriveTest : public AccessTest {
 protected:
  // The lock must exist before Make passes its address to a drive. The drives are locals of the
  // test bodies, so they are gone before the destructor deletes it.
  ZDriveTest() { InitializeCriticalSection(&lock); }
  ~ZDriveTest() override { DeleteCriticalSection(&lock); }
  void SetUp() override {
    // An answer of 1 counts as success. The 250 for the quick start is a time in milliseconds,
    // which the on-the-fly drive reports as a wait of 0.25 s.
    server.FindDevice("pFocus", "Focus")
        ->Answer("bZSectStartWait", "1")
        .Answer("bZSectStepWait", "1")
        .Answer("bZSectFinishWait", "1")
        .Answer("bGoWithSpeed", "1")
        .Answer("lZSectQuickStartWait", "250");
    server.FindDevice("pHighResFoc", "ZFIN")
        ->Answer("bZSectStart", "1")
        .Answer("bZSectStep", "1")
        .Answer("bZSectFinish", "1");
    AccessTest::SetUp();
    // The set holds metres and the devices get micrometres: offset 100, step 2. Three planes have
    // two gaps, so the whole travel is 4.
    set.SetScanOffsetZ(1e-4);
    set.SetScanScalingZ(2e-6);
    set.SetScanDimensionZ(3);
  }
  // Gives null for a mode without a drive. The check is EXPECT because the ASSERT macros cannot be
  // used in a function that returns a value.
  std::unique_ptr<CZDrive> Make(int mode) {
    std::unique_ptr<CZDrive> drive = CZDrive::Create(mode);
    if (drive) {
      EXPECT_TRUE(drive->Attach(&set, access.get(), &model, &lock));
    }
    return drive;
  }
  CRITICAL_SECTION lock;
  CScanParameterSet set;
};

TEST_F(ZDriveTest, EachScanModeMovesItsDrive) {
  struct Row {
    int mode;
    const std::type_info* kind;  // null: no drive
  } const rows[] = {
      {eScanModePoint, nullptr},
      {eScanModeLine, nullptr},
      {eScanModeZScanFocus, &typeid(CFocusStepDrive)},
      {eScanModeZScanOnTheFly, &typeid(COnTheFlyFocusDrive)},
      {eScanModeZScanScanner, &typeid(CZScannerDrive)},
      {eScanModeFrame, nullptr},
      {eScanModeStackFocus, &typeid(CFocusStepDrive)},
      {eScanModeStackOnTheFly, &typeid(CFocusStepDrive)},  // steps, it does not move continuously
      {eScanModeStackScanner, &typeid(CZScannerDrive)},
      {eScanModeSpline, nullptr},
      {eScanModeZSplineFocus, &typeid(CFocusStepDrive)},
      {eScanModeZSplineOnTheFly, &typeid(COnTheFlyFocusDrive)},
      {eScanModeZSplineScanner, &typeid(CZScannerDrive)},
      {eScanModeSplineReadBack, nullptr},
      {eScanModeReadBack, nullptr},
  };
  // MovesInMode and Create must agree for each mode, so a new mode has to be handled in both and
  // given a row here.
  for (const Row& row : rows) {
    std::unique_ptr<CZDrive> drive = CZDrive::Create(row.mode);
    EXPECT_EQ(CZDrive::MovesInMode(row.mode), row.kind != nullptr) << "mode " << row.mode;
    if (!row.kind) {
      EXPECT_EQ(drive, nullptr) << "mode " << row.mode;
      continue;
    }
    // Has to stop the test on null, because typeid on a dereferenced null pointer to a polymorphic
    // type throws.
    ASSERT_NE(drive, nullptr) << "mode " << row.mode;
    // Compares the exact dynamic type, so a class derived from the expected one would not pass.
    EXPECT_EQ(typeid(*drive), *row.kind) << "mode " << row.mode;
  }
}

TEST_F(ZDriveTest, ADriveWorksOnlyAttachedAndIsAttachedOnce) {
  // One mode for each of the three drive classes.
  for (int mode : {eScanModeZScanFocus, eScanModeZScanOnTheFly, eScanModeZScanScanner}) {
    std::unique_ptr<CZDrive> drive = CZDrive::Create(mode);
    // With a line time set, the on-the-fly drive's refusal to start can be put down to the missing
    // attachment.
    drive->SetLineTime(1e-3);
    EXPECT_FALSE(drive->Start(TRUE)) << mode;
    EXPECT_FALSE(drive->Go()) << mode;
    EXPECT_FALSE(drive->Step()) << mode;
    EXPECT_FALSE(drive->Halt()) << mode;
    EXPECT_FALSE(drive->Attach(nullptr, access.get(), &model, &lock)) << mode;
    EXPECT_FALSE(drive->Attach(&set, nullptr, &model, &lock)) << mode;
    EXPECT_FALSE(drive->Attach(&set, access.get(), nullptr, &lock)) << mode;
    // Succeeds after three refused attempts, so a failed Attach leaves the drive unattached and
    // open to another try.
    EXPECT_TRUE(drive->Attach(&set, access.get(), &model, &lock)) << mode;
    EXPECT_FALSE(drive->Attach(&set, access.get(), &model, &lock)) << mode;
  }
  EXPECT_EQ(DeviceCalls(), Calls{});
}

TEST_F(ZDriveTest, TheFocusStepDriveStartsStepsAndFinishesEachVolume) {
  std::unique_ptr<CZDrive> drive = Make(eScanModeStackFocus);
  ASSERT_TRUE(drive->Start(TRUE));
  ASSERT_TRUE(drive->Go());
  ASSERT_TRUE(drive->Step());
  ASSERT_TRUE(drive->Step());
  // Go and Halt succeed but send nothing for this drive. The list below goes from the start
  // straight to the steps, and from the last step to the finish.
  ASSERT_TRUE(drive->Halt());
  ASSERT_TRUE(drive->Finish());
  // A finished drive can be started again without a new Attach. FALSE marks a later volume and
  // shows up as the final 0.
  ASSERT_TRUE(drive->Start(FALSE));
  ASSERT_TRUE(drive->Finish());
  // Start, step and whole travel in micrometres, then the first-volume flag.
  EXPECT_EQ(DeviceCalls(), (Calls{"Focus.bZSectStartWait(100,2,4,1)", "Focus.bZSectStepWait()",
                                  "Focus.bZSectStepWait()", "Focus.bZSectFinishWait()",
                                  "Focus.bZSectStartWait(100,2,4,0)", "Focus.bZSectFinishWait()"}));
}

TEST_F(ZDriveTest, TheOnTheFlyDriveNeedsALineTimeAndMovesAtOneStepPerLine) {
  std::unique_ptr<CZDrive> drive = Make(eScanModeZScanOnTheFly);
  auto* fly = static_cast<COnTheFlyFocusDrive*>(drive.get());
  // Before a successful start the wait time is -1, which cannot be mistaken for a real wait.
  EXPECT_EQ(fly->GetWaitTime(), -1.0);
  EXPECT_FALSE(drive->Start(TRUE)) << "no line time yet";
  EXPECT_FALSE(drive->Go());
  EXPECT_EQ(DeviceCalls(), Calls{});
  drive->SetLineTime(0.25);
  ASSERT_TRUE(drive->Start(TRUE));
  EXPECT_DOUBLE_EQ(fly->GetWaitTime(), 0.25);
  // The start time of 0.25 s less one line of 0.25 s leaves 0. A sleep here would block the test,
  // since nothing advances the clock.
  ASSERT_TRUE(drive->Go()) << "the wait is no longer than a line: no sleep";
  // Step sends no command because the focus is already moving. Finish sends two: speed 0 to stop
  // the move, then the finish itself.
  ASSERT_TRUE(drive->Step());
  ASSERT_TRUE(drive->Finish());
  // 2 µm per 0.25 s line: 8 µm/s.
  EXPECT_EQ(DeviceCalls(), (Calls{"Focus.lZSectQuickStartWait(100,2,3,8,1)", "Focus.bGoWithSpeed(8)",
                                  "Focus.bGoWithSpeed(0)", "Focus.bZSectFinishWait()"}));
}

TEST_F(ZDriveTest, TheOnTheFlyDriveWaitsOutTheStartTimeLessOneLine) {
  std::unique_ptr<CZDrive> drive = Make(eScanModeZSplineOnTheFly);
  drive->SetLineTime(0.05);
  ASSERT_TRUE(drive->Start(FALSE));
  // Empties the record, so the start command does not appear in the list checked at the end.
  DeviceCalls();
  // -1 is neither TRUE nor FALSE, so it shows that Go has not returned yet. It is atomic because
  // the other thread writes it.
  std::atomic<int> result{-1};
  // Go blocks until the clock moves, so it needs its own thread while this one advances the time.
  std::thread go([&] { result = drive->Go(); });
  // The clock may be advanced only once Go is waiting on it. Time moved earlier would not count
  // towards its sleep.
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
  EXPECT_EQ(result.load(), -1) << "sleeps 200 ms after starting the move";
  // The sleep is 250 - 50 = 200 ms. After 199 the drive must still be waiting, and the single
  // millisecond below ends it.
  clock_.Advance(199);
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
  EXPECT_EQ(result.load(), -1);
  clock_.Advance(1);
  go.join();
  EXPECT_EQ(result.load(), TRUE);
  // 2 µm per 0.05 s line gives 40 µm/s.
  EXPECT_EQ(DeviceCalls(), (Calls{"Focus.bGoWithSpeed(40)"}));
}

TEST_F(ZDriveTest, AFailingFocusFailsTheStepAndAFailedHaltSkipsTheFinish) {
  // Replaces the answers from SetUp for these two commands. The finish command keeps its 1, so its
  // absence from the list below is the drive's own choice.
  server.FindDevice("pFocus", "Focus")->Answer("bZSectStepWait", "0").Answer("bGoWithSpeed", "0");
  std::unique_ptr<CZDrive> step = Make(eScanModeZScanFocus);
  EXPECT_FALSE(step->Step());
  std::unique_ptr<CZDrive> fly = Make(eScanModeZScanOnTheFly);
  // Finish halts first by setting speed 0. When that is refused it returns FALSE without sending
  // bZSectFinishWait.
  EXPECT_FALSE(fly->Finish());
  EXPECT_EQ(DeviceCalls(), (Calls{"Focus.bZSectStepWait()", "Focus.bGoWithSpeed(0)"}));
}

TEST_F(ZDriveTest, TheZScannerDriveFinishesOncePerStart) {
  std::unique_ptr<CZDrive> drive = Make(eScanModeStackScanner);
  auto* scanner = static_cast<CZScannerDrive*>(drive.get());
  EXPECT_TRUE(drive->Finish()) << "nothing started: nothing to finish";
  EXPECT_FALSE(scanner->IsStarted());
  ASSERT_TRUE(drive->Start(TRUE));
  EXPECT_TRUE(scanner->IsStarted());
  ASSERT_TRUE(drive->Step());
  ASSERT_TRUE(drive->Finish());
  // The second Finish succeeds without reaching the device: the first one cleared the started
  // state, and the list below holds a single bZSectFinish.
  ASSERT_TRUE(drive->Finish());
  EXPECT_FALSE(scanner->IsStarted());
  EXPECT_EQ(DeviceCalls(), (Calls{"ZFIN.bZSectStart(100,2,4)", "ZFIN.bZSectStep()", "ZFIN.bZSectFinish()"}));
}

TEST_F(ZDriveTest, WithoutAZScannerEveryStartAndStepFails) {
  ASSERT_TRUE(server.RemoveDevice("pHighResFoc", "ZFIN"));
  // A second model is identified after the removal, so that it describes a server without this
  // device.
  CScanHardwareModel bare;
  ASSERT_EQ(bare.Identify(&ref), 1);
  std::unique_ptr<CZDrive> drive = CZDrive::Create(eScanModeZScanScanner);
  // Attaching works without the scanner; its absence shows at Start and Step.
  ASSERT_TRUE(drive->Attach(&set, access.get(), &bare, &lock));
  EXPECT_FALSE(drive->Start(TRUE));
  EXPECT_FALSE(drive->Step());
  // A failed Start does not count as started, so Finish has nothing to do and succeeds.
  EXPECT_TRUE(drive->Finish()) << "never started";
  // Looks for the name part shared by the start, step and finish commands instead of expecting an
  // empty list, so unrelated device calls do not matter.
  for (const std::string& call : DeviceCalls()) EXPECT_EQ(call.find("bZSect"), std::string::npos) << call;
}

}  // namespace
