/*
 * Drives the connection combo boxes of a loaded Form1 and checks what a chosen port writes to the
 * system database, which message remains, and how often the form beeps and waits. Start prepares
 * the tables by SQL before the form loads, Choose selects a port, and Field, Port and Baud read
 * the result back. A ClockDriver callback samples the form during each wait, so it depends on the
 * form and must be stopped before the form is destroyed. Beeps are counted from the end of
 * loading, which leaves only those the tested action caused.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "configtool/mainwindow/Form1.h"
#include "configtool/testing/ClockDriver.h"
#include "configtool/testing/DialogScript.h"
#include "configtool/testing/InstalledTool.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/base/AccessToken.h"
#include "platform/win/InputState.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

// The empty wait removes only delays requested through this option. The conflict waits do not go
// through it: the tests still read 2050 ms and more from the ClockDriver.
Form1Options Quick() {
  Form1Options options;
  options.wait = [](long) {};
  return options;
}

std::string Field(const char* table, const char* id, const char* field) {
  return Tools::NullToEmpty(Tools::LookupField(table, "ID Available", id, field));
}
// A single blank is the status of an entry in use and "Do not use" that of one switched off, so
// expectations compare with " " and not with "".
std::string Port(const char* id) { return Field("Available Interfaces", id, "Status"); }
std::string Baud(const char* id) { return Field("Available Interfaces", id, "Baud Rate"); }


class InterfaceConnections : public ::testing::Test {
 protected:
  // The SQL has to run before Load, because the form fills its combo boxes from the tables at that
  // point.
  void Start(const std::string& sql) {
    tool::InstallTool();
    if (!sql.empty()) tool::ExecuteOnSystemDatabase(sql);
    form_ = std::make_unique<Form1>(Quick());
    form_->Load();
    ASSERT_TRUE(SystemDatabase()) << form_->Message();
    clock_ = std::make_unique<tool::ClockDriver>([this] {
      // The UI thread sleeps in the wait: the window stays usable, only the connection combos are off.
      if (form_->Enabled() && !form_->Combo("ComboConnectionPiezo").Enabled()) ++usableDuringWait_;
      if (form_->Combo("ComboConnection").Enabled()) ++comboEnabledDuringWait_;
    });
    // Beeps given while loading are left out: Beeps() subtracts this mark from the running total.
    beeps_ = yrel::platform::BeepCount();
  }
  // Chooses a port in a combo box as the user does.
  void Choose(const char* combo, const char* port) {
    forms::ComboBox& box = f().Combo(combo);
    for (int i = 0; i < box.ListCount(); ++i)
      if (box.List(i) == port) {
        // Selecting the entry is enough to run the form's handler; no separate click is raised,
        // unlike for typed text.
        ASSERT_TRUE(box.SetListIndex(i));
        return;
      }
    FAIL() << port << " not listed in " << combo;
  }
  unsigned Beeps() { return yrel::platform::BeepCount() - beeps_; }
  void TearDown() override {
    // The clock's callback dereferences form_, so the clock has to go first.
    clock_.reset();
    form_.reset();
    yrel::platform::SetTokenGroupsForTesting(std::nullopt);
  }
  Form1& f() { return *form_; }
  std::unique_ptr<Form1> form_;
  std::unique_ptr<tool::ClockDriver> clock_;
  // Counted in the clock's callback while the UI thread sleeps and read by the test afterwards,
  // hence atomic.
  std::atomic<int> usableDuringWait_{0}, comboEnabledDuringWait_{0};
  unsigned beeps_ = 0;
};

TEST_F(InterfaceConnections, MovingTheMicroscopeRewritesEveryCanInterfaceAndWarnsOfTheDriver) {
  // The installed bus has the scan unit's and the stand's nodes.
  Start("UPDATE [Available Interfaces] SET [Status] = 'Dummy' WHERE [ID Available] = 'CANH';"
        "UPDATE [Available AOM Drivers] SET [Control] = 'COM2' WHERE [ID Available] = 'AOTF Driver';");
  Choose("ComboConnection", "COM2");
  EXPECT_EQ(Field("Available Interfaces", "CANI", "Control"), "COM2");
  EXPECT_EQ(Field("Available Interfaces", "CANH", "Control"), "COM2");
  EXPECT_EQ(Port("COM1"), "Do not use");
  EXPECT_EQ(Port("COM2"), " ");
  // The AOTF driver on the same port is re-applied after the microscope: its settings win.
  EXPECT_EQ(Baud("COM2"), "19200");
  EXPECT_EQ(Field("Available Interfaces", "COM2", "Address"), "2");
  EXPECT_EQ(f().Message(), "Change Connection to AOTF Driver!");
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_EQ(clock_->TakeWaitedMs(), 2050u);  // 41 rounds of 50 ms
  // The callback ran once in each of the 41 rounds, and each time the form was enabled with the
  // piezo combo disabled.
  EXPECT_EQ(usableDuringWait_, 41);
  EXPECT_EQ(comboEnabledDuringWait_, 0);
  EXPECT_TRUE(f().Enabled());
  for (const char* combo : {"ComboConnection", "ComboConnectionAOTF", "ComboConnectionPiezo"})
    EXPECT_TRUE(f().Combo(combo).Enabled()) << combo;
  EXPECT_EQ(f().MousePointer(), f().DefaultMousePointer);
  EXPECT_TRUE(f().UnsavedEdits);
}

// The chosen port already serves two devices, the microscope and the piezo stage. Each conflict
// costs a full wait of its own: 2 x 2050 = 4100 ms, or 2 x 41 = 82 rounds.
TEST_F(InterfaceConnections, EachConflictShowsItsOwnMessageBeepAndWait) {
  Start("UPDATE [Available Stages] SET [Status] = ' ', [Control] = 'COM1' WHERE [ID Available] = 'StageP';");
  Choose("ComboConnectionAOTF", "COM1");
  EXPECT_EQ(Field("Available AOM Drivers", "AOTF Driver", "Control"), "COM1");
  // The microscope's warning came first and was replaced by the stage's.
  EXPECT_EQ(f().Message(), "Change Connection to Piezo Stage!");
  EXPECT_EQ(Beeps(), 2u);
  EXPECT_EQ(clock_->TakeWaitedMs(), 4100u);
  EXPECT_EQ(usableDuringWait_, 82);
  // The port left is off; the shared one ends with the last re-applied device's settings (the CAN bus).
  EXPECT_EQ(Port("COM2"), "Do not use");
  EXPECT_EQ(Port("COM1"), " ");
  EXPECT_EQ(Baud("COM1"), "57600");
}

// The baud rate 1 and the status 'Dummy' are planted so that a rewrite shows. No other device is
// on COM2, so the port is configured without message, beep or wait.
TEST_F(InterfaceConnections, ThePortInUseIsConfiguredAgainWithoutAWarning) {
  // The driver names no port yet, so the page shows none.
  Start("UPDATE [Available Interfaces] SET [Baud Rate] = 1, [Status] = 'Dummy' WHERE [ID Available] = 'COM2';"
        "UPDATE [Available AOM Drivers] SET [Control] = '' WHERE [ID Available] = 'AOTF Driver';");
  Choose("ComboConnectionAOTF", "COM2");
  EXPECT_EQ(Port("COM2"), " ");
  EXPECT_EQ(Baud("COM2"), "19200");
  EXPECT_EQ(Field("Available Interfaces", "COM2", "Summary"), "Serial line of the AOTF driver");
  EXPECT_EQ(f().Message(), "");
  EXPECT_EQ(Beeps(), 0u);
  EXPECT_EQ(clock_->TakeWaitedMs(), 0u);
}

TEST_F(InterfaceConnections, BothUvLasersMoveAndTheSecondWarnsOfTheFirst) {
  Start("UPDATE [Available Lasers] SET [Status] = ' ', [Control] = 'COM1' WHERE [ID Available] IN ('Enterprise', 'Krypton 413');"
        "UPDATE [Available Systems] SET [ID Stand] = 'Ulvi';"
        "UPDATE [Available Interfaces] SET [Control] = 'COM2' WHERE [ID Potential] = 'CanBusMk1';"
        "UPDATE [Available AOM Drivers] SET [Control] = 'COM1' WHERE [ID Available] = 'AOTF Driver';");
  // The lasers move one after the other. By the time the Krypton moves, the Enterprise is already
  // on COM2 and counts as a conflict itself, which makes three waits: 3 x 2050 = 6150 ms.
  Choose("ComboConnectionUVLaser", "COM2");
  EXPECT_EQ(Field("Available Lasers", "Enterprise", "Control"), "COM2");
  EXPECT_EQ(Field("Available Lasers", "Krypton 413", "Control"), "COM2");
  EXPECT_EQ(f().Message(), "Change Connection to Enterprise Laser!");
  EXPECT_EQ(Beeps(), 3u);  // the microscope for each laser, then the Enterprise for the Krypton
  EXPECT_EQ(clock_->TakeWaitedMs(), 6150u);
  EXPECT_EQ(Port("COM2"), " ");
  EXPECT_EQ(Baud("COM2"), "57600");  // Enterprise, then the CAN bus re-applied last
  EXPECT_EQ(Port("COM1"), " ");      // the AOTF driver still uses it
  EXPECT_EQ(Baud("COM1"), "19200");
}

// With the AOTF driver and the CAN bus both on COM1, nothing is re-applied to COM2 after the
// lasers, so the Enterprise's 9600 survives. In the test before, the CAN bus shared the port and
// left 57600.
TEST_F(InterfaceConnections, TheUvLaserPortTakesTheEnterpriseSettings) {
  Start("UPDATE [Available Lasers] SET [Status] = ' ' WHERE [ID Available] IN ('Enterprise', 'Krypton 413');"
        "UPDATE [Available AOM Drivers] SET [Control] = 'COM1' WHERE [ID Available] = 'AOTF Driver';"
        "UPDATE [Available Interfaces] SET [Control] = 'COM1' WHERE [ID Available] = 'CANI';"
        "UPDATE [Available Lasers] SET [Control] = 'COM1' WHERE [ID Available] IN ('Enterprise', 'Krypton 413');");
  Choose("ComboConnectionUVLaser", "COM2");
  EXPECT_EQ(Baud("COM2"), "9600");
  EXPECT_EQ(f().Message(), "Change Connection to Enterprise Laser!");
}

TEST_F(InterfaceConnections, ABusRecordedOnlyAsCanoLeavesNoInterfaceAfterTheReapply) {
  Start("DELETE FROM [Available Interfaces] WHERE [ID Available] IN ('CANI', 'CANH');"
        "UPDATE [Available Lasers] SET [Status] = ' ', [Control] = NULL WHERE [ID Available] = 'Mai Tai';");
  Choose("ComboConnectionPiezo", "COM1");
  EXPECT_EQ(Field("Available Stages", "StageP", "Control"), "COM1");  // no in-use test
  EXPECT_EQ(Baud("COM1"), "9600");  // the piezo stage's
  // Re-applying the microscope finds neither CANI nor CANH, so this message replaces the conflict
  // warning. Nothing is written by that step, which is why the stage's baud rate is still there.
  EXPECT_EQ(f().Message(), "No Interface");
  EXPECT_EQ(Beeps(), 1u);  // the microscope uses COM1
}

TEST_F(InterfaceConnections, ATypedPortNameChangesNoQueryAndUndoesTheAction) {
  Start("");
  const auto before = tool::DumpDatabase(*SystemDatabase());
  tool::DialogScript script({});
  forms::ComboBox& box = f().Combo("ComboConnectionAOTF");
  // Pasted into SQL text, the quote would end the literal and the condition would hold for each
  // row. The equal dumps show that no row was touched.
  ASSERT_TRUE(box.SetText("COM1' OR '1'='1"));
  box.RaiseClick();
  EXPECT_NE(f().Message().find("The change was undone"), std::string::npos) << f().Message();
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
  EXPECT_TRUE(box.Enabled());
  EXPECT_EQ(f().MousePointer(), f().DefaultMousePointer);
}

TEST_F(InterfaceConnections, NothingIsWrittenWithoutAUserOrAUvLaser) {
  Start("");
  const auto before = tool::DumpDatabase(*SystemDatabase());
  // Handlers are still active for this choice, so it is the absence of a UV laser alone that stops
  // the write. The second choice then tests the switched-off handlers.
  Choose("ComboConnectionUVLaser", "COM1");  // no UV laser in use
  f().HandlersActive = false;
  Choose("ComboConnectionAOTF", "COM1");
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
  EXPECT_EQ(Beeps(), 0u);
}

TEST_F(InterfaceConnections, ConfiguringAnInterfaceKeepsItsIdAndAddress) {
  Start("");
  // An empty interface name is reported and configures nothing. The flag selects between the
  // statuses " " and "Do not use", and the last argument names the device whose settings are
  // applied.
  f().ConfigureInterface("", true, "AOM");
  EXPECT_EQ(f().Message(), "No Interface");
  f().ConfigureInterface("COM1", true, "StageP");
  EXPECT_EQ(Field("Available Interfaces", "COM1", "Address"), "1");
  EXPECT_EQ(Field("Available Interfaces", "COM1", "ID Potential"), "SerialPort");
  EXPECT_EQ(Baud("COM1"), "9600");  // the piezo stage's
  EXPECT_EQ(Port("COM1"), " ");
  // Switching off changes the status and leaves the settings alone, even with a device name that
  // does not exist.
  f().ConfigureInterface("COM1", false, "No such device");
  EXPECT_EQ(Port("COM1"), "Do not use");
  EXPECT_EQ(Baud("COM1"), "9600");  // the piezo stage's
}

}  // namespace
