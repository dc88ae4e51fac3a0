// The macro commands through the program's distributor on the scripted host:
// the buttons kept by the host's tools, recording without projects, and the
// commands that run a macro of a project named in their own text.
#include <cstdio>

#include "platform/base/Module.h"
#include "platform/testing/TestHome.h"
#include "uiroot/groups/macro/MacroCommandGroup.h"
#include "uiroot/tests/HostedRoot.h"

namespace frontis::testing {
namespace {

using Calls = std::vector<std::string>;

// The scripted host is marked as logged in before Start, so the program already finds the login
// when it comes up with "-offline".
class MacroCommands : public HostedRoot {
 protected:
  void SetUp() override {
    HostedRoot::SetUp();
    FakeAutomationHost::Script().loggedIn = true;
    Start("-offline");
  }
  // The calls of these kinds since the last look.
  static Calls Taken(std::initializer_list<const char*> prefixes) {
    // The host's whole log is emptied by one look, and calls of other kinds are dropped with it. A
    // test that cares about two kinds must therefore name both in one call; a second look would
    // find nothing.
    Calls kept;
    for (const std::string& call : FakeAutomationHost::TakeCalls())
      for (const char* prefix : prefixes)
        if (call.rfind(prefix, 0) == 0) kept.push_back(call);
    return kept;
  }
  static std::string ProgramFolder() {
    // A null module handle asks for the running executable. The string is cut to the returned
    // length, not to the buffer's size.
    char path[260] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    const std::string file(path, length);
    // The folder keeps its closing slash: "/opt/app/tests" gives "/opt/app/". Without a slash,
    // npos + 1 wraps to 0 and the result is empty.
    return file.substr(0, file.find_last_of('/') + 1);
  }
};

TEST_F(MacroCommands, TheButtonListNamesSixteenButtonsAndNoneIsSelectedAtFirst) {
  std::vector<std::string> expected;
  // Command names count from 1 while the host's button arrays count from 0, so Button3 reads entry
  // 2.
  for (int i = 1; i <= 16; ++i) expected.push_back("Button" + std::to_string(i));
  EXPECT_EQ(List("Macro.Button.Buttons"), expected);
  LONG selected = 0;
  ASSERT_EQ(distributor.GetLongValue(Handle("Macro.Button.Buttons"), &selected), S_OK);
  EXPECT_EQ(selected, -1);
}

TEST_F(MacroCommands, AButtonShowsItsStoredCaptionOrNnAndIsEnabledOnlyWithACaption) {
  FakeAutomationHost::Script().macroButtonCaptions[2] = "macro3";
  EXPECT_EQ(TextOf("Macro.Button.Button3"), "macro3");
  EXPECT_TRUE(Enabled("Macro.Button.Button3"));
  EXPECT_EQ(TextOf("Macro.Button.Button4"), "n.n");
  EXPECT_FALSE(Enabled("Macro.Button.Button4"));
  EXPECT_FALSE(Visible("Macro.Button.ModifyImage")) << "no project file for the image button";
}

TEST_F(MacroCommands, AButtonWhoseProjectCannotBeLoadedReportsItAndKeepsItsDefinition) {
  FakeAutomationHost::Script().macroButtonCaptions[0] = "Count cells";
  FakeAutomationHost::Script().macroButtonPaths[0] = yrel::testing::TestHome() + "/Macros/absent.qvb";
  FakeAutomationHost::Script().macroButtonNames[0] = "CountCells";
  FakeAutomationHost::TakeCalls();
  // The command itself succeeds although the load fails; the user learns of it through the
  // message.
  EXPECT_EQ(Execute("Macro.Button.Button1"), S_OK);
  // Both kinds are asked for together, so the single expected message also proves that no button
  // was deleted.
  EXPECT_EQ(Taken({"Tools.DisplayMessage", "Tools.MacroButtonDelete"}),
            (Calls{"Tools.DisplayMessage 1 'Can't load Macro Project.'"}));
  EXPECT_EQ(FakeAutomationHost::Script().macroButtonPaths[0], yrel::testing::TestHome() + "/Macros/absent.qvb");
  EXPECT_EQ(FakeAutomationHost::Script().macroButtonNames[0], "CountCells");
  EXPECT_EQ(TextOf("Macro.Button.Button1"), "Count cells");
}

TEST_F(MacroCommands, RecordingWithoutAProjectFailsWithItsMessage) {
  FakeAutomationHost::TakeCalls();
  EXPECT_EQ(Execute("Macro.Record.Start"), E_FAIL);
  EXPECT_EQ(Taken({"Tools.DisplayMessage"}), (Calls{"Tools.DisplayMessage 1 'No loaded macro projects.'"}));
  EXPECT_EQ(TextOf("Macro.Project.Info"), "") << "no project, no information";
  for (const char* command : {"Macro.Macro.Run", "Macro.Macro.Step", "Macro.Macro.Edit", "Macro.Macro.Delete",
                              "Macro.Project.Unload", "Macro.Project.Save"})
    EXPECT_EQ(Execute(command), E_FAIL) << command;
}

TEST_F(MacroCommands, EditOnEndAndThePagesToggleAndAnnounce) {
  EXPECT_FALSE(Checked("Macro.Record.EditOnEnd"));
  ASSERT_EQ(Execute("Macro.Record.EditOnEnd"), S_OK);
  // The Checked call before the toggle is needed: it gives the distributor an answer to cache,
  // which this call would get back if the change were not announced.
  EXPECT_TRUE(Checked("Macro.Record.EditOnEnd")) << "the toggle is announced, so the cached answer goes";
  EXPECT_TRUE(Checked("Macro.Page.Edit"));
  // The pages exclude each other. Edit is the one shown at the start, and choosing Assign must
  // uncheck it.
  ASSERT_EQ(Execute("Macro.Page.Assign"), S_OK);
  EXPECT_TRUE(Checked("Macro.Page.Assign"));
  EXPECT_FALSE(Checked("Macro.Page.Edit"));
  ASSERT_EQ(distributor.SetStringValue(Handle("Macro.Record.Name"), CComBSTR(std::string_view("Scan twice"))), S_OK);
  EXPECT_EQ(TextOf("Macro.Record.Name"), "Scan twice");
}

TEST_F(MacroCommands, ARunFromFileCommandLoadsItsProjectFromTheMacroFolders) {
  // The text after the command's name is its argument: "Demo" carries no extension and becomes
  // Demo.qvb.
  const std::string name = "Macro.Macro.RunFromFile Demo";
  const LONG handle = Handle(name);
  ASSERT_NE(handle, 0);
  FakeAutomationHost::TakeCalls();
  // The project is not in the program folder: it is looked for in its "Macros" folder.
  EXPECT_EQ(distributor.ExecuteCommand(handle), E_FAIL) << "the scripted host loads no project";
  EXPECT_EQ(Taken({"ProjectLoad"}), (Calls{"ProjectLoad '" + ProgramFolder() + "Macros/Demo.qvb'"}));
}

TEST_F(MacroCommands, TheSecondRunFromFileCommandRunsItsOwnProjectNotTheImageButton) {
  // Entry 19 lies beyond the sixteen numbered buttons. It is filled so that a command that strayed
  // into it would load image.qvb and fail the comparison below.
  FakeAutomationHost::Script().macroButtonPaths[19] = yrel::testing::TestHome() + "/image.qvb";
  FakeAutomationHost::Script().macroButtonNames[19] = "Modify";
  const LONG first = Handle("Macro.Macro.RunFromFile First");
  // Both commands are registered before either runs, and they run in reverse order, so each must
  // find its project by its handle and not by the latest registration. "Main" is a second word and
  // stays out of the file name.
  const LONG second = Handle("Macro.Macro.RunFromFile Second Main");
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  FakeAutomationHost::TakeCalls();
  distributor.ExecuteCommand(second);
  EXPECT_EQ(Taken({"ProjectLoad"}), (Calls{"ProjectLoad '" + ProgramFolder() + "Macros/Second.qvb'"}));
  distributor.ExecuteCommand(first);
  EXPECT_EQ(Taken({"ProjectLoad"}), (Calls{"ProjectLoad '" + ProgramFolder() + "Macros/First.qvb'"}));
}

TEST_F(MacroCommands, ARunFromFileCommandOutsideTheMacroFoldersFailsWithoutLoading) {
  // The names cover a drive, steps to the parent folder, subfolders with either slash and a rooted
  // path. Even "Macros\\Demo" is refused: the name must be a bare file name.
  for (const char* file : {"C:\\Projects\\Demo", "..\\Demo", "../Demo", "sub/Demo", "Macros\\Demo", "..", "/tmp/x"}) {
    const LONG handle = Handle(std::string("Macro.Macro.RunFromFile ") + file + " Main");
    // Such a command still registers and gets a handle; the refusal comes when it is executed.
    ASSERT_NE(handle, 0) << file;
    FakeAutomationHost::TakeCalls();
    EXPECT_EQ(distributor.ExecuteCommand(handle), E_FAIL) << file;
    EXPECT_TRUE(Taken({"ProjectLoad"}).empty()) << file;
  }
}

TEST(MacroProjectFiles, AProjectNameIsConfinedToTheProgramFolderOrItsMacros) {
  const std::string folder = yrel::testing::TestHome() + "/";
  // An empty file is enough, since the lookup only has to find Here.qvb in the folder itself. Demo
  // is not created there, so its path falls to the Macros folder.
  FILE* here = std::fopen((folder + "Here.qvb").c_str(), "wb");
  ASSERT_TRUE(here);
  std::fclose(here);
  struct Case {
    const char* part;
    bool confined;
    std::string file;
  };
  // A name with its own extension keeps it, as Demo.vba does. "C:Demo" is refused although it
  // holds no slash, and so is the empty name.
  const Case cases[] = {
      {"Here", true, folder + "Here.qvb"},       {"Demo", true, folder + "Macros/Demo.qvb"},
      {"Demo.vba", true, folder + "Macros/Demo.vba"}, {"", false, ""},
      {"C:Demo", false, ""},                     {"a\\b", false, ""},
      {"a/b", false, ""},                        {"..", false, ""},
      {"..qvb", false, ""},
  };
  for (const Case& c : cases) {
    std::string file;
    EXPECT_EQ(CMacroCommandGroup::ConfinedProjectFile(c.part, folder, file), c.confined) << c.part;
    // The path is compared for accepted names only; what a refusal leaves in it is not part of the
    // rule.
    if (c.confined) {
      EXPECT_EQ(file, c.file) << c.part;
    }
  }
}

}  // namespace
}  // namespace frontis::testing
