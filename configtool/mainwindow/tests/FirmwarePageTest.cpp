#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "configtool/dialogs/AccessCode.h"
#include "configtool/mainwindow/FileSystem.h"
#include "configtool/mainwindow/tests/LaserPageFixture.h"
#include "configtool/testing/DialogScript.h"
#include "platform/base/FileApi.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;
namespace fs = std::filesystem;

constexpr const char* kNodes =
    "UPDATE [Available Interfaces] SET [Status] = NULL, [Summary] = 'CAN bus of the scan head', [Version] = '2.05' "
    "WHERE [ID Available] = 'CANI';"
    "UPDATE [Available Interfaces] SET [Status] = 'Do not use', [Summary] = 'Unused bus', [Version] = '9' "
    "WHERE [ID Available] = 'CANH';"
    "INSERT INTO [Available Interfaces] VALUES ('CANF', 'CanBusMk1', ' ', NULL, 'F', 0, 'COM1', NULL);"
    "UPDATE [Available Lasers] SET [Status] = ' ', [Version] = '4.1' WHERE [ID Available] = 'Krypton 413';"
    "UPDATE [Available Lasers] SET [Status] = NULL, [Version] = '7' WHERE [ID Available] = 'Chameleon';"
    "UPDATE [Available Lasers] SET [Version] = 'x' WHERE [ID Available] = 'HeNe1';";

class FirmwarePage : public tool::LaserPageFixture {
 protected:
  void ShowPage() { f().Tabs().SetTab(6); }
  static std::vector<std::string> Entries(const forms::ComboBox& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.ListCount(); ++i) entries.push_back(list.List(i));
    return entries;
  }
};

TEST_F(FirmwarePage, ListsTheCanNodesAndLasersInUseWithTheFirstsVersion) {
  Start(kNodes);
  ShowPage();
  // The installed bus's nodes in their order; the stand's node is off here,
  // the one added comes last.
  EXPECT_EQ(Entries(f().Combo("ComboCanNode")),
            (std::vector<std::string>{"CAN1", "CAN2", "CANI", "CANO", "CANL", "CANF"}));
  EXPECT_EQ(f().Text("EFWVersion").Text(), yrel::instrument::CanNodeOf('A')->version);
  EXPECT_EQ(f().Caption("LSummary").Caption(), yrel::instrument::CanNodeOf('A')->summary);
  EXPECT_FALSE(f().Button("CmdStoreFWVersion").Enabled());
  // A helium-neon laser is never listed, whatever its status.
  EXPECT_EQ(Entries(f().Combo("ComboLaser")), (std::vector<std::string>{"Krypton 413", "Chameleon"}));
  EXPECT_EQ(f().Text("EFWVersionLaser").Text(), "4.1");
  EXPECT_TRUE(f().Combo("ComboLaser").Enabled());
  EXPECT_TRUE(f().Text("EFWVersionLaser").Enabled());
  EXPECT_FALSE(f().Button("CmdStoreLaserFWVersion").Enabled());
}

// With no laser that reports a version the list is greyed and says so, and
// its box is empty: no placeholder text stands there as if it named a laser.
// A list with lasers is offered again.
TEST_F(FirmwarePage, NoLaserToListGreysTheListWithAWord) {
  Start("UPDATE [Available Lasers] SET [Status] = 'Do not use';");
  ShowPage();
  EXPECT_EQ(f().Combo("ComboLaser").ListCount(), 0);
  EXPECT_EQ(f().Combo("ComboLaser").Text(), "none in use has firmware");
  EXPECT_FALSE(f().Combo("ComboLaser").Enabled());
  EXPECT_FALSE(f().Text("EFWVersionLaser").Enabled());
  EXPECT_EQ(f().Text("EFWVersionLaser").Text(), "");
  EXPECT_FALSE(f().Button("CmdStoreLaserFWVersion").Enabled());
  EXPECT_NE(f().Combo("ComboCanNode").Text(), "Combo1");
}

TEST_F(FirmwarePage, StoringWritesOnlyTheChosenNodesVersion) {
  Start(kNodes);
  ShowPage();
  f().Text("EFWVersion").SetText("1.30");
  ASSERT_TRUE(f().Button("CmdStoreFWVersion").Enabled());
  f().Button("CmdStoreFWVersion").Press();
  EXPECT_EQ(Field("Available Interfaces", "CAN1", "Version"), "1.30");
  EXPECT_EQ(Field("Available Interfaces", "CANI", "Version"), "2.05");
  EXPECT_FALSE(f().Button("CmdStoreFWVersion").Enabled());
  // An edit not stored is lost when another node is chosen.
  f().Text("EFWVersion").SetText("edited");
  f().Combo("ComboCanNode").SetListIndex(5);
  EXPECT_EQ(f().Text("EFWVersion").Text(), "");
  EXPECT_EQ(f().Caption("LSummary").Caption(), "");
  EXPECT_FALSE(f().Button("CmdStoreFWVersion").Enabled());
  EXPECT_EQ(Field("Available Interfaces", "CAN1", "Version"), "1.30");
  // A typed node names no record: nothing is written.
  const auto before = tool::DumpDatabase(*SystemDatabase());
  f().Combo("ComboCanNode").SetText("can1");
  f().Text("EFWVersion").SetText("5");
  f().Button("CmdStoreFWVersion").Press();
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
  // The lasers the same way.
  f().Combo("ComboLaser").SetListIndex(1);
  EXPECT_EQ(f().Text("EFWVersionLaser").Text(), "7");
  f().Text("EFWVersionLaser").SetText("8");
  f().Button("CmdStoreLaserFWVersion").Press();
  EXPECT_EQ(Field("Available Lasers", "Chameleon", "Version"), "8");
  EXPECT_EQ(Field("Available Lasers", "Krypton 413", "Version"), "4.1");
}

TEST_F(FirmwarePage, TheScsiAdapterNumberIsTheThirdCharacterFromTheEnd) {
  Start("UPDATE [Available Interfaces] SET [Address] = '0x00105' WHERE [ID Available] = 'HCS1';");
  EXPECT_EQ(f().Text("EScsi").Text(), "1");
  EXPECT_FALSE(f().Button("CmdSetSCSI").Visible());
  f().Text("EScsi").SetText("3");
  ASSERT_TRUE(f().Button("CmdSetSCSI").Enabled());
  f().Button("CmdSetSCSI").Press();
  EXPECT_EQ(Field("Available Interfaces", "HCS1", "Address"), "0x00305");
  EXPECT_FALSE(f().Button("CmdSetSCSI").Enabled());
}

// The window as designed, before any load: the Firmware page's texts, and
// the SCSI adapter number's editor on the Configuration page, hidden, its
// button disabled.
TEST(FirmwarePageDesign, TheControlsStartWithTheirDesignTexts) {
  Form1 form;
  struct Case {
    const char* name;
    const char* text;
    int page;
    bool visible, enabled;
  } cases[] = {{"Label18", "Can Node:", 6, true, true},
               {"ComboCanNode", "Combo1", 6, true, true},
               {"Label19", "Firmware Version:", 6, true, true},
               {"EFWVersion", "Text1", 6, true, true},
               {"LSummary", "Summary", 6, true, true},
               {"CmdStoreFWVersion", "Store", 6, true, true},
               {"Label23", "Laser:", 6, true, true},
               {"ComboLaser", "Combo1", 6, true, true},
               {"Label24", "Firmware Version:", 6, true, true},
               {"EFWVersionLaser", "", 6, true, true},
               {"CmdStoreLaserFWVersion", "Store", 6, true, true},
               {"Label30", "Password necessary !", 6, true, true},
               {"LMsgHiddenCopy", "", 6, true, true},
               {"Label4", "SCSI Adapter No:", 0, false, true},
               {"EScsi", " ", 0, false, true},
               {"CmdSetSCSI", "Apply", 0, false, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(form.Has(c.name)) << c.name;
    const auto& control = form.Get<forms::Control>(c.name);
    std::string text = control.Caption();
    if (const auto* box = dynamic_cast<const forms::TextBox*>(&control)) text = box->Text();
    if (const auto* list = dynamic_cast<const forms::ComboBox*>(&control)) text = list->Text();
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(control.Page(), c.page) << c.name;
    EXPECT_EQ(control.Visible(), c.visible) << c.name;
    EXPECT_EQ(control.Enabled(), c.enabled) << c.name;
  }
}

class HiddenCopy : public tool::LaserPageFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(SetAccessCode("Kvist77")); }
  void TearDown() override {
    yrel::platform::ClearUiScript();
    LaserPageFixture::TearDown();
  }
  static std::string HiddenFile() { return yrel::testing::TestHome() + "/Database/KetraHardware.hid"; }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool ReadOnly() { return files::IsReadOnly("C:\\Database\\KetraHardware.hid"); }
  static bool Hidden() { return files::IsHidden("C:\\Database\\KetraHardware.hid"); }
  // The hidden copy as a user left it: writable, visible and with other contents.
  static void Spoil() {
    ASSERT_TRUE(Hidden()) << "the start-up's copy is hidden";
    ASSERT_TRUE(SetFileAttributesA("C:\\Database\\KetraHardware.hid", FILE_ATTRIBUTE_NORMAL));
    std::ofstream(HiddenFile(), std::ios::binary | std::ios::trunc) << "changed by hand";
  }
};

TEST_F(HiddenCopy, CancelInTheLoginLeavesTheCopyAsItIs) {
  Start();
  Spoil();
  tool::DialogScript script({{2, ""}});
  f().Button("CmdSaveHiddenCopy").Press();
  EXPECT_EQ(script.Dialogs(), std::vector<std::string>{"Login"});
  EXPECT_EQ(Bytes(HiddenFile()), "changed by hand");
  EXPECT_FALSE(ReadOnly());
  EXPECT_FALSE(Hidden());
  EXPECT_EQ(f().Caption("LMsgHiddenCopy").Caption(), "");
}

TEST_F(HiddenCopy, AfterTheLoginTheStoredDatabaseBecomesTheReadOnlyCopy) {
  for (bool missing : {false, true}) {
    Start();
    if (missing) {
      ASSERT_TRUE(SetFileAttributesA("C:\\Database\\KetraHardware.hid", FILE_ATTRIBUTE_NORMAL));
      fs::remove(HiddenFile());
    } else {
      Spoil();
    }
    f().Check("CheckPmt1").Press();  // an edit not stored
    const std::string stored = Bytes(tool::SystemDatabaseFile());
    tool::DialogScript script({{1, "wrong"}, {1, "Kvist77"}});
    f().Button("CmdSaveHiddenCopy").Press();
    EXPECT_EQ(Bytes(HiddenFile()), stored) << missing;
    EXPECT_EQ(Bytes(tool::SystemDatabaseFile()), stored) << missing;
    EXPECT_TRUE(ReadOnly()) << missing;
    EXPECT_TRUE(Hidden()) << missing;
    EXPECT_EQ(f().Caption("LMsgHiddenCopy").Caption(), "Database now saved !");
    // Loading the page again clears the result.
    f().Tabs().SetTab(6);
    EXPECT_EQ(f().Caption("LMsgHiddenCopy").Caption(), "");
    form_.reset();
  }
}

}  // namespace
