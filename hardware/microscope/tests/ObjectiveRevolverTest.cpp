// The objective revolver booted from the default database on the simulated
// stand node: its objectives and favourites, selection by position, name,
// magnification and catalogue number, the mover lowering the focus, coded
// and manual revolvers, polling, the per-position focus steps and parfocal
// values in the stand's firmware parameters, favourites and field
// corrections written to the file, reboot, and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>

#include "hardware/core/BootCollection.h"
#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/interfaces/FirmwareParameterOle.h"
#include "hardware/interfaces/FirmwareParametersBoot.h"
#include "hardware/microscope/FocusCollection.h"
#include "hardware/microscope/ObjRevBoot.h"
#include "hardware/microscope/ObjectivRevolver.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/IObjRev.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/CComVariant.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"
#include "platform/dao/Dao.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;
using Event = std::tuple<long, std::string, long, long>;  // event, object, property, value

// Records the revolver and reboot events as tuples that a test can compare whole. A value that is
// not VT_I4 is kept as -1, which is how the reboot event appears in the expected lists.
class RevolverEvents : public HardwareEventSink {
 public:
  // The constructor remembers the sink it replaces. Install leaves previous_ alone, so the
  // destructor gives back the sink from before the fixture and not the one the system object set.
  RevolverEvents() { previous_ = SetHardwareEventSink(this); }
  // Again after the system object took the sink.
  void Install() { SetHardwareEventSink(this); }
  ~RevolverEvents() { SetHardwareEventSink(previous_); }
  void FireHardwareEvent(long event, const std::string& object, long property, const VARIANT& value) override {
    std::lock_guard<std::mutex> guard(lock_);
    if (event == eEventObjectiveRevolver || event == eEventObjRevolverReboot)
      fired_.emplace_back(event, object, property, value.vt == VT_I4 ? long(value.lVal) : -1);
  }
  // Empties the list while handing it over, so each call returns just what was fired since the
  // last one.
  std::vector<Event> Take() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<Event> fired;
    fired.swap(fired_);
    return fired;
  }

 private:
  HardwareEventSink* previous_;
  std::mutex lock_;
  std::vector<Event> fired_;
};

// A second revolver on the same simulated node, CANH subaddress 1, as the booted one. Its load
// position is off, so turning it needs no focus. manualControl gives the revolver that Update
// polls for turns by hand.
MapRecord RevolverRecord(const std::string& motorization, bool manualControl = false) {
  return MapRecord{{"ID Available", std::string("REV2")},
                   {"Status", std::string()},
                   {"Summary", std::string("second revolver")},
                   {"Control Position", std::string("CANH")},
                   {"Positions", 6L},
                   {"Position", 2L},
                   {"Control Position Subaddress", std::string("1")},
                   {"Control Manual", manualControl},
                   {"Move Load Position", false},
                   {"Motorization", motorization},
                   {"Next Optical Device", std::string()}};
}

// The catalogue number is built from the position, so position 3 gives "93" and objectives at
// different positions never share one.
MapRecord ObjectiveRecord(const std::string& name, long position, double magnification) {
  return MapRecord{{"ID Available", name},          {"Revolver Position", position},
                   {"Magnification", magnification}, {"Numerical Aperture", 0.5},
                   {"ID Potential", std::string("9") + std::to_string(position)}};
}

// Boots the whole chain from a database file for each test. The mover and the bus waits sleep on
// the manual clock, so code that waits has to run inside RunWithClock, which returns the
// function's result and the time that passed.
class ObjectiveRevolverTest : public testing::CanBusFixture {
 protected:
  void SetUp() override { Boot(); }
  void TearDown() override {
    Shutdown();
    platform::ClearUiScript();
  }
  // The default database (its stand text replaced when given), the
  // firmware parameters, the focus and the revolvers booted from it.
  void Boot(const std::string& stand = {}) {
    path_ = yrel::dao::testing::NewTestDatabasePath("revolver");
    ASSERT_TRUE(instrument::WriteDefaultHardwareDatabase(path_, "bin\\YrelDsp.out"));
    // The stand is changed in the file through a separate database object, closed before the
    // system opens the same file, so the devices boot with the new stand from the start.
    if (!stand.empty()) {
      CDaoDatabase database;
      database.Open(path_.c_str());
      database.Execute("UPDATE [Ketra System] SET [ID Stand] = ?", {COleVariant(stand.c_str())});
      database.Close();
    }
    ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system_), S_OK);
    system_->AddRef();
    system_->Init(0);
    ASSERT_TRUE(system_->OpenDatabaseOnly(path_, false));
    platform::TakeUiCalls();
    events_.Install();
    testing::RunWithClock(clock_, [&] {
      // The revolver lowers the focus during a turn and keeps its steps and parfocal values in
      // firmware parameters, so both are created before it. Shutdown deletes the three in the
      // opposite order.
      BootContext context{system_->Database(), false, system_->SystemInfo()};
      parameters_.CreateObjects(context);
      focus_.CreateObjects(context);
      revolvers_.CreateObjects(context);
      return true;
    });
    // Drops the messages and events of the boot so that a test sees only what it caused.
    TakeSent();
    events_.Take();
  }
  // Does nothing when the boot stopped before a system was created or after an earlier shutdown.
  // It runs under the clock because releasing a revolver can wait for its mover.
  void Shutdown() {
    if (!system_) return;
    testing::RunWithClock(clock_, [&] {
      revolvers_.DeleteCollection();
      focus_.DeleteCollection();
      parameters_.DeleteCollection();
      system_->Database().Detach();
      system_->Release();
      return true;
    });
    system_ = nullptr;
  }
  CObjectivRevolver& Revolver() { return *dynamic_cast<CObjectivRevolver*>(CObjRevOle::Devices().Find("OBJREV")); }
  CComQIPtr<IObjRev> Face() { return CComQIPtr<IObjRev>(Revolver().GetDispatch()); }
  // Waits for both conditions, because a request may be pending before the turn starts. A revolver
  // that stays busy would keep this looping, so the test with a stuck revolver uses its own wait.
  void Settle() {
    testing::RunWithClock(clock_, [&] {
      while (Revolver().IsBusy() || Revolver().PendingTarget() != 0) Sleep(20);
      return true;
    });
  }
  // Calls through automation under the clock (the mover sleeps meanwhile).
  template <class F>
  auto Call(F f) {
    // Passes on the result and drops the elapsed time.
    return testing::RunWithClock(clock_, std::move(f)).first;
  }
  // Takes ownership of the string and frees it, so the same BSTR must not be used or passed again;
  // tests fetch a new one before each call.
  std::string Text(BSTR text) {
    std::string utf8 = yrel::com::BstrToUtf8(text);
    SysFreeString(text);
    return utf8;
  }
  // Reads the simulated node's own value and so bypasses what the parameter objects have cached.
  long Firmware(long block, long number) { return gateway().FirmwareValue('H', 1, block, number); }
  // The record of the file's table whose key column holds the key.
  bool FindRow(const char* table, const char* column, const CComVariant& key) {
    // A found record stays current, so the caller can read its columns next and then closes the
    // recordset.
    return system_->Database().FindRecord(table, column, key);
  }

  platform::ManualClock clock_;
  // Declared before the system and the collections, so it is destroyed after them and the sink
  // stays valid until they are gone.
  RevolverEvents events_;
  std::string path_;
  CComObject<CHardwareSystem>* system_ = nullptr;
  FirmwareParametersBoot parameters_;
  FocusCollection focus_;
  ObjRevBoot revolvers_;
};

TEST_F(ObjectiveRevolverTest, TheDefaultRevolverBootsWithItsObjectivesAndFavourites) {
  CObjectivRevolver& revolver = Revolver();
  EXPECT_EQ(revolver.StatusText(), "connected");
  EXPECT_EQ(revolver.ReadPositions(), 6);
  EXPECT_EQ(revolver.ReadPosition(), 1);
  EXPECT_TRUE(revolver.ReadUseLoadPos());
  CComQIPtr<IObjRev> face = Face();
  ASSERT_TRUE(face);
  LONG count = 0, kind = -1;
  face->lCount(&count);
  EXPECT_EQ(count, 6);  // four objectives and the placeholders of the two free positions
  // The collection answers the same interface as a single revolver, but the same lCount means
  // something else on each: objectives on a revolver, revolvers on the collection.
  CComQIPtr<IObjRev> collection(revolvers_.Dispatch());
  ASSERT_TRUE(collection);
  collection->lCount(&count);
  EXPECT_EQ(count, 1) << "the collection counts its revolvers";
  face->lKind(&kind);
  EXPECT_EQ(kind, 2);
  BSTR text = nullptr;
  face->strKind(&text);
  EXPECT_EQ(Text(text), "motorized");
  face->lGetSoldObjectivesCount(&count);
  EXPECT_EQ(count, 2);
  face->strGetCurrentObjectiveID(&text);
  EXPECT_EQ(Text(text), "Plan 10x/0.3");
  // pItem looks among the revolvers, not the objectives.
  CComPtr<IDispatch> item;
  // The pointer must be the revolver's own dispatch object, not a second wrapper around it.
  ASSERT_EQ(face->pItem(CComVariant(u"OBJREV"), &item), S_OK);
  EXPECT_EQ(item.p, revolver.GetDispatch());
  SHORT yes = 0;
  // bExists, like pItem, takes a revolver's name; objectives have their own query below.
  face->bExists(CComBSTR(u"OBJREV"), &yes);
  EXPECT_EQ(yes, 1);
  face->bExistsObjective(CComBSTR(u"Plan Oil 63x/1.4"), &yes);
  EXPECT_EQ(yes, 1);

  CComPtr<IDispatch> third;
  ASSERT_EQ(face->pObjectiveByPosition(3, &third), S_OK);
  CComQIPtr<IObjective> objective(third.p);
  ASSERT_TRUE(objective);
  double value = 0;
  objective->strName(&text);
  EXPECT_EQ(Text(text), "Plan Oil 40x/1.3");
  objective->strIDPotential(&text);
  EXPECT_EQ(Text(text), "440762");
  objective->dMagnification(&value);
  EXPECT_EQ(value, 40.0);
  objective->dAperture(&value);
  EXPECT_EQ(value, 1.3);
  objective->dImmersionRefraction(&value);
  EXPECT_EQ(value, 1.518);
  objective->dFreeWorkingDistance(&value);
  EXPECT_EQ(value, 0.2);
  objective->bIsActive(&yes);
  EXPECT_EQ(yes, 0);
  LONG colour = 0;
  objective->ColorCode(&colour, &yes);
  EXPECT_EQ(yes, 1);
  // From the high byte down the value holds blue, green and red: FF, C0 and C0.
  EXPECT_EQ(colour, 0xFFC0C0);  // light blue

  CComPtr<IDispatch> first;
  // The index counts from 0, so with two favourites index 1 is the last, and index 2 below
  // succeeds with a null pointer.
  ASSERT_EQ(face->pSoldObjectiveByIndex(1, &first), S_OK);
  CComQIPtr<ISalesObjectivOle> favourite(first.p);
  ASSERT_TRUE(favourite);
  favourite->strIDPotential(&text);
  EXPECT_EQ(Text(text), "440782");
  favourite->strName(&text);
  EXPECT_EQ(Text(text), "Plan Oil 63x/1.4");
  LONG steps = 0;
  favourite->lFocusSteps(&steps);
  EXPECT_EQ(steps, 2);
  CComPtr<IDispatch> beyond;
  ASSERT_EQ(face->pSoldObjectiveByIndex(2, &beyond), S_OK);
  EXPECT_FALSE(beyond);
}

// The cases run in order from position 1 through 4, 3, 2, 6 and back to 1. Each target differs
// from the place before it; selecting the current position would send nothing and fire no event.
// When reordering, keep neighbours different.
TEST_F(ObjectiveRevolverTest, SelectionTurnsTheRevolverAndAnnouncesTheNewPosition) {
  CComQIPtr<IObjRev> face = Face();
  SHORT ok = 0;
  const struct {
    const char* what;
    std::function<HRESULT()> select;
    long position;
    const char* objective;
  } cases[] = {
      {"name", [&] { return face->bSetByObjectiveID(CComBSTR(u"Plan Oil 63x/1.4"), &ok); }, 4, "Plan Oil 63x/1.4"},
      {"magnification within 0.01", [&] { return face->bSetByMagnification(40.005, &ok); }, 3, "Plan Oil 40x/1.3"},
      {"catalogue number", [&] { return face->bSetByPotentialID(CComBSTR(u"440640"), &ok); }, 2, "Plan 20x/0.5"},
      {"a free position's placeholder", [&] { return face->bSetByPosition(6, &ok); }, 6, "Empty Position"},
      {"position", [&] { return face->bSetByPosition(1, &ok); }, 1, "Plan 10x/0.3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ok = 0;
    ASSERT_EQ(Call(c.select), S_OK);
    EXPECT_EQ(ok, 1);
    Settle();
    // The node's real position and the one the revolver object reports are checked separately,
    // since the object could announce a turn that never happened.
    EXPECT_EQ(gateway().RevolverPosition('H', 1), c.position);
    LONG position = 0;
    face->lGetPosition(&position);
    EXPECT_EQ(position, c.position);
    BSTR name = nullptr;
    face->strGetCurrentObjectiveID(&name);
    EXPECT_EQ(Text(name), c.objective);
    // Exactly one event per turn, with property 1 and the new position as its value.
    EXPECT_EQ(events_.Take(), (std::vector<Event>{{eEventObjectiveRevolver, "OBJREV", 1, c.position}}));
  }
}

// None of these calls starts a move, so they run without the manual clock.
TEST_F(ObjectiveRevolverTest, RefusedAndNeedlessSelections) {
  CComQIPtr<IObjRev> face = Face();
  SHORT ok = 1;
  // With six positions a motorized revolver accepts 1 to 6, so 0 and 7 are the nearest values
  // outside. A manual one does accept 0.
  face->bSetByPosition(0, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(errors.Contains("Wrong Position"));
  face->bSetByPosition(7, &ok);
  EXPECT_EQ(ok, 0);
  ok = 1;
  face->bSetByObjectiveID(CComBSTR(u"Plan 100x"), &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(errors.Contains("Wrong Objective"));
  // The nearest objective has 40, a difference of 1.0 against the allowed 0.01.
  face->bSetByMagnification(41.0, &ok);
  EXPECT_EQ(ok, 0);
  face->bSetByPotentialID(CComBSTR(u"999999"), &ok);
  EXPECT_EQ(ok, 0);
  // The objective in place: nothing moves.
  ok = 0;
  face->bSetByObjectiveID(CComBSTR(u"Plan 10x/0.3"), &ok);
  EXPECT_EQ(ok, 1);
  // A blank name asks for nothing and counts as success, unlike an unknown name, which is refused.
  face->bSetByObjectiveID(CComBSTR(u" "), &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_FALSE(Revolver().MoverRunning());
  EXPECT_TRUE(TakeSent().empty());
  SHORT busy = 1;
  face->bIsBusy(&busy);
  EXPECT_EQ(busy, 0);
  LONG steps = 0;
  // An index beyond the positions and a null result pointer are both answered with ok 0 and not
  // with a crash.
  face->bGetFocusStepsByPosition(10, &steps, &ok);
  EXPECT_EQ(ok, 0);
  face->bGetFocusStepsByPosition(1, nullptr, &ok);
  EXPECT_EQ(ok, 0);
}

TEST_F(ObjectiveRevolverTest, TheMoverLowersTheFocusWhileTheRevolverTurns) {
  // The stand's focus at its own speed reaches its load position and comes
  // back within the mover's waits, to where it was, and nothing is reported.
  gateway().Focus('A')->SetPosition(1234);
  CComQIPtr<IObjRev> face = Face();
  SHORT ok = 0, busy = 0;
  // Called outside the clock on purpose: it returns once the request is stored, so the pending
  // state can be checked before Settle lets the mover work.
  ASSERT_EQ(face->bSetByObjectiveID(CComBSTR(u"Plan 20x/0.5"), &ok), S_OK);
  EXPECT_EQ(ok, 1);
  face->bIsBusy(&busy);
  EXPECT_EQ(busy, 1);  // the request is pending
  // While it is pending the current objective is the one coming.
  BSTR name = nullptr;
  face->strGetCurrentObjectiveID(&name);
  EXPECT_EQ(Text(name), "Plan 20x/0.5");
  Settle();
  const std::vector<std::string> sent = TakeSent();
  auto at = [&](const std::string& text) {
    return std::find_if(sent.begin(), sent.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; });
  };
  // The three messages lower the focus, turn revolver 1 to position 2 and raise the focus again.
  // They must come in this order, or an objective would turn with the focus still up.
  const auto down = at("ZW0"), turn = at("CR1,2"), up = at("ZW1");
  ASSERT_NE(down, sent.end());
  ASSERT_NE(turn, sent.end());
  ASSERT_NE(up, sent.end());
  // The iterators can be compared because all three were found in the same vector.
  EXPECT_LT(down, turn);
  EXPECT_LT(turn, up);
  EXPECT_TRUE(gateway().Focus('A')->AtWorkPosition());
  EXPECT_EQ(gateway().Focus('A')->Position(), 1234);
  EXPECT_FALSE(gateway().Focus('A')->Moving());
  EXPECT_FALSE(errors.Contains("Time Out"));
  // Without the load position the focus stays where it is.
  face->put_bUseLoadPosition(0);
  ASSERT_EQ(Call([&] { return face->bSetByPosition(3, &ok); }), S_OK);
  // Requested right after position 3, with no Settle in between. The later request decides where
  // the revolver ends, position 4.
  ASSERT_EQ(Call([&] { return face->bSetByObjectiveID(CComBSTR(u"Plan Oil 63x/1.4"), &ok); }), S_OK);
  Settle();
  for (const std::string& text : TakeSent()) EXPECT_EQ(text.find("ZW"), std::string::npos) << text;
  EXPECT_EQ(gateway().RevolverPosition('H', 1), 4);
}

TEST_F(ObjectiveRevolverTest, ARevolverStillTurningAfterItsWaitKeepsTheFocusDownAndStaysBusy) {
  gateway().SetRevolverStuck('H', 1, true);
  CComQIPtr<IObjRev> face = Face();
  SHORT ok = 0;
  ASSERT_EQ(face->bSetByObjectiveID(CComBSTR(u"Plan 20x/0.5"), &ok), S_OK);
  // Settle cannot be used here because IsBusy stays true. This loop ends once the request has been
  // taken and the mover has given up.
  const uint64_t waited = testing::RunWithClock(clock_, [&] {
                            while (Revolver().MoveRequested() || Revolver().Moving()) Sleep(20);
                            return true;
                          }).second;
  EXPECT_TRUE(errors.Contains("Update Error"));
  // The mover must have gone on asking for at least 50 polls before it reports the error.
  EXPECT_GE(waited, 50u * CObjectivRevolver::kBusyPollMs);
  SHORT busy = 0;
  face->bIsBusy(&busy);
  EXPECT_EQ(busy, 1);
  // The focus comes up only after the turn is known to have ended, so no ZW1 may have been sent.
  EXPECT_FALSE(gateway().Focus('A')->AtWorkPosition());
  for (const std::string& text : TakeSent()) EXPECT_EQ(text.find("ZW1"), std::string::npos) << text;
}

// A focus that never reaches its load position: the mover's wait for it
// ends, the revolver turns, and the focus's return times out and is reported.
TEST_F(ObjectiveRevolverTest, AFocusThatNeverArrivesTimesOutAndIsReported) {
  gateway().Focus('A')->SetNeverEnds(true);
  CComQIPtr<IObjRev> face = Face();
  SHORT ok = 0;
  ASSERT_EQ(face->bSetByObjectiveID(CComBSTR(u"Plan 20x/0.5"), &ok), S_OK);
  Settle();
  // The failed wait for the focus does not cancel the selection; the revolver still reaches
  // position 2.
  EXPECT_EQ(gateway().RevolverPosition('H', 1), 2);
  EXPECT_TRUE(errors.Contains("Time Out"));
  EXPECT_FALSE(gateway().Focus('A')->AtWorkPosition());
  // Set back before TearDown, which still has to delete the revolver and the focus.
  gateway().Focus('A')->SetNeverEnds(false);
}

TEST_F(ObjectiveRevolverTest, ReleaseDuringAMoveWaitsForItAndReportsAMoveThatOutlastsTheWait) {
  // A focus that never settles keeps the move running past the release's wait.
  gateway().Focus('A')->SetNeverEnds(true);
  CComQIPtr<IObjRev> face = Face();
  SHORT ok = 0;
  ASSERT_EQ(face->bSetByObjectiveID(CComBSTR(u"Plan 20x/0.5"), &ok), S_OK);
  // Release is called only once the move is under way, so it meets a running mover and not just a
  // stored request.
  const auto released = testing::RunWithClock(clock_, [&] {
    while (!Revolver().Moving()) Sleep(10);
    return Revolver().Release();
  });
  // Release waits at least kMoverWaitMs, then returns false and reports the move instead of
  // tearing down objects the mover still uses.
  EXPECT_FALSE(released.first);
  EXPECT_GE(released.second, CObjectivRevolver::kMoverWaitMs);
  EXPECT_TRUE(errors.Contains("Objective revolver move still running"));
  // The revolver and its objects stay while the move runs; it ends on its own.
  EXPECT_EQ(Revolver().ObjectiveCount(), 6);
  // The mover has to finish before TearDown deletes the revolver, so the test waits for
  // MoverRunning to turn false.
  testing::RunWithClock(clock_, [&] {
    while (Revolver().MoverRunning()) Sleep(10);
    return true;
  });
  // The failed release did not cut the move short: the revolver arrived.
  EXPECT_EQ(gateway().RevolverPosition('H', 1), 2);
  gateway().Focus('A')->SetNeverEnds(false);
}

TEST_F(ObjectiveRevolverTest, ManualAndCodedRevolvers) {
  CObjectivRevolver manual;
  // The fields are read before any objective is added, because AddObjective checks positions
  // against the count in the record; Init comes last.
  manual.AttachSystem(false);
  manual.ReadFieldsData(RevolverRecord("manual"));
  ASSERT_TRUE(manual.AddObjective(ObjectiveRecord("A", 1, 10)));
  ASSERT_TRUE(manual.AddObjective(ObjectiveRecord("B", 3, 20)));
  EXPECT_TRUE(manual.Init());
  EXPECT_EQ(manual.lMotorization(), CObjectivRevolver::kManual);
  // There is nothing to drive, so the position changes within the call, with no mover and no
  // message to the node.
  EXPECT_TRUE(manual.SelectObjectivefromName("B"));
  EXPECT_EQ(manual.ReadPosition(), 3);
  EXPECT_TRUE(manual.SelectObjectiv(0));  // a manual revolver takes any position
  EXPECT_EQ(manual.ReadPosition(), 0);
  EXPECT_FALSE(manual.IsBusy());
  EXPECT_TRUE(TakeSent().empty());
  // Two selections give one event: the move to 3 is announced, the one to 0 is not.
  EXPECT_EQ(events_.Take(), (std::vector<Event>{{eEventObjectiveRevolver, "REV2", 1, 3}}));

  CObjectivRevolver coded;
  coded.AttachSystem(false);
  coded.ReadFieldsData(RevolverRecord("coded"));
  ASSERT_TRUE(coded.AddObjective(ObjectiveRecord("A", 1, 10)));
  ASSERT_TRUE(coded.AddObjective(ObjectiveRecord("B", 3, 20)));
  EXPECT_TRUE(coded.Init());
  // The record says position 2 but the node stands at 1, so the 1 expected below shows that a
  // coded revolver takes its position from the hardware.
  const long before = coded.ReadPosition();
  platform::TakeUiCalls();
  // The selection opens a message box, and this scripted answer closes it.
  platform::SetUiScript({{IDOK}});
  ASSERT_EQ(before, 1);
  // A coded revolver can be read but not driven, so the user is asked to turn it, and the call
  // succeeds once the box is confirmed.
  EXPECT_TRUE(coded.SelectObjectivefromName("B"));
  const std::vector<platform::UiCall> calls = platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Select Objective B");
  EXPECT_TRUE(calls[0].style & MB_SYSTEMMODAL);
  EXPECT_EQ(coded.ReadPosition(), before);  // unchanged until it is turned
  std::vector<std::string> moves;
  // Other messages may be in the list, so only those with "CR1,", which carry a target position,
  // count as moves.
  for (const std::string& text : TakeSent())
    if (text.find("CR1,") != std::string::npos) moves.push_back(text);
  EXPECT_TRUE(moves.empty());
}

TEST_F(ObjectiveRevolverTest, APolledRevolverFollowsATurnByHand) {
  CObjectivRevolver polled;
  polled.AttachSystem(false);
  polled.ReadFieldsData(RevolverRecord("motorized", true));
  ASSERT_TRUE(polled.Init());
  events_.Take();
  // Changes the node without any command, so the polled object can learn of it only by asking in
  // Update.
  gateway().TurnRevolverByHand('H', 1, 5);
  polled.Update();
  EXPECT_EQ(polled.ReadPosition(), 5);
  EXPECT_EQ(events_.Take(), (std::vector<Event>{{eEventObjectiveRevolver, "REV2", 1, 5}}));
  polled.Update();
  EXPECT_TRUE(events_.Take().empty());  // only changes are announced
  gateway().InjectFault('H', instrument::CanFault::NoAnswer);
  // Without an answer the read waits before it fails, so this Update needs the clock, unlike the
  // two before it.
  testing::RunWithClock(clock_, [&] {
    polled.Update();
    return true;
  });
  gateway().ClearFaults();
  EXPECT_TRUE(errors.Contains("Update Error"));
  // After a failed read the last known position stays and is not replaced by 0.
  EXPECT_EQ(polled.ReadPosition(), 5);
  EXPECT_TRUE(polled.Release());
}

TEST_F(ObjectiveRevolverTest, AWrongPositionCountOrObjectiveBeyondItIsReported) {
  // The node now has 8 positions against the 6 in the record, so the two checks below can be told
  // apart.
  gateway().SetRevolverPositions('H', 1, 8);
  CObjectivRevolver revolver;
  revolver.AttachSystem(false);
  revolver.ReadFieldsData(RevolverRecord("motorized"));
  // Position 7 exists on the node but not in the record, and the record decides here, before Init
  // has asked the node. The objective is refused with error 19 and not kept.
  EXPECT_FALSE(revolver.AddObjective(ObjectiveRecord("far", 7, 10)));
  EXPECT_EQ(revolver.LastErrorCode(), 19);
  EXPECT_TRUE(errors.Contains("Create Objective\nPosition 7 not available"));
  EXPECT_EQ(revolver.ObjectiveCount(), 0);
  // Init compares the two counts, and a mismatch makes it fail with error 20 and a status naming
  // both numbers.
  EXPECT_FALSE(revolver.Init());
  EXPECT_EQ(revolver.StatusText(), "Has 8 Positions, should be 6");
  EXPECT_EQ(revolver.StateCode(), 4);
  EXPECT_EQ(revolver.LastErrorCode(), 20);

  // The same record with an interface name that does not exist: Init fails with error 3, before
  // any count can be compared.
  MapRecord missing = RevolverRecord("motorized");
  missing.Set("Control Position", std::string("CANX"));
  CObjectivRevolver lost;
  lost.AttachSystem(false);
  lost.ReadFieldsData(missing);
  EXPECT_FALSE(lost.Init());
  EXPECT_EQ(lost.LastErrorCode(), 3);
  EXPECT_TRUE(errors.Contains("CANX: Interface not found"));
}

TEST_F(ObjectiveRevolverTest, FocusStepsAndParfocalValuesLiveInTheStandsFirmwareParameters) {
  CComQIPtr<IObjRev> face = Face();
  SHORT ok = 0;
  // std::function gives every lambda the return type HRESULT, whichever way its body forms the
  // result.
  auto call = [&](std::function<HRESULT()> f) { return Call(std::move(f)); };
  // The firmware holds the number without its sign: for position 2, -120 becomes 120 in block 7
  // and the flag 1 in block 8. The 45 set next gives the flag 0.
  ASSERT_EQ(call([&] { return face->bSetParfocalCorrByPosition(2, -120, &ok); }), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(Firmware(7, 2), 120);
  EXPECT_EQ(Firmware(8, 2), 1);
  ASSERT_EQ(call([&] { return face->bSetParfocalCorrByPosition(3, 45, &ok); }), S_OK);
  EXPECT_EQ(Firmware(7, 3), 45);
  EXPECT_EQ(Firmware(8, 3), 0);
  // Clears the messages of the two writes so that the check after the read proves it sent nothing.
  TakeSent();
  LONG value = 0;
  face->bGetParfocalCorrByPosition(2, &value, &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(value, -120);
  EXPECT_TRUE(TakeSent().empty());  // answered from the cache
  // A value known only to the firmware is read from it.
  gateway().SetFirmwareValue('H', 1, 7, 4, 300);
  gateway().SetFirmwareValue('H', 1, 8, 4, 1);
  // The values were put straight into the node, so the cached parameters are out of date. Both
  // must be read again, because 300 and the flag 1 only together give -300.
  ASSERT_EQ(call([&] {
              CFirmwareParameterOle::Devices().Find("Parfocal Value 4")->RebootDevice();
              return CFirmwareParameterOle::Devices().Find("Parfocal Sign 4")->RebootDevice() ? S_OK : E_FAIL;
            }),
            S_OK);
  face->bGetParfocalCorrByPosition(4, &value, &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(value, -300);

  ASSERT_EQ(call([&] { return face->bSetFocusStepsByPosition(3, 30, &ok); }), S_OK);
  EXPECT_EQ(ok, 1);
  // On this stand the steps are stored as they are, in block 6 under the position's number.
  EXPECT_EQ(Firmware(6, 3), 30);
  face->bGetFocusStepsByPosition(3, &value, &ok);
  EXPECT_EQ(value, 30);
  // Index 0 has no parameter on this stand.
  face->bGetFocusStepsByPosition(0, &value, &ok);
  EXPECT_EQ(ok, 0);
  LONG low = 0, high = 0;
  face->GetFocusStepRange(&low, &high);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 99);
  // A null pointer for one bound is tolerated, and the call still succeeds.
  EXPECT_EQ(face->GetFocusStepRange(nullptr, &high), S_OK);

  ASSERT_EQ(call([&] { return face->bSetParfocalActivation(1, &ok); }), S_OK);
  EXPECT_EQ(ok, 1);
  // Only a value above 0 is required for "on"; 0 means off.
  EXPECT_GT(Firmware(2, 5), 0);
  SHORT on = 0;
  face->bGetParfocalActivation(&on, &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(on, 1);
  ASSERT_EQ(call([&] { return face->bSetParfocalActivation(0, &ok); }), S_OK);
  EXPECT_EQ(Firmware(2, 5), 0);
  face->bGetParfocalActivation(nullptr, &ok);
  EXPECT_EQ(ok, 0);
  // The immersion flags belong to other stands.
  bool flag = true;
  EXPECT_FALSE(Revolver().ReadImmersionFlag(1, flag));
}

// Repeats the fixture's boot with another stand text in the file, since the way focus steps and
// parfocal values are stored depends on the stand.
class TolmarinRevolverTest : public ObjectiveRevolverTest {
 protected:
  void SetUp() override { Boot("Tolmarin"); }
};

TEST_F(TolmarinRevolverTest, TheWheelFactorIsStoredMirroredAndTheParfocalValueUnsigned) {
  // The stand node's version "3.10" ends in 0: the firmware has five positions.
  CObjectivRevolver& revolver = Revolver();
  // The count mismatch is recorded as an error, yet the revolver stays registered and its
  // parameters can still be used, as the rest of the test does.
  EXPECT_EQ(revolver.LastErrorCode(), 20);
  EXPECT_EQ(revolver.StatusText(), "Has 5 Positions, should be 6");
  CComQIPtr<IObjRev> face = Face();
  SHORT ok = 0;
  ASSERT_EQ(Call([&] { return face->bSetFocusStepsByPosition(2, 30, &ok); }), S_OK);
  EXPECT_EQ(ok, 1);
  // The steps are mirrored within the range 1 to 99, so 30 is stored as 70, and reading turns 70
  // back into 30. The ends swap: 1 becomes 99.
  EXPECT_EQ(Firmware(6, 2), 99 + 1 - 30);
  LONG value = 0;
  face->bGetFocusStepsByPosition(2, &value, &ok);
  EXPECT_EQ(value, 30);
  ASSERT_EQ(Call([&] { return face->bSetParfocalCorrByPosition(2, 80, &ok); }), S_OK);
  EXPECT_EQ(Firmware(7, 2), 80);
  EXPECT_EQ(Firmware(8, 2), 0);  // no sign parameter is written on this stand
}

TEST_F(ObjectiveRevolverTest, FavouritesAreAddedAndDeletedInTheFile) {
  CComQIPtr<IObjRev> face = Face();
  SHORT ok = 0;
  // A new favourite appears at once both in the list, which grows from 2 to 3, and in the file.
  ASSERT_EQ(face->bAddSoldObjectiveByPotentialID(CComBSTR(u"440640"), &ok), S_OK);
  EXPECT_EQ(ok, 1);
  LONG count = 0;
  face->lGetSoldObjectivesCount(&count);
  EXPECT_EQ(count, 3);
  ASSERT_TRUE(FindRow("Favourite Objective Lenses", "ID Potential", CComVariant("440640")));
  // The record found above is still open, and the new row's focus speed is read from it; closing
  // it ends that use before the next change.
  long speed = 0;
  EXPECT_TRUE(system_->Database().ReadInt("Focus Speed", speed));
  EXPECT_EQ(speed, 1);
  system_->Database().CloseRecordset();
  face->bAddSoldObjectiveByPotentialID(CComBSTR(u"440640"), &ok);
  EXPECT_EQ(ok, 0);  // already a favourite

  ok = 0;
  ASSERT_EQ(face->bDelSoldObjectiveByPotentialID(CComBSTR(u"440320"), &ok), S_OK);
  EXPECT_EQ(ok, 1);
  // Deleting works the other way round from adding: the row leaves the file at once, but the
  // object stays in the list until a reboot reads the table again.
  EXPECT_FALSE(FindRow("Favourite Objective Lenses", "ID Potential", CComVariant("440320")));
  face->lGetSoldObjectivesCount(&count);
  EXPECT_EQ(count, 3);  // until the next reboot
  // The apostrophe makes this a number that matches no favourite, so nothing is deleted and the
  // count after the reboot is 3 - 1 = 2.
  face->bDelSoldObjectiveByPotentialID(CComBSTR(u"44'0320"), &ok);
  EXPECT_EQ(ok, 0);
  ASSERT_EQ(Call([&] { return face->bReboot(&ok); }), S_OK);
  EXPECT_EQ(ok, 1);
  face->lGetSoldObjectivesCount(&count);
  EXPECT_EQ(count, 2);
}

TEST_F(ObjectiveRevolverTest, AFavouriteSetOnAPositionAppearsAfterTheReboot) {
  CComQIPtr<IObjRev> face = Face();
  CComPtr<IDispatch> item;
  ASSERT_EQ(face->pSoldObjectiveByIndex(1, &item), S_OK);
  CComQIPtr<ISalesObjectivOle> favourite(item.p);
  SHORT ok = 0;
  // The revolver has six positions, so 9 is refused and nothing is placed.
  favourite->bSetOnPosition(9, &ok);
  EXPECT_EQ(ok, 0);
  ASSERT_EQ(favourite->bSetOnPosition(2, &ok), S_OK);
  EXPECT_EQ(ok, 1);
  // Kept past the reboot on purpose, to show at the end what an old automation object answers.
  CComPtr<IDispatch> second;
  face->pObjectiveByPosition(2, &second);
  BSTR name = nullptr;
  CComQIPtr<IObjective>(second.p)->strName(&name);
  EXPECT_EQ(Text(name), "Plan 20x/0.5");  // the objects change with the reboot
  events_.Take();
  ASSERT_EQ(Call([&] { return face->bRebootAll(&ok); }), S_OK);
  EXPECT_EQ(ok, 1);
  // The revolver event with property 2 must come before the reboot event, whose value is not a
  // VT_I4 and is therefore recorded as -1.
  EXPECT_EQ(events_.Take(), (std::vector<Event>{{eEventObjectiveRevolver, "OBJREV", 2, 1},
                                                {eEventObjRevolverReboot, "OBJREV", 0, -1}}));
  CComPtr<IDispatch> replaced;
  // The objective has to be asked for again; the pointer taken before the reboot still belongs to
  // the old one.
  face->pObjectiveByPosition(2, &replaced);
  CComQIPtr<IObjective> objective(replaced.p);
  ASSERT_TRUE(objective);
  objective->strName(&name);
  EXPECT_EQ(Text(name), "Plan Oil 63x/1.4");
  double magnification = 0;
  objective->dMagnification(&magnification);
  EXPECT_EQ(magnification, 63.0);
  // The old automation object outlives its objective and refuses.
  EXPECT_EQ(CComQIPtr<IObjective>(second.p)->strName(&name), E_FAIL);
}

TEST_F(ObjectiveRevolverTest, FieldCorrectionIsWrittenToThePlacement) {
  CComQIPtr<IObjRev> face = Face();
  CComPtr<IDispatch> item;
  face->pObjectiveByPosition(3, &item);
  CComQIPtr<IObjective> objective(item.p);
  SHORT ok = 0;
  ASSERT_EQ(objective->bSetFieldCorr(0.25, &ok), S_OK);
  EXPECT_EQ(ok, 1);
  double value = 0;
  objective->bGetFieldCorr(&value, &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(value, 0.25);
  // Looks into the table itself, since the getter above could have answered from memory. LONG
  // makes the key a VT_I4 variant.
  ASSERT_TRUE(FindRow("Available Objective Lenses", "Revolver Position", CComVariant(LONG(3))));
  double stored = 0;
  EXPECT_TRUE(system_->Database().ReadDouble("Field Correction", stored));
  // 0.25 has an exact binary form, so an exact comparison holds after the trip through the file.
  EXPECT_EQ(stored, 0.25);
  system_->Database().CloseRecordset();
}

TEST_F(ObjectiveRevolverTest, ObjectiveArithmeticAndColours) {
  CObjectivRevolver& revolver = Revolver();
  CObjectiveOle* forty = nullptr;
  ASSERT_TRUE(revolver.ReturnObjectiveByPotentialID("440762", forty));
  // 1.3 * 35.0448 / 40 / 488e-6, rounded.
  EXPECT_EQ(forty->OptimalPixels(1.0, 488), 2334);
  // Zero in either argument gives 0 pixels; the second one is a divisor in the formula above and
  // would otherwise divide by zero.
  EXPECT_EQ(forty->OptimalPixels(0.0, 488), 0);
  EXPECT_EQ(forty->OptimalPixels(2.0, 0), 0);
  // The factor is 48000 divided by the magnification, here 48000 / 40 = 1200, so an arc of 0.01
  // gives about 12.0.
  EXPECT_NEAR(forty->ArcToLength(0.01), std::tan(0.01) * 1200.0, 1e-9);
  // Colour names match without regard to case. An unknown or empty name returns false but still
  // sets the output, to 0x8000000F. The long() casts avoid a narrowing error in the braces where
  // long has 32 bits.
  const struct {
    const char* code;
    bool found;
    long colour;
  } colours[] = {{"light blue", true, 0xFFC0C0}, {"DARK Blue", true, 0x800000}, {"brown", true, 0x0080FF},
                 {"mauve", false, long(0x8000000F)}, {"", false, long(0x8000000F)}};
  for (const auto& c : colours) {
    SCOPED_TRACE(c.code);
    // With 0.05 a division would turn the factor 48000 into 960000, so the check at the end of the
    // loop would notice it.
    MapRecord record = ObjectiveRecord("x", 1, 0.05);
    record.Set("Colour Code", std::string(c.code));
    CObjectiveOle objective(record, &revolver);
    long colour = 0;
    EXPECT_EQ(objective.ColourValue(colour), c.found);
    EXPECT_EQ(colour, c.colour);
    // Below a magnification of 0.1 the arc is not divided.
    EXPECT_NEAR(objective.ArcToLength(0.01), std::tan(0.01) * 48000.0, 1e-9);
  }
}

// An object that is only the collection has no revolver to turn. Its base method reports the error
// and refuses, so ok goes from 1 to 0.
TEST_F(ObjectiveRevolverTest, TheCollectionObjectReportsTheMissingOverride) {
  CObjRevOle collection;
  SHORT ok = 1;
  CComQIPtr<IObjRev>(collection.GetDispatch())->bSetByPosition(1, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(errors.Contains("Base class should not be called!!->CObjRevColl::SelectObjectiv()"));
}

}  // namespace
}  // namespace yrel::hardware
