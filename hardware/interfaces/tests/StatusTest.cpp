// Status signal objects reading their node's status byte: masks and levels,
// unknown signals, the node that stops answering, simulation and a second
// start that replaces the definitions.
#include <gtest/gtest.h>

#include "hardware/interfaces/Status.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IStatus.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/ManualClock.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

class StatusTest : public testing::CanBusFixture {
 protected:
  std::unique_ptr<CStatus> Make(const std::string& status = "") {
    auto object = std::make_unique<CStatus>();
    object->AttachSystem(false);
    object->ReadFieldsData(MapRecord{{"ID Available", std::string("DetectorStatus")},
                                     {"Status", status},
                                     {"Control", std::string("CAN1")},
                                     {"Summary", std::string("status")},
                                     {"Control Manual", false},
                                     {"Control Subaddress", std::string("10")}});
    object->Init();
    // The first text is a binary mask with blanks ignored: "0000 0100" is 4, and "100000100" is
    // 260, of which only the 4 fits in a status byte. The last text is the level: FALSE makes a
    // set bit active, TRUE a clear one.
    object->DefineSignals({{"0000 0100", "Cooling", "FALSE"}, {"100000100", "Wide", "FALSE"}, {"1", "Ready", "TRUE"}});
    return object;
  }
};

TEST_F(StatusTest, MasksAndLevels) {
  EXPECT_EQ(CStatus::MaskOf("0000 0100"), 4);
  auto status = Make();
  EXPECT_EQ(status->StatusText(), "connected");
  struct Case {
    long byte;
    const char* signal;
    bool active;
  } cases[] = {
      {4, "Cooling", true},  {0, "Cooling", false},  // level 0: a set bit is active
      {1, "Ready", false},   {0, "Ready", true},     // level 1: reversed
      {4, "Wide", true},     {0x100, "Wide", false},  // only the low 8 bits count
  };
  for (const Case& c : cases) {
    gateway().SetRegister('A', "CZ", 10, c.byte);
    // Starts as the opposite of the expected value, so the check below fails if ReadSignals
    // answers true without writing the state.
    bool state = !c.active;
    EXPECT_TRUE(status->ReadSignals(state, c.signal)) << c.signal << " " << c.byte;
    EXPECT_EQ(state, c.active) << c.signal << " " << c.byte;
  }
  EXPECT_EQ(TakeSent().back(), "APCz10");
}

TEST_F(StatusTest, AutomationAnswers) {
  auto status = Make();
  CComQIPtr<IStatus> automation(status->GetDispatch());
  ASSERT_TRUE(automation);
  // 5 is binary 101: the whole byte comes back as 5, and Cooling's mask of 4 finds its bit set,
  // which gives 1.
  gateway().SetRegister('A', "CZ", 10, 5);
  SHORT value = 0;
  ASSERT_EQ(automation->bReadSignal(&value), S_OK);
  EXPECT_EQ(value, 5);
  ASSERT_EQ(automation->bIsStatus(CComBSTR(u"Cooling"), &value), S_OK);
  EXPECT_EQ(value, 1);
  // An unknown name still returns S_OK with 0, the same value as an inactive signal; the failure
  // shows only in the error report and the status text.
  ASSERT_EQ(automation->bIsStatus(CComBSTR(u"Nothing"), &value), S_OK);
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(errors.Contains("Nb of Statussignals"));
  EXPECT_EQ(status->StatusText(), "Error");
  for (auto [index, name] : {std::pair{0L, "Cooling"}, std::pair{2L, "Ready"}, std::pair{-1L, ""}, std::pair{3L, ""}}) {
    CComBSTR text;
    ASSERT_EQ(automation->strAvailableStatus(index, &text), S_OK);
    EXPECT_EQ(yrel::com::BstrToUtf8(text), name) << index;
  }
  CComBSTR kind;
  ASSERT_EQ(automation->strKind(&kind), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(kind), "KQV Status Signal");
}

TEST_F(StatusTest, ANodeThatDoesNotAnswerLeavesTheObjectInaccessible) {
  // Given without a count, the fault lasts through Init, whose access check then fails. Make still
  // returns the object, so its status can be read.
  gateway().InjectFault('A', yrel::instrument::CanFault::NoAnswer);
  yrel::platform::ManualClock clock;
  auto [status, waited] = testing::RunWithClock(clock, [&] { return Make(); }, 100);
  EXPECT_EQ(status->StatusText(), "inaccessible");
  EXPECT_TRUE(errors.Contains("IsHwAccessible failed"));
  gateway().ClearFaults();
}

TEST_F(StatusTest, AQueryWithoutAnswerSetsError) {
  auto status = Make();
  // Injected after Make, so that opening succeeds and the count of 1 is left for the query. state
  // starts as true and is or-ed into the result, so false proves both that the call failed and
  // that the state was cleared.
  gateway().InjectFault('A', yrel::instrument::CanFault::NoAnswer, 1);
  yrel::platform::ManualClock clock;
  auto [ok, waited] = testing::RunWithClock(clock, [&] {
    bool state = true;
    return status->ReadSignals(state, "Cooling") || state;
  }, 100);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(errors.Contains("No answer from: Cz10"));
  EXPECT_TRUE(errors.Contains("ReadSignals"));
  EXPECT_EQ(status->StatusText(), "Error");
}

TEST_F(StatusTest, ASimulatedObjectReadsTheByteZero) {
  auto status = Make("Dummy");
  // The starting values, 9 here and true below, differ from the expected ones, so the object must
  // write both. Byte 0 leaves Cooling inactive, since it needs a set bit.
  BYTE byte = 9;
  EXPECT_TRUE(status->ReadWholeSignal(byte));
  EXPECT_EQ(byte, 0);
  bool state = true;
  EXPECT_TRUE(status->ReadSignals(state, "Cooling"));
  EXPECT_FALSE(state);
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(StatusTest, DefinitionsAreReplacedNotAppended) {
  auto status = Make();
  // Make has already defined three signals, so appending would give 4 where replacing gives 1.
  // Index 1 is then past the end, as indexes start at 0.
  status->DefineSignals({{"1", "Ready", "TRUE"}});
  long count = 0;
  status->StatusCount(count);
  EXPECT_EQ(count, 1);
  std::string name;
  EXPECT_FALSE(status->AvailableStatus(name, 1));
}

}  // namespace
}  // namespace yrel::hardware
