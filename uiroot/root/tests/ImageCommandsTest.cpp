// The image-window and help commands as the root creates their group after
// login and a bound control meets them through the distributor.
#include "platform/win/WinHelp.h"
#include "uiroot/groups/image/ImageCommandGroup.h"
#include "uiroot/root/tests/RootFixture.h"

namespace frontis::testing {
namespace {

using Calls = std::vector<std::string>;

class ImageCommands : public RootTest {
 protected:
  // Empties the host's log and the help log after the login, so that each test starts counting
  // from nothing.
  void LogIn() {
    ASSERT_EQ(StartAndLogIn(), 1);
    ASSERT_TRUE(object->HasGroup(0)) << "the image group is the first";
    FakeAutomationHost::TakeCalls();
    yrel::platform::TakeHelpCalls();
  }
  HRESULT Execute(const char* name) { return distributor->ExecuteCommand(distributor->HandleOf(name)); }
  // The 5 stands for an unwritten answer and would read as checked, which the expectations of an
  // unchecked command catch.
  bool Checked(const char* name) {
    VARIANT_BOOL checked = 5;
    EXPECT_EQ(distributor->IsChecked(distributor->HandleOf(name), &checked), S_OK) << name;
    return checked != VARIANT_FALSE;
  }
};

// The facts change after the login, so the group has to ask for them at each execution. Kaltor
// wins over the other two, as the row with all three set shows. With no kind known the help
// program is still called once, with an empty file name.
TEST_F(ImageCommands, HelpOpensTheFileOfTheInstrumentKindAtItsContents) {
  struct Case {
    bool kqv, fcs, kaltor;
    const char* file;
  };
  const Case cases[] = {
      {true, false, false, "Kqv_Brix.hlp"}, {true, true, false, "Kqv_Cirvexon.hlp"},
      {false, true, false, "Cirvexon.hlp"}, {true, true, true, "Kaltor.hlp"},
      {false, false, true, "Kaltor.hlp"},   {false, false, false, ""},
  };
  LogIn();
  for (const Case& c : cases) {
    FakeAutomationHost::Script().isKqv = c.kqv;
    FakeAutomationHost::Script().isFcs = c.fcs;
    FakeAutomationHost::Script().isKaltor = c.kaltor;
    EXPECT_EQ(Execute("DeviceInfo.Help"), S_OK) << c.file;
    const std::vector<yrel::platform::HelpCall> calls = yrel::platform::TakeHelpCalls();
    ASSERT_EQ(calls.size(), 1u) << c.file;
    EXPECT_EQ(calls[0].file, c.file);
    EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_FINDER));
  }
}

TEST_F(ImageCommands, HelpFailsWithoutCallingTheHelpProgramWhenAnInstrumentQuestionFails) {
  LogIn();
  for (const char* fact : {"IsKQV", "IsFCS", "IsKaltor"}) {
    // The assignment replaces the list, so exactly one question fails in each round. Since each of
    // the three alone prevents the call, all of them must be answered before help opens.
    FakeAutomationHost::Script().failingFacts = {fact};
    EXPECT_EQ(Execute("DeviceInfo.Help"), E_FAIL) << fact;
    EXPECT_TRUE(yrel::platform::TakeHelpCalls().empty()) << fact;
  }
}

TEST_F(ImageCommands, FullScreenOnlyWhenLoggedIn) {
  LogIn();
  FakeAutomationHost::Script().loggedIn = false;
  // The command is registered with three e's in a row, and the lookup by name needs that spelling.
  EXPECT_EQ(Execute("Image.FullScreeen"), E_FAIL);
  EXPECT_EQ(FakeAutomationHost::TakeCalls(), (Calls{"IsLoggedIn"}));
  FakeAutomationHost::Script().loggedIn = true;
  EXPECT_EQ(Execute("Image.FullScreeen"), S_OK);
  EXPECT_EQ(FakeAutomationHost::TakeCalls(), (Calls{"IsLoggedIn", "FullScreen"}));
  // The login check still passes here, so the E_FAIL comes from the full-screen call itself.
  FakeAutomationHost::Script().windowMembers = E_FAIL;
  EXPECT_EQ(Execute("Image.FullScreeen"), E_FAIL) << "a failing full-screen call is a failure";
}

TEST_F(ImageCommands, ScanInfoTogglesTheStatusWindowAndItsCheckFollowsEvent11) {
  LogIn();
  CRequeryClient client(distributor);
  ASSERT_EQ(client.Bind("Image.ScanInfo"), S_OK);
  EXPECT_FALSE(client.Of("Image.ScanInfo").checked);
  // Binding and reading the check ask the host too; those calls are dropped here.
  FakeAutomationHost::TakeCalls();
  EXPECT_EQ(Execute("Image.ScanInfo"), S_OK);
  EXPECT_TRUE(FakeAutomationHost::Script().statusVisible);
  EXPECT_TRUE(Checked("Image.ScanInfo"));
  EXPECT_EQ(Execute("Image.ScanInfo"), S_OK);
  EXPECT_FALSE(FakeAutomationHost::Script().statusVisible);
  // The first execution reads the visibility and shows the window, Checked reads it once more, and
  // the second execution reads it again and hides the window. That makes five calls, with the new
  // state always the opposite of the one just read.
  EXPECT_EQ(FakeAutomationHost::TakeCalls(),
            (Calls{"IsStatusDialogVisible", "ShowStatusDialog 1", "IsStatusDialogVisible", "IsStatusDialogVisible",
                   "ShowStatusDialog 0"}));
  // Shown elsewhere: the host's event 11 makes the bound control read the check again.
  FakeAutomationHost::Script().statusVisible = true;
  const int before = client.Of("Image.ScanInfo").notices;
  // An empty VARIANT serves as the event's argument; it must be initialised, since its type field
  // would otherwise be random.
  VARIANT none;
  VariantInit(&none);
  ASSERT_EQ(FakeAutomationHost::FireEvent(11, none), S_OK);
  EXPECT_EQ(client.Of("Image.ScanInfo").notices, before + 1);
  EXPECT_TRUE(client.Of("Image.ScanInfo").checked);
  // An unreadable visibility: no toggle, a failure, and not checked.
  FakeAutomationHost::Script().statusDialog = E_FAIL;
  FakeAutomationHost::TakeCalls();
  EXPECT_EQ(Execute("Image.ScanInfo"), E_FAIL);
  EXPECT_EQ(FakeAutomationHost::TakeCalls(), (Calls{"IsStatusDialogVisible"}));
  EXPECT_FALSE(Checked("Image.ScanInfo"));
}

// The -1 is VARIANT_TRUE, the request to ask about unsaved images. The command fails in two ways:
// the host answers that the windows were not closed, or the call fails. The answer is set back to
// true before the second, so that the failing call alone is the cause.
TEST_F(ImageCommands, CloseAllWindowsAsksAboutUnsavedImagesAndReportsTheHostsAnswer) {
  LogIn();
  EXPECT_EQ(Execute("Image.CloseAllWindows"), S_OK);
  EXPECT_EQ(FakeAutomationHost::TakeCalls(), (Calls{"CloseAllImageWindows -1"}));
  FakeAutomationHost::Script().windowsClosed = false;
  EXPECT_EQ(Execute("Image.CloseAllWindows"), E_FAIL);
  FakeAutomationHost::Script().windowsClosed = true;
  FakeAutomationHost::Script().closeImageWindows = E_FAIL;
  EXPECT_EQ(Execute("Image.CloseAllWindows"), E_FAIL);
}

// The group is made directly, without the root, because the distributor passes on just the ids of
// registered commands.
TEST_F(ImageCommands, AnUnknownIdFailsWithoutAskingTheHost) {
  LogIn();
  CComObject<CImageCommandGroup>* group = nullptr;
  ASSERT_EQ(CComObject<CImageCommandGroup>::CreateInstance(&group), S_OK);
  // CreateInstance returns the object with a reference count of zero. This reference keeps it
  // alive, and the Release at the end destroys it.
  group->AddRef();
  CComPtr<IKqv> kqv;
  // Attach takes over the reference from EntryObject without adding one, and kqv gives it back
  // when the test ends.
  kqv.Attach(FakeAutomationHost::EntryObject());
  group->SetAutomationObjects(nullptr, kqv, nullptr, nullptr, nullptr, nullptr, nullptr);
  FakeAutomationHost::TakeCalls();
  EXPECT_FALSE(group->Execute(7));
  EXPECT_FALSE(group->IsChecked(0));
  EXPECT_TRUE(FakeAutomationHost::TakeCalls().empty());
  group->Release();
}

}  // namespace
}  // namespace frontis::testing
