// The automation objects of the periphery's device kinds (collimators,
// modulator drivers, lamps, high-resolution z-drives, cameras, triggers,
// servos and shutters) and the scanner wrapper as a macro and the scanner
// calibration drive them: made by their creation functions below the booted
// simulated instrument's hardware object and called by DISPID, every value
// read back through the hardware server's own interface. What the
// instrument lacks (lamps, a second camera), refusals and failing calls
// come from the doubles of the hardware server and the scan controller.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "automation/core/KqvMember.h"
#include "automation/hardware/CoAomDrv.h"
#include "automation/hardware/CoCameras.h"
#include "automation/hardware/CoCollimators.h"
#include "automation/hardware/CoLamps.h"
#include "automation/hardware/CoServos.h"
#include "automation/hardware/CoShutters.h"
#include "automation/hardware/CoTriggers.h"
#include "automation/hardware/CoZfin.h"
#include "automation/hardware/KetraScanners.h"
#include "automation/hardware/tests/HardwareObjectTesting.h"
#include "hardware/testing/doubles/FakeStandDevices.h"
#include "interfaces/automation/Kqv7VbaEnums.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/com/SafeArray.h"
#include "scan/testing/FakeOldRastrion.h"

namespace {

using namespace kqv::testing;
using yrel::hardware::testing::FakeDevice;

// Waits (pumping) until the object's busy member says no more.
void Settle(IDispatch* object, DISPID busy) {
  // Gives up after 5000 rounds of about a millisecond, so a device that stays busy cannot hang the
  // test. Running out is not reported here: the caller's comparison after the wait has to show it.
  // The pump runs in every round, so messages are still dispatched while the test waits.
  for (int i = 0; i < 5000 && Yes(Get(object, busy)); ++i) {
    Sleep(1);
    Pump();
  }
}

// The device-independent interfaces of an object of the kind iid names.
void ExpectCommonInterfaces(IDispatch* object, REFIID iid) {
  // The ASSERT lines in this helper return only from the helper. The calling test carries on after
  // such a failure, so its later checks may still run and report.
  CComQIPtr<ISupportErrorInfo> errors(object);
  ASSERT_TRUE(errors);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(iid), S_OK);
  // Rich errors are claimed for the object's own interface alone; the same question for plain
  // IDispatch must be answered with S_FALSE, which is a success code and so is compared exactly.
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
  CComQIPtr<IProvideClassInfo2> info(object);
  ASSERT_TRUE(info);
  // Starts as a non-null GUID, so the comparison with GUID_NULL shows that the failing call
  // cleared the out value and did not just leave it alone.
  GUID guid = IID_IDispatch;
  EXPECT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &guid), E_FAIL) << "no event source";
  EXPECT_EQ(guid, GUID_NULL);
  CComPtr<ITypeInfo> classInfo;
  EXPECT_EQ(info->GetClassInfo(&classInfo), S_OK);
  UINT count = 0;
  EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
}

using PeripheryObjects = BootedInstrument;

// Runs every collimator of the simulated instrument through selection, plain reads, the wavelength
// conversions and the name by index. It then moves the first one and ends with null pointers and
// an object that has nothing selected. Expected values come from asking the server's own device,
// so the test holds no numbers of the simulated instrument.
TEST_F(PeripheryObjects, CollimatorsReadAndMoveAsTheServerKeepsThem) {
  // The first argument is the hardware object's member for the collection and the third the
  // collection's member for one item; the same numbers, 3 and 6, are passed to ServerCollection
  // and ServerDevice below. The other tests on the booted instrument follow the same pattern with
  // their own numbers.
  const std::vector<std::string> names = ServerNames(3, 4, 6, 10);
  ASSERT_FALSE(names.empty()) << "the simulated instrument has collimators";
  CComPtr<IDispatch> collimators = Make(Maker<CoCollimators, IKetraCollimators>());
  CComPtr<IDispatch> collection = ServerCollection(3);
  // Each row pairs a member of the automation object with the server member it must agree with,
  // each with its call kind. MinValue, for example, is method 6 here and method 18 on the server.
  // The last flag is set on the rows that answer yes or no. A wrong number on either side compares
  // two unrelated values, so change the pairs together.
  const std::vector<Read> reads = {
      {"Value", 1, kGet, 1, kGet, false},           {"Position", 12, kGet, 2, kGet, false},
      {"MinValue", 6, kMethod, 18, kMethod, false},  {"MaxValue", 7, kMethod, 17, kMethod, false},
      {"MinPosition", 16, kMethod, 22, kMethod, false}, {"MaxPosition", 17, kMethod, 19, kMethod, false},
      {"MinWavelength", 18, kMethod, 32, kMethod, false}, {"MaxWavelength", 19, kMethod, 31, kMethod, false},
      {"IsBusy", 15, kMethod, 15, kMethod, true},
      {"AreObjectiveDataAvailable", 22, kMethod, 35, kMethod, true},
  };
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    // Member 4 selects and tells whether it found the device; the reads that follow answer for
    // that selection. It has to succeed before the comparison, or neutral values would be compared
    // with the server's.
    ASSERT_TRUE(Yes(Get(collimators, 4, {CComVariant(names[i].c_str())})));
    CComPtr<IDispatch> collimator = ServerDevice(collection, 6, CComVariant(names[i].c_str()));
    ASSERT_TRUE(collimator);
    CompareReads(collimators, collimator, reads);
    EXPECT_EQ(Text(Get(collimators, 24)), Text(Get(collimator, 20))) << "the servo that drives it";
    // The kind from the summary.
    const std::string summary = Text(Get(collimator, 13));
    EXPECT_EQ(Text(Get(collimators, 9)), summary);
    // A search backwards from position 0 can match only at the very start, so this is a prefix
    // test: "FCS collimator" gives 0 and expects no, "Scan collimator" gives npos and expects yes.
    // Upper and lower case count.
    EXPECT_EQ(Yes(Get(collimators, 23)), summary.rfind("FCS", 0) != 0) << summary;
    // The positions for a wavelength: the server's answer and its success flag.
    const LONG lowest = Long(Get(collimator, 32)), highest = Long(Get(collimator, 31));
    // Probes the lower end, the middle and a point 100 nm above the upper end. With limits of 400
    // and 700 that is 400, 550 and 800, so the conversion is also asked for a wavelength beyond
    // the range the server states.
    for (const LONG nm : {lowest, (lowest + highest) / 2, highest + 100}) {
      // Pairs the object's two conversions with the server's: 20 with 29 and 21 with 30.
      for (const auto& [ours, theirs] : {std::pair{20, 29}, std::pair{21, 30}}) {
        double position = -1, expected = -1;
        SHORT found = -7;
        CComVariant theirAnswer;
        // The two sides return their results the other way round. The server answers the position
        // and hands back the flag by reference; the object answers the flag and hands back the
        // position by reference.
        ASSERT_EQ(Call(collimator, theirs, kMethod, {CComVariant(nm), ByReference(VT_I2, &found)}, &theirAnswer),
                  S_OK);
        expected = Number(theirAnswer);
        // The position starts at -1 and is compared even when the answer is no, because the object
        // must pass on the server's position in that case as well.
        const bool answered = Yes(Get(collimators, ours, {CComVariant(nm), ByReference(VT_R8, &position)}));
        EXPECT_EQ(answered, found != 0) << nm << " nm, member " << ours;
        EXPECT_DOUBLE_EQ(position, expected) << nm << " nm, member " << ours;
      }
    }
    // A collimator by index, the selection kept.
    EXPECT_EQ(Text(Get(collimators, 10, {CComVariant(LONG(0))})), names[0]);
    EXPECT_EQ(Text(Get(collimators, 10, {CComVariant(LONG(names.size()))})), "");
    EXPECT_EQ(Text(Get(collimators, 10, {CComVariant(LONG(-1))})), "");
    // Asking for names by index, including two that do not exist, must not disturb the selected
    // collimator. The next line checks that it is still the one of this round.
    EXPECT_TRUE(Yes(Get(collimators, 11))) << "CollimatorName leaves the selection";
    EXPECT_EQ(Text(Get(collimators, 5)), names[i]);
  }
  // Moved through the object, read back from the server.
  ASSERT_TRUE(Yes(Get(collimators, 4, {CComVariant(names[0].c_str())})));
  CComPtr<IDispatch> first = ServerDevice(collection, 6, CComVariant(names[0].c_str()));
  const LONG low = Long(Get(first, 18)), high = Long(Get(first, 17));
  // A collimator with equal limits cannot be moved to another value, so the move is left out for
  // it.
  if (low < high) {
    // A third of the way up, in whole numbers: limits of 0 and 255 give 85. The target stays
    // within the limits and, from a span of 3 upwards, differs from the lower one.
    const LONG target = low + (high - low) / 3;
    Put(collimators, 1, {CComVariant(target)});
    // The put only starts the move. Reading back before the object is idle could catch the
    // collimator on its way.
    Settle(collimators, 15);
    EXPECT_EQ(Long(Prop(first, 1)), target);
    EXPECT_EQ(Long(Prop(collimators, 1)), target);
    const double where = Number(Prop(first, 2));
    EXPECT_DOUBLE_EQ(Number(Prop(collimators, 12)), where);
  }
  // A null position out-pointer, also beside a valid result pointer.
  CComQIPtr<IKetraCollimators> typed(collimators.p);
  // Preset to true, so the check below shows that the refused call did not touch the valid pointer
  // either: all out pointers are tested before one of them is written.
  VARIANT_BOOL found = VARIANT_TRUE;
  EXPECT_EQ(typed->CollPositionFromWavelength(488, nullptr, &found), kNullOutPointer);
  EXPECT_EQ(found, VARIANT_TRUE) << "nothing changed";
  double position = 5;
  EXPECT_EQ(typed->PHZPositionFromWavelength(488, &position, nullptr), kNullOutPointer);
  // Nothing selected: neutral answers.
  ASSERT_FALSE(Yes(Get(collimators, 4, {CComVariant("No such collimator")})));
  EXPECT_DOUBLE_EQ(Number(Get(collimators, 16)), 0.0);
  EXPECT_EQ(Long(Prop(collimators, 1)), 0);
  EXPECT_FALSE(Yes(Get(collimators, 23)));
  EXPECT_FALSE(Yes(Get(collimators, 20, {CComVariant(LONG(488)), ByReference(VT_R8, &position)})));
  // The variable held 5 before the call, so 0.0 proves that the conversion writes its out value
  // even when nothing is selected.
  EXPECT_DOUBLE_EQ(position, 0.0);
  EXPECT_EQ(Text(Get(collimators, 10, {CComVariant(LONG(0))})), names[0]) << "by index needs only the connection";
}

// Compares each servo's reads with the server, then moves up to two servos with a fractional
// value. The server keeps whole numbers while the object deals in doubles, so both the type and
// the rounding on the way are checked.
TEST_F(PeripheryObjects, ServosTakeATruncatedValueAndReadTheirLimitsAsDoubles) {
  const std::vector<std::string> names = ServerNames(6, 5, 7, 11);
  ASSERT_FALSE(names.empty()) << "the simulated instrument has servos";
  CComPtr<IDispatch> servos = Make(Maker<CoServos, IKetraServos>());
  CComPtr<IDispatch> collection = ServerCollection(6);
  const std::vector<Read> reads = {
      {"Position", 1, kGet, 2, kGet, false},          {"Value", 2, kGet, 1, kGet, false},
      {"IsManualChangeable", 3, kGet, 20, kMethod, true}, {"MaxValue", 10, kMethod, 17, kMethod, false},
      {"MinValue", 11, kMethod, 16, kMethod, false},  {"MaxPosition", 12, kMethod, 19, kMethod, false},
      {"MinPosition", 13, kMethod, 18, kMethod, false},
  };
  int moved = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Yes(Get(servos, 6, {CComVariant(name.c_str())})));
    CComPtr<IDispatch> servo = ServerDevice(collection, 7, CComVariant(name.c_str()));
    ASSERT_TRUE(servo);
    CompareReads(servos, servo, reads);
    EXPECT_EQ(Text(Get(servos, 8)), Text(Get(servo, 12)));
    EXPECT_EQ(Prop(servos, 2).vt, VT_R8) << "the raw value as a double";
    const LONG low = Long(Get(servo, 16)), high = Long(Get(servo, 17));
    // Servos with a span below 4 are not moved, and after two moves the rest are only read. The
    // comparison of the reads above still covers every servo.
    if (high - low < 4 || moved > 1) continue;
    // A fraction is cut toward zero on its way to the servo.
    const LONG whole = low + (high - low) / 2;
    Put(servos, 2, {CComVariant(double(whole) + 0.9)});
    EXPECT_EQ(Long(Prop(servo, 1)), whole);
    EXPECT_DOUBLE_EQ(Number(Prop(servos, 2)), double(whole));
    ++moved;
  }
  // The loop may skip servos, so this makes sure that the truncation was really exercised on one
  // of them.
  EXPECT_GT(moved, 0);
  // The number of servos is the first index past the end. The selection fails and the limits and
  // the value then read 0.0.
  ASSERT_FALSE(Yes(Get(servos, 6, {CComVariant(LONG(names.size()))})));
  EXPECT_DOUBLE_EQ(Number(Get(servos, 10)), 0.0);
  EXPECT_DOUBLE_EQ(Number(Prop(servos, 2)), 0.0);
}

// Every shutter is selected, looked up and compared with the server, and the first motorised one
// is moved. The end checks that a put with nothing selected does not reach the shutter that was
// selected before.
TEST_F(PeripheryObjects, ShuttersMoveAndTellWhetherTheyAreMotorised) {
  const std::vector<std::string> names = ServerNames(10, 2, 4, 8);
  ASSERT_FALSE(names.empty()) << "the simulated instrument has shutters";
  CComPtr<IDispatch> shutters = Make(Maker<CoShutters, IKetraShutters>());
  CComPtr<IDispatch> collection = ServerCollection(10);
  const std::vector<Read> reads = {{"Position", 1, kGet, 1, kGet, false},
                                   {"IsMotorized", 8, kMethod, 15, kMethod, true},
                                   {"IsManualChangeable", 9, kMethod, 16, kMethod, true}};
  bool movedOne = false;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Yes(Get(shutters, 4, {CComVariant(name.c_str())})));
    EXPECT_TRUE(Yes(Get(shutters, 10)));
    // Member 3 answers whether a name exists and member 4 selects it; both have to accept each
    // name the server lists.
    EXPECT_TRUE(Yes(Get(shutters, 3, {CComVariant(name.c_str())})));
    CComPtr<IDispatch> shutter = ServerDevice(collection, 4, CComVariant(name.c_str()));
    CompareReads(shutters, shutter, reads);
    EXPECT_EQ(Text(Get(shutters, 7)), Text(Get(shutter, 11)));
    // Only the first motorised shutter is moved; the others are done once their reads are
    // compared.
    if (movedOne || !Yes(Get(shutters, 8))) continue;
    const LONG before = Long(Prop(shutter, 1));
    // Uses the positions 1 and 2 and picks the one the shutter is not in, so the put always asks
    // for a real change.
    const LONG other = before == 1 ? 2 : 1;
    Put(shutters, 1, {CComVariant(other)});
    // Waits on the server's own member 17 until it reads 0, at most 3000 rounds. The positions are
    // compared only afterwards, since the shutter may still be moving when the put returns.
    for (int i = 0; i < 3000 && Long(Get(shutter, 17)) != 0; ++i) {
      Sleep(1);
      Pump();
    }
    EXPECT_EQ(Long(Prop(shutter, 1)), other);
    EXPECT_EQ(Long(Prop(shutters, 1)), other);
    movedOne = true;
  }
  EXPECT_TRUE(movedOne) << "a motorised shutter moved";
  // A name the server does not know: nothing selected, the put ignored.
  ASSERT_TRUE(Yes(Get(shutters, 4, {CComVariant(names[0].c_str())})));
  CComPtr<IDispatch> first = ServerDevice(collection, 4, CComVariant(names[0].c_str()));
  const LONG kept = Long(Prop(first, 1));
  EXPECT_FALSE(Yes(Get(shutters, 4, {CComVariant("No such shutter")})));
  EXPECT_EQ(Long(Prop(shutters, 1)), 0);
  // Asks for the position the first shutter is not in. Had the old selection survived, the shutter
  // would move and the comparison with the kept position would fail.
  Put(shutters, 1, {CComVariant(LONG(kept == 1 ? 2 : 1))});
  EXPECT_EQ(Long(Prop(first, 1)), kept);
  EXPECT_FALSE(Yes(Get(shutters, 8)));
}

// Works on one drive, the first, and checks its reads, a move, the step size and the neutral
// answers. All distances are derived from the drive's own step, so the test does not depend on the
// unit or the size of that step.
TEST_F(PeripheryObjects, TheFineFocusMovesIgnoresANegativeStepAndAnswersItsLimits) {
  const std::vector<std::string> names = ServerNames(24, 4, 6, 10);
  if (names.empty()) GTEST_SKIP() << "the simulated instrument has no fine focus";
  CComPtr<IDispatch> zfin = Make(Maker<CoZfin, IKetraZfin>());
  // No selection is made before the reads: a newly made object already has the first drive
  // selected, and the name check below confirms it.
  CComPtr<IDispatch> drive = ServerDevice(ServerCollection(24), 6, Short(0));
  CompareReads(zfin, drive, {{"Position", 1, kGet, 3, kGet, false},
                             {"Stepsize", 2, kGet, 2, kGet, false},
                             {"Calibrate", 3, kGet, 1, kGet, false},
                             {"GetMaxPosition", 13, kMethod, 17, kMethod, false},
                             {"GetMinPosition", 14, kMethod, 18, kMethod, false},
                             {"GetMinCalibrate", 15, kMethod, 20, kMethod, false},
                             {"GetMaxCalibrate", 16, kMethod, 19, kMethod, false},
                             {"GetIsManuellCalibratable", 17, kMethod, 21, kMethod, true},
                             {"GetIsZSectEnabled", 19, kMethod, 26, kMethod, true},
                             {"GetMaxScanSize", 20, kMethod, 28, kMethod, false},
                             {"ZfinType", 21, kMethod, 31, kMethod, false},
                             {"GetObjectivePosition", 22, kMethod, 33, kMethod, false}});
  EXPECT_EQ(Text(Get(zfin, 23)), names[0]);
  // Member 12 takes a 16-bit argument that is passed on to the server's member 16; two values show
  // that the argument really arrives.
  for (const SHORT zoom : {SHORT(0), SHORT(1)})
    EXPECT_DOUBLE_EQ(Number(Get(zfin, 12, {Short(zoom)})), Number(Get(drive, 16, {Short(zoom)}))) << zoom;
  // A move of a few of the drive's steps.
  const double step = Number(Prop(drive, 2));
  // The target and every tolerance below are multiples of the step, so a step of 0 would turn the
  // move into no move at all.
  ASSERT_GT(step, 0.0);
  const double start = Number(Prop(drive, 3));
  // With a start of 0 and a step of 0.05 the target is 0.25.
  const double target = start + 5 * step;
  Put(zfin, 1, {CComVariant(target)});
  for (int i = 0; i < 3000 && Long(Get(drive, 22)) != 0; ++i) {
    Sleep(1);
    Pump();
  }
  // The drive may stop on its nearest step, so half a step either way is accepted, with a tiny
  // margin for floating-point error. For a step of 0.05 and a target of 0.25 that is 0.225 to
  // 0.275. The object is then compared with the drive's real position and not with the target.
  EXPECT_NEAR(Number(Prop(drive, 3)), target, step / 2 + 1e-9);
  EXPECT_DOUBLE_EQ(Number(Prop(zfin, 1)), Number(Prop(drive, 3)));
  // The step size: the drive keeps what it can make of the value; a
  // negative one never reaches it.
  Put(zfin, 2, {CComVariant(step * 2)});
  // What the drive made of the put is the reference from here on. It may miss the doubled step by
  // 1 % of the old one, while the object must report exactly what the drive kept.
  const double taken = Number(Prop(drive, 2));
  EXPECT_NEAR(taken, step * 2, step * 0.01);
  EXPECT_DOUBLE_EQ(Number(Prop(zfin, 2)), taken);
  Put(zfin, 2, {CComVariant(-0.5)});
  EXPECT_DOUBLE_EQ(Number(Prop(drive, 2)), taken) << "a negative step is ignored";
  EXPECT_TRUE(Yes(Get(zfin, 18))) << "levelling answers TRUE once the call is made";
  // Nothing selected: no server call answers, the step size reads 0.0.
  ASSERT_FALSE(Yes(Get(zfin, 8, {CComVariant(LONG(names.size()))})));
  EXPECT_DOUBLE_EQ(Number(Prop(zfin, 2)), 0.0);
  EXPECT_FALSE(Yes(Get(zfin, 18)));
  EXPECT_EQ(Long(Get(zfin, 21)), 0);
}

// Compares each driver's values and ranges with the server, then puts a power and stores it. A
// successful store must also trigger one hardware refresh, which the test services count.
TEST_F(PeripheryObjects, ModulatorDriversReadTheirRangesAndStoreThroughTheServer) {
  const std::vector<std::string> names = ServerNames(25, 9, 11, 5);
  if (names.empty()) GTEST_SKIP() << "the simulated instrument has no modulator driver";
  // The services and their scope are declared before the automation objects and so are destroyed
  // after them. The scope must stay alive while members are called, or the refresh would not be
  // counted here.
  TestServices services;
  ServicesScope scope(&services);
  CComPtr<IDispatch> drivers = Make(Maker<CoAomDrv, IKetraAomDrv>());
  CComPtr<IDispatch> collection = ServerCollection(25);
  const std::vector<Read> reads = {
      {"LaserWavelength", 1, kGet, 1, kGet, false},      {"DriverFrequency", 2, kGet, 2, kGet, false},
      {"DriverPower", 3, kGet, 3, kGet, false},          {"MaxLaserWavelength", 12, kMethod, 23, kMethod, false},
      {"MinLaserWavelength", 13, kMethod, 22, kMethod, false}, {"MaxDriverFrequency", 14, kMethod, 21, kMethod, false},
      {"MinDriverFrequency", 15, kMethod, 20, kMethod, false}, {"MaxDriverPower", 16, kMethod, 18, kMethod, false},
      {"MinDriverPower", 17, kMethod, 19, kMethod, false},
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Yes(Get(drivers, 6, {CComVariant(name.c_str())})));
    CComPtr<IDispatch> driver = ServerDevice(collection, 11, CComVariant(name.c_str()));
    ASSERT_TRUE(driver);
    CompareReads(drivers, driver, reads);
    // Member 17 is the minimum and 16 the maximum. The comparison with the server would pass even
    // if the server gave the same number for both, so the order is checked separately.
    EXPECT_LT(Long(Get(drivers, 17)), Long(Get(drivers, 16))) << "the power range has two ends";
    EXPECT_EQ(Text(Get(drivers, 8)), name);
    const double nm = Number(Prop(driver, 1));
    // Takes the driver's current wavelength as the argument, which needs no assumption about the
    // laser the driver belongs to.
    EXPECT_DOUBLE_EQ(Number(Get(drivers, 18, {CComVariant(nm)})), Number(Get(driver, 24, {CComVariant(nm)})));
  }
  // A power put through the object: the object reads what the driver
  // kept; the store is the server's.
  ASSERT_TRUE(Yes(Get(drivers, 6, {CComVariant(LONG(0))})));
  CComPtr<IDispatch> first = ServerDevice(collection, 11, Short(0));
  const LONG before = Long(Prop(first, 3));
  // Steps 10 away from the current power, down when there is room and up otherwise: 100 becomes
  // 90, 5 becomes 15. That avoids a negative power and still asks for a change.
  Put(drivers, 3, {CComVariant(before > 10 ? before - 10 : before + 10)});
  // Compared with what the driver kept, not with the number that was put, because the driver may
  // adjust it.
  EXPECT_EQ(Long(Prop(drivers, 3)), Long(Prop(first, 3)));
  // Whether the simulated driver takes the store is left open. Both outcomes pass, as long as the
  // refresh count matches the answer.
  const bool stored = Yes(Get(drivers, 11));
  EXPECT_EQ(services.hardwareRefreshes, stored ? 1 : 0) << "the tracks follow only a store the server took";
  // Nothing selected: the ranges a caller may divide by.
  ASSERT_FALSE(Yes(Get(drivers, 6, {CComVariant("No such driver")})));
  // Without a driver the maxima answer 1 and the minimum 0, so a caller that divides by the
  // maximum or by the span gets 1 and never 0.
  EXPECT_EQ(Long(Get(drivers, 12)), 1);
  EXPECT_DOUBLE_EQ(Number(Get(drivers, 14)), 1.0);
  EXPECT_EQ(Long(Get(drivers, 13)), 0);
  EXPECT_FALSE(Yes(Get(drivers, 11)));
  // The count stays where it was: a store without a selected driver refreshes nothing.
  EXPECT_EQ(services.hardwareRefreshes, stored ? 1 : 0);
}

// Needs no selection: the trigger members answer by index or by name. It covers the counts, the
// names built from an index, the existence checks and null pointers.
TEST_F(PeripheryObjects, TriggersNameFourInputsAndFourOutputs) {
  CComPtr<IDispatch> triggers = Make(Maker<CoTriggers, IKetraTriggers>());
  ASSERT_TRUE(triggers);
  ExpectCommonInterfaces(triggers, IID_IKetraTriggers);
  EXPECT_EQ(Long(Get(triggers, 1)), 4);
  EXPECT_EQ(Long(Get(triggers, 2)), 4);
  // The name is built as the index plus one with no range check, so index 4 gives "Trigger5" and
  // -1 gives "Trigger0". Whether such a trigger exists is a separate question, tested next.
  const struct {
    LONG index;
    const char* name;
  } names[] = {{0, "Trigger1"}, {3, "Trigger4"}, {4, "Trigger5"}, {-1, "Trigger0"}};
  for (const auto& n : names) {
    EXPECT_EQ(Text(Get(triggers, 3, {CComVariant(n.index)})), n.name);
    EXPECT_EQ(Text(Get(triggers, 4, {CComVariant(n.index)})), n.name);
  }
  // Existence, in contrast, is limited to the four real names and is case-sensitive. "Trigger5"
  // and "Trigger0" can be produced by the name members and are still denied here.
  const struct {
    const char* name;
    bool exists;
  } tests[] = {{"Trigger1", true}, {"Trigger2", true}, {"Trigger4", true}, {"trigger1", false},
               {"Trigger5", false}, {"Trigger0", false}, {"", false}};
  for (const auto& t : tests) {
    EXPECT_EQ(Yes(Get(triggers, 5, {CComVariant(t.name)})), t.exists) << t.name;
    EXPECT_EQ(Yes(Get(triggers, 6, {CComVariant(t.name)})), t.exists) << t.name;
  }
  CComQIPtr<IKetraTriggers> typed(triggers.p);
  EXPECT_EQ(typed->GetTriggerInName(0, nullptr), kNullOutPointer);
  EXPECT_EQ(typed->TriggerOutExists(nullptr, nullptr), kNullOutPointer);
  // Preset to true, so the FALSE below has to come from the call.
  VARIANT_BOOL exists = VARIANT_TRUE;
  EXPECT_EQ(typed->TriggerInExists(nullptr, &exists), S_OK) << "a null name is an empty one";
  EXPECT_EQ(exists, VARIANT_FALSE);
}

// Three coefficient arrays of n values each, from index 0.
struct Table {
  // Needs three columns, which may differ in length; the tests use that to build arrays that are
  // too short. Each value is copied into its array, so the vectors can go after construction.
  explicit Table(std::vector<std::vector<double>> columns) {
    for (int c = 0; c < 3; ++c) {
      VariantInit(&arrays[c]);
      // The element count comes first and the lower bound second: three values give the indices 0
      // to 2.
      SAFEARRAYBOUND bound{ULONG(columns[c].size()), 0};
      arrays[c].vt = VT_ARRAY | VT_R8;
      arrays[c].parray = SafeArrayCreate(VT_R8, 1, &bound);
      for (LONG i = 0; i < LONG(columns[c].size()); ++i) SafeArrayPutElement(arrays[c].parray, &i, &columns[c][i]);
    }
  }
  // The empty form serves as the target of a read, which then fills the three variants.
  Table() {
    for (VARIANT& v : arrays) VariantInit(&v);
  }
  // The table owns its arrays: clearing a variant also destroys the array in it, whether the table
  // made it or a read put it there. Do not copy a table, since both copies would then clear the
  // same arrays.
  ~Table() {
    for (VARIANT& v : arrays) VariantClear(&v);
  }
  // Gives an empty list for anything but an array of doubles. A read that left the variant empty
  // or used another type therefore fails the comparison with the written column.
  std::vector<double> Column(int c) const {
    std::vector<double> values;
    if (arrays[c].vt != (VT_ARRAY | VT_R8) || !arrays[c].parray) return values;
    // Stays -1 if the bound cannot be read, so the loop does not run. For three values the upper
    // bound is 2, hence the inclusive comparison below.
    LONG upper = -1;
    SafeArrayGetUBound(arrays[c].parray, 1, &upper);
    for (LONG i = 0; i <= upper; ++i) {
      double value = 0;
      SafeArrayGetElement(arrays[c].parray, &i, &value);
      values.push_back(value);
    }
    return values;
  }
  VARIANT arrays[3];
};

// Uses the scanner wrapper directly, without an automation object around it. Each table is
// written, read back and compared; then writes with unsuitable arrays must fail and leave the
// first contents in place.
TEST_F(PeripheryObjects, TheScannerCalibrationTablesGoBackWholeAndAWrongArrayWritesNothing) {
  CKetraScanners scanners;
  ASSERT_TRUE(scanners.Attach(&hardware));
  ASSERT_GT(scanners.GetCount(), 0) << "the simulated instrument has scanners";
  // Attaching already selects a scanner, so the calls below need no selection of their own.
  ASSERT_TRUE(scanners.IsItemSelected());
  // Pointers to the read and write members let both table kinds run through exactly the same
  // checks. A further table with these signatures needs only another row.
  struct Kind {
    const char* what;
    BOOL (CKetraScanners::*read)(LONG*, VARIANT*, VARIANT*, VARIANT*);
    BOOL (CKetraScanners::*write)(LONG, const VARIANT&, const VARIANT&, const VARIANT&);
  } kinds[] = {{"the calibration table", &CKetraScanners::ReadCalibrationTable, &CKetraScanners::WriteCalibrationTable},
               {"the optimised table", &CKetraScanners::ReadOptCalibrationTable,
                &CKetraScanners::WriteOptCalibrationTable}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    // Each column has values of its own, so columns swapped on the way to the server or back would
    // show.
    const Table written({{100.0, 200.0, 300.0}, {1.5, 2.5, 3.5}, {-10.0, 0.0, 10.0}});
    ASSERT_TRUE((scanners.*kind.write)(3, written.arrays[0], written.arrays[1], written.arrays[2]));
    LONG count = 0;
    Table read;
    ASSERT_TRUE((scanners.*kind.read)(&count, &read.arrays[0], &read.arrays[1], &read.arrays[2]));
    EXPECT_EQ(count, 3);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(read.Column(c), written.Column(c)) << "column " << c;
    // Arrays the server cannot take whole: nothing written.
    Table shortOne({{1.0, 2.0}, {1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}});
    EXPECT_FALSE((scanners.*kind.write)(3, shortOne.arrays[0], shortOne.arrays[1], shortOne.arrays[2]));
    CComVariant texts;
    {
      // This array has the right length and the wrong element type, so only the type check can
      // refuse it. The variant owns the array and frees it at the end of the round.
      SAFEARRAYBOUND bound{3, 0};
      texts.vt = VT_ARRAY | VT_BSTR;
      texts.parray = SafeArrayCreate(VT_BSTR, 1, &bound);
    }
    EXPECT_FALSE((scanners.*kind.write)(3, written.arrays[0], texts, written.arrays[2]));
    // A single double is the right type but not an array, and is refused as well.
    EXPECT_FALSE((scanners.*kind.write)(3, written.arrays[0], CComVariant(2.0), written.arrays[2]));
    // Reads into a fresh table, so the values cannot be left over from the earlier read.
    Table after;
    ASSERT_TRUE((scanners.*kind.read)(&count, &after.arrays[0], &after.arrays[1], &after.arrays[2]));
    EXPECT_EQ(count, 3);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(after.Column(c), written.Column(c)) << "still, column " << c;
  }
  // The special calibration of one scan speed, with its pixel clock.
  {
    const Table written({{1000.0, 2000.0, 3000.0}, {0.5, 0.25, 0.125}, {90.0, -45.0, 0.0}});
    // The arguments are the scan speed 2, the pixel clock 7 and the number of values 3, followed
    // by the three columns.
    ASSERT_TRUE(scanners.WriteSpecialCalibrationFreq(2, 7, 3, written.arrays[0], written.arrays[1], written.arrays[2]));
    LONG clock = 0, count = 0;
    Table read;
    ASSERT_TRUE(scanners.ReadSpecialCalibrationFreq(2, &clock, &count, &read.arrays[0], &read.arrays[1],
                                                    &read.arrays[2]));
    EXPECT_EQ(clock, 7);
    EXPECT_EQ(count, 3);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(read.Column(c), written.Column(c)) << "column " << c;
    const Table shortOne({{1.0}, {1.0}, {1.0}});
    // The refused write carries another clock, 9. Reading 7 afterwards shows that the clock was
    // not written ahead of the check on the arrays.
    EXPECT_FALSE(scanners.WriteSpecialCalibrationFreq(2, 9, 3, shortOne.arrays[0], shortOne.arrays[1],
                                                      shortOne.arrays[2]));
    Table after;
    ASSERT_TRUE(scanners.ReadSpecialCalibrationFreq(2, &clock, &count, &after.arrays[0], &after.arrays[1],
                                                    &after.arrays[2]));
    EXPECT_EQ(clock, 7) << "nothing written";
    for (int c = 0; c < 3; ++c) EXPECT_EQ(after.Column(c), written.Column(c)) << "still, column " << c;
  }
  // The zoom per speed, as the scanner answers it.
  CComPtr<IDispatch> first = ServerDevice(ServerCollection(18), 4, Short(0));
  for (const LONG speed : {0L, 3L, 7L})
    EXPECT_DOUBLE_EQ(scanners.GetMaxZoom(speed), Number(Get(first, 20, {CComVariant(speed)}))) << speed;
  VARIANT none;
  VariantInit(&none);
  // The failed selection leaves no scanner, so the zoom reads 0.0 and a write is refused even
  // though its count of 0 asks for no values.
  ASSERT_FALSE(scanners.Select("No such scanner"));
  EXPECT_DOUBLE_EQ(scanners.GetMaxZoom(3), 0.0);
  EXPECT_FALSE(scanners.WriteCalibrationTable(0, none, none, none));
}

// The doubles: the hardware server's for lamps, refusals and failures; the
// scan controller's for a second camera.
using PeripheryObjectsOnTheDouble = HardwareDouble;

// Works first on the double's plain lamps, where each answer is set by hand, and then on the lamps
// of its stand, which change state and stay busy for a time. The first part checks types and the
// calls sent, the second the effect of a switch.
TEST_F(PeripheryObjectsOnTheDouble, LampsPassTheServersValuesAndSwitchWithTheLampsBusyTime) {
  // Refers to the device inside the double, so answers set through it are what the object reads
  // from then on.
  FakeDevice& halogen = *server.FindDevice("pLamps", "Halogen");
  halogen.Answer("bOn", "1").Answer("b3200K", "1").Answer("bRemote", "0");
  halogen.Answer("dVoltage", "6.5").Answer("dIntensityPerc", "42").Answer("dMinVoltageIn", "0.5");
  halogen.Answer("dMaxVoltageIn", "12").Answer("dMinVoltageOut", "1").Answer("dMaxVoltageOut", "11.5");
  CComPtr<IDispatch> lamps = Make<CoLamps, IKetraLamps>();
  EXPECT_EQ(Long(Get(lamps, 7)), 2);
  ASSERT_TRUE(Yes(Get(lamps, 8, {CComVariant("Halogen")})));
  CComVariant on = Prop(lamps, 1);
  // Two members whose server answer is 1 differ in type. On/off stays a 16-bit 1, while the 3200 K
  // flag becomes a real boolean and so reads VARIANT_TRUE, which is -1.
  EXPECT_EQ(on.vt, VT_I2);
  EXPECT_EQ(on.iVal, 1) << "the server's 16-bit value unchanged";
  CComVariant k3200 = Prop(lamps, 4);
  EXPECT_EQ(k3200.vt, VT_BOOL);
  EXPECT_EQ(k3200.boolVal, VARIANT_TRUE);
  const struct {
    DISPID member;
    WORD flags;
    double value;
  } reads[] = {{3, kGet, 6.5}, {5, kGet, 42}, {12, kMethod, 0.5}, {13, kMethod, 12}, {14, kMethod, 1}, {15, kMethod, 11.5}};
  for (const auto& r : reads) EXPECT_DOUBLE_EQ(Number(Get(lamps, r.member, {}, r.flags)), r.value) << r.member;
  EXPECT_FALSE(Yes(Get(lamps, 17)));
  ASSERT_TRUE(Yes(Get(lamps, 8, {CComVariant("HBO")})));
  EXPECT_TRUE(Yes(Get(lamps, 17))) << "the reflected-light lamp";
  // Puts reach the lamp unchecked; 3200 K as the server's -1.
  ASSERT_TRUE(Yes(Get(lamps, 8, {CComVariant("Halogen")})));
  // Cleared after the selection, so the list compared below holds the four puts and nothing else.
  server.ClearCalls();
  // 150 percent, and 13 volts a few lines down against a stated maximum of 12, pass to the lamp as
  // they are: the object does not apply the limits it reports.
  Put(lamps, 5, {CComVariant(150.0)});
  Put(lamps, 4, {CComVariant(true)});
  Put(lamps, 1, {Short(0)});
  Put(lamps, 3, {CComVariant(13.0)});
  EXPECT_EQ(CallsTo("Halogen"), (std::vector<std::string>{"put_dIntensityPerc(150)", "put_b3200K(-1)", "put_bOn(0)",
                                                          "put_dVoltage(13)"}));
  // Nothing selected: neutral answers, nothing asked.
  ASSERT_FALSE(Yes(Get(lamps, 8, {CComVariant("halogen")})));
  server.ClearCalls();
  EXPECT_EQ(Long(Prop(lamps, 1)), 0);
  EXPECT_FALSE(Yes(Prop(lamps, 4)));
  EXPECT_DOUBLE_EQ(Number(Get(lamps, 15)), 0.0);
  Put(lamps, 1, {Short(1)});
  EXPECT_TRUE(CallsTo("Halogen").empty());

  // The stand's lamps: switched through the object, busy for the lamp's time
  // on the platform clock.
  yrel::platform::ManualClock clock;
  server.Stand().AddStandardStand();
  server.Stand().busyMs = 400;
  // A second object is made once the stand has its lamps; the first one dates from before that.
  CComPtr<IDispatch> standLamps = Make<CoLamps, IKetraLamps>();
  ASSERT_TRUE(Yes(Get(standLamps, 8, {CComVariant("HAL")})));
  CComVariant halItem;
  ASSERT_EQ(CComDispatchDriver(server.Stand().Lamps()).InvokeN(8, {CComVariant("HAL")}, &halItem), S_OK);
  ASSERT_EQ(halItem.vt, VT_DISPATCH);
  // Borrowed from the variant, which holds the reference and must outlive every use of this
  // pointer.
  IDispatch* hal = halItem.pdispVal;
  EXPECT_EQ(Long(Get(hal, 26)), 0) << "idle before the switch";
  Put(standLamps, 1, {Short(1)});
  EXPECT_EQ(server.Stand().FindLamp("HAL")->on, 1);
  EXPECT_EQ(Long(Prop(standLamps, 1)), 1);
  EXPECT_NE(Long(Get(hal, 26)), 0) << "busy right after the switch";
  // The busy time is 400 ms: after 399 the lamp must still be busy, and one more millisecond must
  // make it idle.
  clock.Advance(399);
  EXPECT_NE(Long(Get(hal, 26)), 0);
  clock.Advance(1);
  EXPECT_EQ(Long(Get(hal, 26)), 0) << "idle once its time has passed";
  Put(standLamps, 1, {Short(0)});
  EXPECT_EQ(server.Stand().FindLamp("HAL")->on, 0);
}

// Sets the store's answer by hand to cover success, refusal and failure, and checks the refresh
// count for each. It also shows that values pass unchecked and that a reboot goes to the
// collection.
TEST_F(PeripheryObjectsOnTheDouble, AModulatorDriverStoreRefreshesTheTracksOnlyWhenTheServerTookIt) {
  TestServices services;
  ServicesScope scope(&services);
  CComPtr<IDispatch> drivers = Make<CoAomDrv, IKetraAomDrv>();
  ASSERT_TRUE(Yes(Get(drivers, 6, {CComVariant("AOMDriver2")})));
  FakeDevice& driver = *server.FindDevice("pAOMDrivers", "AOMDriver2");
  // Both 1 and -1 count as a yes from the server, and only 0 as a refusal.
  const struct {
    const char* answer;
    bool stored;
    int refreshes;
  } cases[] = {{"1", true, 1}, {"-1", true, 1}, {"0", false, 0}};
  for (const auto& c : cases) {
    driver.Answer("bStore", c.answer);
    // Reset in each round, so the count belongs to this one store.
    services.hardwareRefreshes = 0;
    EXPECT_EQ(Yes(Get(drivers, 11)), c.stored) << c.answer;
    EXPECT_EQ(services.hardwareRefreshes, c.refreshes) << "the server answered " << c.answer;
  }
  // Each end of the power range is the server's; the rest passes as the server answers.
  driver.Answer("lMaxPower", "2048").Answer("lMinPower", "16").Answer("CalculateFrqFromWavelength(488)", "112.5");
  EXPECT_EQ(Long(Get(drivers, 16)), 2048);
  EXPECT_EQ(Long(Get(drivers, 17)), 16);
  EXPECT_DOUBLE_EQ(Number(Get(drivers, 18, {CComVariant(488.0)})), 112.5);
  server.ClearCalls();
  Put(drivers, 1, {CComVariant(LONG(9999))});
  Put(drivers, 2, {CComVariant(-5.0)});
  EXPECT_EQ(CallsTo("AOMDriver2"), (std::vector<std::string>{"put_LaserWavelength(9999)", "put_DriverFrequency(-5)"}))
      << "unchecked";
  server.ClearCalls();
  EXPECT_FALSE(Yes(Get(drivers, 7))) << "RebootAll: the collection's answer";
  // The list covers the whole server, so it also shows that no single driver was asked.
  EXPECT_EQ(server.CallsNow(), std::vector<std::string>{"pAOMDrivers.bRebootAll()"});
  // A refused store and a failing one: the object stays usable.
  driver.failures["bStore"] = E_FAIL;
  services.hardwareRefreshes = 0;
  CComVariant result;
  // A failing server call surfaces as DISP_E_EXCEPTION, unlike a refusal, which is an ordinary
  // FALSE. In both cases there must be no refresh.
  EXPECT_EQ(Call(drivers, 11, kMethod, {}, &result), DISP_E_EXCEPTION);
  EXPECT_EQ(services.hardwareRefreshes, 0);
  driver.failures.clear();
  EXPECT_EQ(Text(Get(drivers, 8)), "AOMDriver2");
}

TEST_F(PeripheryObjectsOnTheDouble, ALasersModulatorDriverIsSelectedThroughTheLasersWrapper) {
  // Comes first in the tests that hand the hardware proxy themselves to Attach or Create.
  Bind();
  server.FindDevice("pLasers", "Argon")->Answer("GetAOMDriver", "AOMDriver2");
  CKetraLasers lasers;
  CKetraAomDrv drivers;
  ASSERT_TRUE(lasers.Attach(&hardware));
  ASSERT_TRUE(drivers.Attach(&hardware));
  // Selects the laser in the lasers' wrapper, asks that laser for the name of its driver and
  // selects the driver of that name here. Both wrappers therefore change their selection.
  EXPECT_TRUE(drivers.SelectByLaserName(lasers, "Argon"));
  EXPECT_EQ(drivers.GetName().str(), "AOMDriver2");
  EXPECT_EQ(lasers.GetName().str(), "Argon") << "the lasers' selection follows";
  // A laser without a driver: nothing selected here, the laser selected there.
  EXPECT_FALSE(drivers.SelectByLaserName(lasers, "HeNe"));
  EXPECT_FALSE(drivers.IsItemSelected());
  EXPECT_EQ(lasers.GetName().str(), "HeNe");
  EXPECT_FALSE(drivers.SelectByLaserName(lasers, "Krypton"));
  EXPECT_FALSE(drivers.IsItemSelected());
}

// Replaces the double's collimators with four of its own whose summaries probe the prefix test. It
// goes on to names by index, the conversions, members only the wrapper has, a failing read and the
// state without a selection.
TEST_F(PeripheryObjectsOnTheDouble, CollimatorsTellTheirBeamPathFromTheSummaryAndKeepTheSelection) {
  auto& collimators = server.devices["pCollimators"];
  collimators.clear();
  server.AddDevice("pCollimators", "Scan").Answer("strSummary", "Scan collimator");
  server.AddDevice("pCollimators", "Fcs").Answer("strSummary", "FCS collimator");
  server.AddDevice("pCollimators", "Lower").Answer("strSummary", "fcs written small");
  server.AddDevice("pCollimators", "Short").Answer("strSummary", "FC");
  CComPtr<IDispatch> object = Make<CoCollimators, IKetraCollimators>();
  // Only a summary that starts with "FCS" in capitals marks the other kind. The small "fcs" and
  // the two letters "FC", shorter than the prefix, both count as scanning.
  const struct {
    const char* name;
    bool scanning;
  } cases[] = {{"Scan", true}, {"Fcs", false}, {"Lower", true}, {"Short", true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Yes(Get(object, 4, {CComVariant(c.name)})));
    EXPECT_EQ(Yes(Get(object, 23)), c.scanning) << c.name;
  }
  // By index: one item asked and let go; the selection stays.
  ASSERT_TRUE(Yes(Get(object, 4, {CComVariant("Fcs")})));
  server.ClearCalls();
  EXPECT_EQ(Text(Get(object, 10, {CComVariant(LONG(2))})), "Lower");
  // Four collimators were added, so index 4 is the first that does not exist.
  EXPECT_EQ(Text(Get(object, 10, {CComVariant(LONG(4))})), "");
  EXPECT_EQ(Text(Get(object, 5)), "Fcs");
  // The wavelength conversions: the server's flag and position; out of range the flag is 0.
  FakeDevice& fcs = *server.FindDevice("pCollimators", "Fcs");
  // The entry ending in #1 sets what comes back through the by-reference flag; the entry without
  // it sets the position.
  fcs.Answer("dCollPosFromWavelength(488)", "3.25").Answer("dCollPosFromWavelength(488)#1", "1");
  fcs.Answer("dPHZPosFromWavelength(900)", "-7.5").Answer("dPHZPosFromWavelength(900)#1", "0");
  double position = 0;
  EXPECT_TRUE(Yes(Get(object, 20, {CComVariant(LONG(488)), ByReference(VT_R8, &position)})));
  EXPECT_DOUBLE_EQ(position, 3.25);
  EXPECT_FALSE(Yes(Get(object, 21, {CComVariant(LONG(900)), ByReference(VT_R8, &position)})));
  EXPECT_DOUBLE_EQ(position, -7.5) << "the position is the server's even when it found none";
  // The calibration's values of the wrapper.
  fcs.Answer("dfPH", "0.75").Answer("dMaxZPosition", "2.5").Answer("dMinZPosition", "-2.5");
  CComQIPtr<IKetraCollimators> typed(object.p);
  // Reaches the wrapper inside the automation object, so both share one selection. The cast is
  // valid because the object was made as a CoCollimators just above; the wrapper must not be used
  // after the object is gone.
  CKetraCollimators& wrapper = static_cast<CoCollimators*>(typed.p)->GetWrapper();
  EXPECT_DOUBLE_EQ(wrapper.GetPinholeFactor(), 0.75);
  EXPECT_DOUBLE_EQ(wrapper.GetMaxZPosition(), 2.5);
  EXPECT_DOUBLE_EQ(wrapper.GetMinZPosition(), -2.5);
  server.ClearCalls();
  wrapper.SetPH1ZPosition(1.25);
  EXPECT_EQ(CallsTo("Fcs"), std::vector<std::string>{"put_dPH1ZPosition(1.25)"});
  // A failing read reported; the next goes through.
  fcs.failures["bIsBusy"] = E_FAIL;
  CComVariant busy;
  // The failure reaches the caller as an exception code and also leaves a text in lastError. It
  // does not stick: once the double answers again, the same read works.
  EXPECT_EQ(Call(object, 15, kMethod, {}, &busy), DISP_E_EXCEPTION);
  EXPECT_FALSE(lastError.empty());
  fcs.failures.clear();
  EXPECT_FALSE(Yes(Get(object, 15)));
  // Nothing selected: the conversions ask nothing.
  ASSERT_FALSE(Yes(Get(object, 4, {CComVariant(LONG(4))})));
  server.ClearCalls();
  EXPECT_FALSE(Yes(Get(object, 20, {CComVariant(LONG(488)), ByReference(VT_R8, &position)})));
  // The last conversion left -7.5 here, so 0.0 shows that the value is reset. The pinhole factor
  // reads 0.0 as well, although the device would still answer 0.75.
  EXPECT_DOUBLE_EQ(position, 0.0);
  EXPECT_DOUBLE_EQ(wrapper.GetPinholeFactor(), 0.0);
  EXPECT_TRUE(CallsTo("Fcs").empty());
}

TEST_F(PeripheryObjectsOnTheDouble, ServosTruncateTowardZeroAndShuttersAnswerYesOrNo) {
  FakeDevice& servo = *server.FindDevice("pServos", "GS1");
  servo.Answer("lMaxValue", "4095").Answer("lMinValue", "-4095");
  CComPtr<IDispatch> servos = Make<CoServos, IKetraServos>();
  ASSERT_TRUE(Yes(Get(servos, 6, {CComVariant("GS1")})));
  EXPECT_DOUBLE_EQ(Number(Get(servos, 10)), 4095.0);
  EXPECT_DOUBLE_EQ(Number(Get(servos, 11)), -4095.0);
  // The value is cut, not floored: -12.9 becomes -12 and not -13. One too large for a LONG is held
  // at 2147483647, and a NaN is not sent. The servo's own limit of 4095 plays no part.
  const struct {
    double put;
    const char* sent;  // null: nothing reaches the servo
  } values[] = {{12.9, "12"}, {-12.9, "-12"}, {0.5, "0"}, {1e12, "2147483647"}, {std::nan(""), nullptr}};
  for (const auto& v : values) {
    server.ClearCalls();
    Put(servos, 2, {CComVariant(v.put)});
    if (v.sent)
      EXPECT_EQ(CallsTo("GS1"), std::vector<std::string>{std::string("put_lValue(") + v.sent + ")"}) << v.put;
    else
      EXPECT_TRUE(CallsTo("GS1").empty()) << v.put;
  }
  // The shutters' server answers 1 for yes; the object answers VARIANT_TRUE,
  // so that a macro's Not works.
  CComPtr<IDispatch> shutters = Make<CoShutters, IKetraShutters>();
  const struct {
    const char* name;
    bool motorised;
  } shutterCases[] = {{"Kondensor Frontlinse", true}, {"Shutter Auflicht", false}};
  for (const auto& c : shutterCases) {
    CComVariant exists = Get(shutters, 3, {CComVariant(c.name)});
    // The type and the exact value matter to a macro: Not on -1 gives 0, which is false, but Not
    // on 1 gives -2, which still counts as true.
    EXPECT_EQ(exists.vt, VT_BOOL);
    EXPECT_EQ(exists.boolVal, VARIANT_TRUE) << c.name;
    ASSERT_TRUE(Yes(Get(shutters, 4, {CComVariant(c.name)})));
    CComVariant motorised = Get(shutters, 8);
    EXPECT_EQ(motorised.boolVal, c.motorised ? VARIANT_TRUE : VARIANT_FALSE) << c.name;
  }
  EXPECT_EQ(Get(shutters, 3, {CComVariant("Nobody")}).boolVal, VARIANT_FALSE);
}

// Checks the calls a fine focus drive receives. The three actions answer TRUE because the call was
// made, not because of a result from the drive, so the call list is the real evidence.
TEST_F(PeripheryObjectsOnTheDouble, TheFineFocusActionsAnswerOnceMadeAndAPiezoObjectiveIsType3) {
  FakeDevice& zfin = *server.FindDevice("pHighResFoc", "ZFIN");
  zfin.Answer("lZfinType", "3").Answer("lObjectivePosition", "4").Answer("dZfinStep(1)", "0.05");
  CComPtr<IDispatch> object = Make<CoZfin, IKetraZfin>();
  // Ties the drive type 3 to the constant that macros use for it.
  EXPECT_EQ(Long(Get(object, 21)), LONG(kqv7vba::eTypePiezoObjective));
  EXPECT_EQ(Long(Get(object, 22)), 4);
  EXPECT_DOUBLE_EQ(Number(Get(object, 12, {Short(1)})), 0.05);
  server.ClearCalls();
  EXPECT_TRUE(Yes(Get(object, 10, {CComVariant(LONG(2))})));
  EXPECT_TRUE(Yes(Get(object, 11)));
  EXPECT_TRUE(Yes(Get(object, 18)));
  // Of these three puts only the 0.0 arrives: a negative step and a NaN are dropped without an
  // error. Zero is the lowest value that passes.
  Put(object, 2, {CComVariant(-0.5)});
  Put(object, 2, {CComVariant(std::nan(""))});
  Put(object, 2, {CComVariant(0.0)});
  EXPECT_EQ(CallsTo("ZFIN"), (std::vector<std::string>{"SetPriorityPosition(2)", "SetCloseCondition()", "Leveling()",
                                                       "put_dStep(0)"}));
  ASSERT_FALSE(Yes(Get(object, 8, {CComVariant("zfin")})));
  server.ClearCalls();
  EXPECT_FALSE(Yes(Get(object, 18)));
  EXPECT_DOUBLE_EQ(Number(Prop(object, 2)), 0.0);
  EXPECT_TRUE(CallsTo("ZFIN").empty()) << "nothing asked without a drive";
}

// Creates the objects through their typed creation functions and calls the interfaces directly
// with null in the out position. A new member with an out pointer should get a line in the list
// below.
TEST_F(PeripheryObjectsOnTheDouble, EveryNullOutPointerIsRefusedAndTheObjectStaysUsable) {
  Bind();
  CComPtr<IKetraCollimators> collimators;
  CComPtr<IKetraAomDrv> drivers;
  CComPtr<IKetraLamps> lamps;
  CComPtr<IKetraZfin> zfin;
  CComPtr<IKetraServos> servos;
  CComPtr<IKetraShutters> shutters;
  CComPtr<IKetraTriggers> triggers;
  ASSERT_EQ(CoCollimators::Create(&hardware, &collimators), S_OK);
  ASSERT_EQ(CoAomDrv::Create(&hardware, &drivers), S_OK);
  ASSERT_EQ(CoLamps::Create(&hardware, &lamps), S_OK);
  ASSERT_EQ(CoZfin::Create(&hardware, &zfin), S_OK);
  ASSERT_EQ(CoServos::Create(&hardware, &servos), S_OK);
  ASSERT_EQ(CoShutters::Create(&hardware, &shutters), S_OK);
  ASSERT_EQ(CoTriggers::Create(&hardware, &triggers), S_OK);
  // Valid values for the other parameters, so the null out pointer is the only reason a call can
  // be refused.
  CComBSTR name("x");
  CComVariant which(LONG(0));
  const std::function<HRESULT()> calls[] = {
      [&] { return collimators->get_Value(nullptr); },      [&] { return collimators->Exist(name, nullptr); },
      [&] { return collimators->Count(nullptr); },          [&] { return collimators->Select(which, nullptr); },
      [&] { return collimators->Name(nullptr); },           [&] { return collimators->MinValue(nullptr); },
      [&] { return collimators->MaxValue(nullptr); },       [&] { return collimators->Status(nullptr); },
      [&] { return collimators->Summary(nullptr); },        [&] { return collimators->CollimatorName(0, nullptr); },
      [&] { return collimators->IsSelected(nullptr); },     [&] { return collimators->get_Position(nullptr); },
      [&] { return collimators->StorePositionAsDefault(nullptr); },
      [&] { return collimators->MoveToDefaultPosition(nullptr); }, [&] { return collimators->IsBusy(nullptr); },
      [&] { return collimators->MinPosition(nullptr); },    [&] { return collimators->MaxPosition(nullptr); },
      [&] { return collimators->MinWavelength(nullptr); },  [&] { return collimators->MaxWavelength(nullptr); },
      [&] { return collimators->AreObjectiveDataAvailable(nullptr); },
      [&] { return collimators->IsKqvCollimator(nullptr); }, [&] { return collimators->ServoName(nullptr); },
      [&] { return drivers->get_LaserWavelength(nullptr); }, [&] { return drivers->get_DriverFrequency(nullptr); },
      [&] { return drivers->get_DriverPower(nullptr); },    [&] { return drivers->Count(nullptr); },
      [&] { return drivers->Exist(name, nullptr); },        [&] { return drivers->Select(which, nullptr); },
      [&] { return drivers->RebootAll(nullptr); },          [&] { return drivers->Name(nullptr); },
      [&] { return drivers->Status(nullptr); },             [&] { return drivers->Summary(nullptr); },
      [&] { return drivers->Store(nullptr); },              [&] { return drivers->MaxLaserWavelength(nullptr); },
      [&] { return drivers->MinLaserWavelength(nullptr); }, [&] { return drivers->MaxDriverFrequency(nullptr); },
      [&] { return drivers->MinDriverFrequency(nullptr); }, [&] { return drivers->MaxDriverPower(nullptr); },
      [&] { return drivers->MinDriverPower(nullptr); },     [&] { return drivers->CalculateFrqFromWavelength(1, nullptr); },
      [&] { return lamps->get_OnOff(nullptr); },            [&] { return lamps->get_Remote(nullptr); },
      [&] { return lamps->get_Voltage(nullptr); },          [&] { return lamps->get_Lamp3200K(nullptr); },
      [&] { return lamps->get_IntensityPercent(nullptr); }, [&] { return lamps->Exist(name, nullptr); },
      [&] { return lamps->Count(nullptr); },                [&] { return lamps->Select(which, nullptr); },
      [&] { return lamps->Name(nullptr); },                 [&] { return lamps->Status(nullptr); },
      [&] { return lamps->Summary(nullptr); },              [&] { return lamps->MinInputVoltage(nullptr); },
      [&] { return lamps->MaxInputVoltage(nullptr); },      [&] { return lamps->MinOutputVoltage(nullptr); },
      [&] { return lamps->MaxOutputVoltage(nullptr); },     [&] { return lamps->IsSelected(nullptr); },
      [&] { return lamps->IsReflectedLight(nullptr); },     [&] { return zfin->get_Position(nullptr); },
      [&] { return zfin->get_Stepsize(nullptr); },          [&] { return zfin->get_Calibrate(nullptr); },
      [&] { return zfin->Status(nullptr); },                [&] { return zfin->Summary(nullptr); },
      [&] { return zfin->Exist(name, nullptr); },           [&] { return zfin->Count(nullptr); },
      [&] { return zfin->Select(which, nullptr); },         [&] { return zfin->IsSelected(nullptr); },
      [&] { return zfin->SetPriorityPosition(1, nullptr); }, [&] { return zfin->SetCloseCondition(nullptr); },
      [&] { return zfin->ZfinStep(0, nullptr); },           [&] { return zfin->GetMaxPosition(nullptr); },
      [&] { return zfin->GetMinPosition(nullptr); },        [&] { return zfin->GetMinCalibrate(nullptr); },
      [&] { return zfin->GetMaxCalibrate(nullptr); },       [&] { return zfin->GetIsManuellCalibratable(nullptr); },
      [&] { return zfin->Leveling(nullptr); },              [&] { return zfin->GetIsZSectEnabled(nullptr); },
      [&] { return zfin->GetMaxScanSize(nullptr); },        [&] { return zfin->ZfinType(nullptr); },
      [&] { return zfin->GetObjectivePosition(nullptr); },  [&] { return zfin->Name(nullptr); },
      [&] { return servos->get_Position(nullptr); },        [&] { return servos->get_Value(nullptr); },
      [&] { return servos->get_IsManualChangeable(nullptr); }, [&] { return servos->Count(nullptr); },
      [&] { return servos->Exist(name, nullptr); },         [&] { return servos->Select(which, nullptr); },
      [&] { return servos->Name(nullptr); },                [&] { return servos->Status(nullptr); },
      [&] { return servos->Summary(nullptr); },             [&] { return servos->MaxValue(nullptr); },
      [&] { return servos->MinValue(nullptr); },            [&] { return servos->MaxPosition(nullptr); },
      [&] { return servos->MinPosition(nullptr); },         [&] { return servos->IsSelected(nullptr); },
      [&] { return shutters->get_Position(nullptr); },      [&] { return shutters->Count(nullptr); },
      [&] { return shutters->Exist(name, nullptr); },       [&] { return shutters->Select(which, nullptr); },
      [&] { return shutters->Name(nullptr); },              [&] { return shutters->Status(nullptr); },
      [&] { return shutters->Summary(nullptr); },           [&] { return shutters->IsMotorized(nullptr); },
      [&] { return shutters->IsManualChangeable(nullptr); }, [&] { return shutters->IsSelected(nullptr); },
      [&] { return triggers->GetTriggerInCount(nullptr); }, [&] { return triggers->GetTriggerOutCount(nullptr); },
      [&] { return triggers->GetTriggerInName(0, nullptr); }, [&] { return triggers->GetTriggerOutName(0, nullptr); },
      [&] { return triggers->TriggerInExists(name, nullptr); }, [&] { return triggers->TriggerOutExists(name, nullptr); },
  };
  server.ClearCalls();
  int index = 0;
  for (const auto& call : calls) EXPECT_EQ(call(), kNullOutPointer) << "call " << index++;
  // The pointer check has to come before the server is asked, for all the calls in the list.
  EXPECT_TRUE(server.CallsNow().empty()) << "nothing reached the server";
  LONG count = 0;
  // One ordinary call at the end shows that the refusals left the object working; the double has
  // three servos.
  EXPECT_EQ(servos->Count(&count), S_OK);
  EXPECT_EQ(count, 3);
}

// Disconnected (as at a log-out): neutral answers, nothing asked.
TEST_F(PeripheryObjectsOnTheDouble, ADisconnectedObjectAnswersNeutralValuesAndAsksNothing) {
  CComPtr<IDispatch> collimators = Make<CoCollimators, IKetraCollimators>();
  CComPtr<IDispatch> drivers = Make<CoAomDrv, IKetraAomDrv>();
  CComPtr<IDispatch> lamps = Make<CoLamps, IKetraLamps>();
  CComPtr<IDispatch> zfin = Make<CoZfin, IKetraZfin>();
  CComPtr<IDispatch> servos = Make<CoServos, IKetraServos>();
  CComPtr<IDispatch> shutters = Make<CoShutters, IKetraShutters>();
  CComPtr<IDispatch> triggers = Make<CoTriggers, IKetraTriggers>();
  // Finds each object's class by asking for the interfaces in turn; each object is expected to
  // match one of them. The cast then leads to the common base class, where the connection is
  // handled.
  for (IDispatch* object : {collimators.p, drivers.p, lamps.p, zfin.p, servos.p, shutters.p, triggers.p}) {
    CKqvInterface* face = nullptr;
    // The smart pointer lasts only for this statement. The bare pointer stays valid after it
    // because the object is still held by its variable above.
    if (CComQIPtr<IKetraCollimators> c(object); c) face = static_cast<CoCollimators*>(c.p);
    if (CComQIPtr<IKetraAomDrv> c(object); c) face = static_cast<CoAomDrv*>(c.p);
    if (CComQIPtr<IKetraLamps> c(object); c) face = static_cast<CoLamps*>(c.p);
    if (CComQIPtr<IKetraZfin> c(object); c) face = static_cast<CoZfin*>(c.p);
    if (CComQIPtr<IKetraServos> c(object); c) face = static_cast<CoServos*>(c.p);
    if (CComQIPtr<IKetraShutters> c(object); c) face = static_cast<CoShutters*>(c.p);
    if (CComQIPtr<IKetraTriggers> c(object); c) face = static_cast<CoTriggers*>(c.p);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->IsInterfaceConnected());
    face->Disconnect();
    EXPECT_FALSE(face->IsInterfaceConnected());
  }
  // Making the objects asks the server for things, so the record is emptied before the checks that
  // nothing is asked.
  server.ClearCalls();
  const struct {
    IDispatch* object;
    DISPID member;
    WORD flags;
    std::vector<CComVariant> args;
    // The neutral value is 0 except for the two driver maxima, members 12 and 14, which answer 1
    // as they do without a selection.
    double neutral;
  } reads[] = {
      {collimators, 3, kMethod, {}, 0},  {collimators, 1, kGet, {}, 0},   {collimators, 17, kMethod, {}, 0},
      {drivers, 4, kMethod, {}, 0},      {drivers, 12, kMethod, {}, 1},  {drivers, 14, kMethod, {}, 1},
      {drivers, 3, kGet, {}, 0},         {lamps, 7, kMethod, {}, 0},     {lamps, 1, kGet, {}, 0},
      {lamps, 3, kGet, {}, 0},           {zfin, 7, kMethod, {}, 0},      {zfin, 1, kGet, {}, 0},
      {servos, 4, kMethod, {}, 0},       {servos, 2, kGet, {}, 0},       {shutters, 2, kMethod, {}, 0},
      {shutters, 1, kGet, {}, 0},        {triggers, 1, kMethod, {}, 0},  {triggers, 2, kMethod, {}, 0},
  };
  for (const auto& r : reads) EXPECT_DOUBLE_EQ(Number(Get(r.object, r.member, r.args, r.flags)), r.neutral) << r.member;
  // Some of these name devices the double really has, such as "Halogen" and "GS1", so the no comes
  // from the missing connection and not from an unknown name.
  const struct {
    IDispatch* object;
    DISPID member;
    std::vector<CComVariant> args;
  } noes[] = {{collimators, 4, {CComVariant(LONG(0))}}, {collimators, 23, {}}, {drivers, 11, {}},
              {drivers, 7, {}},  {lamps, 8, {CComVariant("Halogen")}},      {lamps, 16, {}},
              {zfin, 18, {}},    {servos, 5, {CComVariant("GS1")}},         {shutters, 8, {}},
              {triggers, 5, {CComVariant("Trigger1")}}};
  for (const auto& n : noes) EXPECT_FALSE(Yes(Get(n.object, n.member, n.args))) << n.member;
  EXPECT_EQ(Text(Get(collimators, 10, {CComVariant(LONG(0))})), "");
  // A connected object answers "Trigger1" for index 0; without the connection the name is empty.
  EXPECT_EQ(Text(Get(triggers, 3, {CComVariant(LONG(0))})), "");
  // Puts on a disconnected object are dropped, and the empty call list below is the proof.
  Put(servos, 1, {CComVariant(5.0)});
  Put(lamps, 1, {Short(1)});
  Put(zfin, 2, {CComVariant(0.5)});
  EXPECT_TRUE(server.CallsNow().empty()) << "nothing reaches the server";
}

TEST_F(PeripheryObjectsOnTheDouble, WithoutSignalProcessorsTheTriggersAreNotHandedOut) {
  Bind();
  // Makes the server fail when it is asked for its signal processors, which the triggers need to
  // be attached.
  server.getterFailures["pDsps"] = E_NOINTERFACE;
  CComPtr<IKetraTriggers> none;
  EXPECT_NE(CoTriggers::Create(&hardware, &none), S_OK);
  EXPECT_FALSE(none);
  CKetraTriggers wrapper;
  // Attaching may either answer false or throw, and the test accepts both. An MFC exception is
  // caught by pointer and has to be released with Delete.
  try {
    EXPECT_FALSE(wrapper.Attach(&hardware));
  } catch (CException* e) {
    e->Delete();
  }
  // The wrapper must remain usable after the failed attach: no triggers, no names, nothing found.
  // Attaching to null is then refused without an exception.
  EXPECT_EQ(wrapper.GetTriggerCount(), 0);
  EXPECT_EQ(wrapper.GetTriggerInName(0).str(), "");
  EXPECT_FALSE(wrapper.TriggerOutExists("Trigger1"));
  EXPECT_FALSE(wrapper.Attach(nullptr));
}

// The cameras through the scan controller's hardware information, as the
// data server's document hands it out.
class PeripheryCameras : public ::testing::Test {
 protected:
  // Sets up two cameras: the first takes its two modes from cameraModes, the second its single
  // mode from furtherCameras. A mode gives binning, sampling, width, height and the colour flag in
  // that order. The 7 as a colour flag checks that any value other than 0 means colour.
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    rastrion.cameraCount = 2;
    rastrion.cameraModes = {{1, 1, 1300, 1030, FALSE, 1.0}, {2, 1, 650, 515, TRUE, 1.0}};
    rastrion.furtherCameras = {{{4, 2, 320, 240, 7, 1.0}}};
    // FALSE keeps the proxy from taking ownership: the document is a member of the fixture and not
    // a counted heap object.
    darvo.AttachDispatch(&document, FALSE);
  }
  // The proxy lets go of the document before COM is shut down. Automation objects are locals of
  // the tests and are gone by then.
  void TearDown() override {
    darvo.ReleaseDispatch();
    CoUninitialize();
  }
  // Reports a failed creation but still returns, then with a null pointer, so a test that depends
  // on the object asserts it.
  CComPtr<IDispatch> Make() {
    CComPtr<IKetraCameras> cameras;
    EXPECT_EQ(CoCameras::Create(&darvo, &cameras), S_OK);
    return CComPtr<IDispatch>(cameras.p);
  }
  // The order of these members matters: the document points to the scan controller and the proxy
  // to the document, and destruction runs in reverse.
  yrel::scan::testing::FakeOldRastrion rastrion;
  DataServerDocument document{nullptr, static_cast<IOldRastrion*>(&rastrion)};
  CKqvProxy<IDarvo> darvo;
};

// Selects each camera in turn and compares its modes with those set up by the fixture. Null out
// pointers must then be refused before the scan controller is asked.
TEST_F(PeripheryCameras, EachCameraAnswersItsOwnModes) {
  CComPtr<IDispatch> cameras = Make();
  ASSERT_TRUE(cameras);
  ExpectCommonInterfaces(cameras, IID_IKetraCameras);
  EXPECT_EQ(Long(Get(cameras, 2)), 2);
  struct Mode {
    LONG binning, sampling, width, height;
    bool rgb;
  };
  // A camera can be chosen by a 32-bit index, by a text holding the index, or by a 16-bit index.
  // Returning to camera 0 after camera 1 shows that the modes follow the selection.
  const struct {
    CComVariant which;
    std::vector<Mode> modes;
  } cases[] = {{CComVariant(LONG(0)), {{1, 1, 1300, 1030, false}, {2, 1, 650, 515, true}}},
               {CComVariant("1"), {{4, 2, 320, 240, true}}},
               {Short(0), {{1, 1, 1300, 1030, false}, {2, 1, 650, 515, true}}}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Yes(Get(cameras, 1, {c.which}))) << Text(c.which);
    EXPECT_EQ(Long(Get(cameras, 3)), LONG(c.modes.size()));
    for (size_t m = 0; m < c.modes.size(); ++m) {
      const CComVariant mode = CComVariant(LONG(m));
      EXPECT_EQ(Long(Get(cameras, 4, {mode})), c.modes[m].binning);
      EXPECT_EQ(Long(Get(cameras, 5, {mode})), c.modes[m].sampling);
      EXPECT_EQ(Yes(Get(cameras, 6, {mode})), c.modes[m].rgb) << "any non-zero answer is colour";
      EXPECT_EQ(Long(Get(cameras, 7, {mode})), c.modes[m].width);
      EXPECT_EQ(Long(Get(cameras, 8, {mode})), c.modes[m].height);
    }
    // A mode the camera lacks: the controller's failure becomes 0.
    EXPECT_EQ(Long(Get(cameras, 7, {CComVariant(LONG(c.modes.size()))})), 0);
  }
  CComQIPtr<IKetraCameras> typed(cameras.p);
  const std::function<HRESULT()> nullOuts[] = {
      [&] { return typed->Select(CComVariant(LONG(0)), nullptr); },
      [&] { return typed->Count(nullptr); },
      [&] { return typed->GetCameraNumberModes(nullptr); },
      [&] { return typed->GetCameraModeBinning(0, nullptr); },
      [&] { return typed->GetCameraModeSuperSampling(0, nullptr); },
      [&] { return typed->GetCameraModeRGB(0, nullptr); },
      [&] { return typed->GetCameraModeFrameWidth(0, nullptr); },
      [&] { return typed->GetCameraModeFrameHeight(0, nullptr); },
  };
  rastrion.calls.clear();
  for (const auto& call : nullOuts) EXPECT_EQ(call(), kNullOutPointer);
  EXPECT_TRUE(rastrion.calls.empty()) << "nothing asked of the scan controller";
}

// A failed selection leaves no camera selected: every per-camera member
// answers its neutral value, not the previous camera's.
TEST_F(PeripheryCameras, AfterAFailedSelectionNoCameraAnswers) {
  // Starts from camera 1, whose single mode gives a count of 1. A selection that wrongly survived
  // a miss would show as 1 instead of 0.
  CComPtr<IDispatch> cameras = Make();
  ASSERT_TRUE(Yes(Get(cameras, 1, {CComVariant(LONG(1))})));
  ASSERT_EQ(Long(Get(cameras, 3)), 1);
  // An index past the end, a negative one, a text that is no number and an empty text all have to
  // fail.
  const CComVariant misses[] = {CComVariant(LONG(5)), CComVariant(LONG(-1)), CComVariant("two"), CComVariant("")};
  for (const CComVariant& miss : misses) {
    // Selected anew in every round, so each miss has to clear the selection by itself.
    ASSERT_TRUE(Yes(Get(cameras, 1, {CComVariant(LONG(1))})));
    EXPECT_FALSE(Yes(Get(cameras, 1, {miss}))) << Text(miss);
    EXPECT_EQ(Long(Get(cameras, 3)), 0) << "no modes without a camera";
    EXPECT_EQ(Long(Get(cameras, 4, {CComVariant(LONG(0))})), 0);
    EXPECT_EQ(Long(Get(cameras, 7, {CComVariant(LONG(0))})), 0);
    EXPECT_FALSE(Yes(Get(cameras, 6, {CComVariant(LONG(0))})));
  }
  // A count the controller cannot give fails the selection the same way.
  rastrion.failing.insert("GetNumberCameras");
  EXPECT_FALSE(Yes(Get(cameras, 1, {CComVariant(LONG(0))})));
  // The failure is lifted before the modes are read, so the 0 comes from the missing selection and
  // not from a controller that still fails.
  rastrion.failing.clear();
  EXPECT_EQ(Long(Get(cameras, 3)), 0);
  ASSERT_TRUE(Yes(Get(cameras, 1, {CComVariant(LONG(0))})));
  EXPECT_EQ(Long(Get(cameras, 3)), 2) << "a new selection answers again";
}

// Disconnect leaves the cameras bound: the object answers as before, and
// only its end lets the scan controller's hardware information go.
TEST_F(PeripheryCameras, DisconnectKeepsTheHardwareInformationUntilTheObjectGoes) {
  // Taken before the object exists; the object then adds exactly one reference, which must be
  // there until it is destroyed.
  const ULONG before = rastrion.references;
  CComPtr<IDispatch> cameras = Make();
  ASSERT_TRUE(Yes(Get(cameras, 1, {CComVariant(LONG(1))})));
  CComQIPtr<IKetraCameras> typed(cameras.p);
  CKqvInterface* face = static_cast<CoCameras*>(typed.p);
  face->Disconnect();
  // Differs from the other device objects, which report no connection after Disconnect. The
  // selection and the mode data must still be available here.
  EXPECT_TRUE(face->IsInterfaceConnected());
  EXPECT_EQ(Long(Get(cameras, 2)), 2);
  EXPECT_EQ(Long(Get(cameras, 3)), 1) << "camera 1 stays selected";
  EXPECT_EQ(Long(Get(cameras, 7, {CComVariant(LONG(0))})), 320);
  EXPECT_EQ(rastrion.references, before + 1) << "the hardware information is still held";
  // Both pointers hold the object, so it is destroyed only when the second one lets go, and the
  // count must then be back at its starting value.
  typed.Release();
  cameras.Release();
  EXPECT_EQ(rastrion.references, before);
}

TEST_F(PeripheryCameras, AnInstrumentWithoutCamerasHandsOutAnObjectThatSelectsNone) {
  // Set before the object is made, so its creation already finds no camera.
  rastrion.cameraCount = 0;
  CComPtr<IDispatch> cameras = Make();
  ASSERT_TRUE(cameras) << "handed out with nothing selected";
  EXPECT_EQ(Long(Get(cameras, 2)), 0);
  EXPECT_FALSE(Yes(Get(cameras, 1, {CComVariant(LONG(0))})));
  EXPECT_EQ(Long(Get(cameras, 3)), 0);
  // Without the scan controller's hardware information: nothing handed out.
  DataServerDocument empty{nullptr, nullptr};
  CKqvProxy<IDarvo> noRastrion;
  noRastrion.AttachDispatch(&empty, FALSE);
  CComPtr<IKetraCameras> none;
  // S_FALSE is a success code, so a caller that tests only for failure would miss it; the null
  // pointer is what tells that there is no object.
  EXPECT_EQ(CoCameras::Create(&noRastrion, &none), S_FALSE);
  EXPECT_FALSE(none);
  noRastrion.ReleaseDispatch();
}

}  // namespace
