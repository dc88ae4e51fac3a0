// The microscope commands over the stand controller on stand-device double
// configurations (elements present, absent, coded), with the scripted host's
// information and tool objects, through the program's distributor.
#include "hardware/testing/doubles/FakeDocumentClass.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "hardware/testing/doubles/FakeStandDevices.h"
#include "platform/registry/Registry.h"
#include "stand/controller/MicroscopeController.h"
#include "stand/controller/SettingsStore.h"
#include "uiroot/groups/microscope/MicroscopeCommandGroup.h"
#include "uiroot/tests/HostedRoot.h"

namespace frontis::testing {
namespace {

using Devices = yrel::hardware::testing::FakeStandDevices;
using Names = std::vector<std::string>;

// Each test calls Attach itself, so it can first change the stand or the host script that the
// group will meet. The stand double lives in the server member, and tests reach it through Stand
// both before and after attaching.
class MicroscopeCommandsOnTheStand : public HostedRoot {
 protected:
  void SetUp() override {
    HostedRoot::SetUp();
    // Settings kept under this key from an earlier run would otherwise reach the new controller.
    // The result is ignored because on a first run there is no key to delete.
    RegDeleteTreeA(HKEY_CURRENT_USER, stativo::CSettingsStore::kStoreKey);
    Stand().AddStandardStand();
    Stand().AddStandardRevolver();
  }
  // The controller over the stand as configured, and the group attached to it and to the scripted host.
  void Attach() {
    // The document double is built over the server before the controller exists, and TearDown
    // drops it only after the controller is gone.
    document = std::make_unique<yrel::hardware::testing::FakeDocumentClass>(server);
    CComObject<stativo::CMicroscopeController>* made = nullptr;
    ASSERT_EQ(CComObject<stativo::CMicroscopeController>::CreateInstance(&made), S_OK);
    // CreateInstance hands back an object with a reference count of zero; this assignment takes
    // the first reference, which keeps the controller alive.
    controller = made;
    ASSERT_EQ(controller->Initialize(), S_OK);
    ASSERT_EQ(controller->get_MicroscopeInfo(&info), S_OK);
    ASSERT_EQ(controller->get_MicroscopeCtl(&ctl), S_OK);
    ASSERT_EQ(application.CoCreateInstance(CLSID_Kqv7Application, nullptr, CLSCTX_INPROC_SERVER), S_OK);
    ASSERT_EQ(application->get_Kqv7(&kqv), S_OK);
    ASSERT_EQ(kqv->Tools(&tools), S_OK);
    ASSERT_EQ(kqv->Info(&hostInfo), S_OK);
    ASSERT_EQ(CComObject<CMicroscopeCommandGroup>::CreateInstance(&group), S_OK);
    // The group is held by a plain pointer and starts with a count of zero, so this reference is
    // taken by hand and given back in TearDown.
    group->AddRef();
    ASSERT_EQ(group->SetCommandDistributor(&distributor), S_OK);
    group->SetAutomationObjects(application, kqv, nullptr, tools, hostInfo, nullptr, nullptr);
    ASSERT_EQ(group->SetMicroscopeController(controller), S_OK);
  }
  // A failed assertion can end Attach half way, so the group and the controller may still be null
  // here. The group leaves the distributor before its reference is dropped, and the controller's
  // info and control interfaces are released before it is deinitialized.
  void TearDown() override {
    if (group) {
      group->SetCommandDistributor(nullptr);
      group->Release();
    }
    hostInfo.Release();
    tools.Release();
    kqv.Release();
    application.Release();
    ctl.Release();
    info.Release();
    if (controller) controller->DeInitialize();
    controller.Release();
    document.reset();
    HostedRoot::TearDown();
  }
  Devices& Stand() { return server.Stand(); }
  // Takes any text getter of the control interface as a member pointer, for example
  // &IMicroscopeCtl::get_Objective. The HRESULT is dropped: a getter that leaves the string null
  // yields an empty result.
  std::string CtlText(HRESULT (STDMETHODCALLTYPE IMicroscopeCtl::*get)(BSTR*)) {
    CComBSTR text;
    (ctl->*get)(&text);
    return text.m_str ? yrel::com::BstrToUtf8(text) : std::string();
  }

  // Declared first and therefore destroyed last, after everything that was built over it.
  yrel::hardware::testing::FakeHardwareServer server;
  std::unique_ptr<yrel::hardware::testing::FakeDocumentClass> document;
  CComPtr<IMicroscopeController> controller;
  CComPtr<IMicroscopeInfo> info;
  CComPtr<IMicroscopeCtl> ctl;
  CComPtr<IKqvApplication> application;
  CComPtr<IKqv> kqv;
  CComPtr<IDispatch> tools;
  CComPtr<IKqvInfo> hostInfo;
  CComObject<CMicroscopeCommandGroup>* group = nullptr;
};

TEST_F(MicroscopeCommandsOnTheStand, TheFullStandShowsItsComponentsAndTheirLists) {
  // A fatal assertion inside Attach returns only from Attach; the wrapper ends the test too,
  // before it uses null pointers.
  ASSERT_NO_FATAL_FAILURE(Attach());
  // Its one halogen lamp sits in the transmitted light; the mercury lamp in the reflected light.
  for (const char* shown : {"Microscope.Objective", "Microscope.ReflectedLightHBO", "Microscope.ReflectedLight.Shutter", "Microscope.TransmittedLight.Intensity",
                            "Microscope.ReflectedLightHBO.Hours", "Microscope.TubeLens", "Microscope.Dialog"})
    EXPECT_TRUE(Visible(shown)) << shown;
  for (const char* hidden : {"Microscope.ReflectedLightSimple", "Microscope.ReflectedLight.ShutterSimple",
                             "Microscope.ReflectedLight", "Microscope.ReflectedLight.On",
                             "Microscope.TransmittedLightHBO.Hours"})
    EXPECT_FALSE(Visible(hidden)) << hidden;
  // The expected names come from the controller's own information in revolver order, so the
  // command's list is compared for content and order without fixed names.
  LONG count = 0;
  ASSERT_EQ(info->get_ObjectiveCount(&count), S_OK);
  Names revolver;
  for (LONG i = 0; i < count; ++i) {
    CComBSTR name;
    ASSERT_EQ(info->get_ObjectiveName(i, &name), S_OK);
    revolver.push_back(yrel::com::BstrToUtf8(name));
  }
  // Without this bound, two empty lists would also compare equal.
  ASSERT_GE(revolver.size(), 3u);
  EXPECT_EQ(List("Microscope.Objective"), revolver);
  EXPECT_EQ(List("Microscope.TubeLens"), (Names{"1x", "1.6x"}));
  LONG hours = 0;
  EXPECT_EQ(distributor.GetLongValue(Handle("Microscope.ReflectedLightHBO.Hours"), &hours), S_OK);
  EXPECT_EQ(hours, 120);
}

TEST_F(MicroscopeCommandsOnTheStand, WithoutReflectedLampsTheShutterIsOfferedAlone) {
  // Taken away before Attach, so the controller is initialized on a stand that has no HBO lamp.
  // The two Simple commands, hidden on the full stand, now take the place of the full ones.
  Stand().FindLamp("HBO")->delivered = false;
  ASSERT_NO_FATAL_FAILURE(Attach());
  EXPECT_TRUE(Visible("Microscope.ReflectedLightSimple"));
  EXPECT_TRUE(Visible("Microscope.ReflectedLight.ShutterSimple"));
  for (const char* hidden : {"Microscope.ReflectedLight", "Microscope.ReflectedLight.On",
                             "Microscope.ReflectedLight.Intensity", "Microscope.ReflectedLightHBO"})
    EXPECT_FALSE(Visible(hidden)) << hidden;
  // The shutter toggles and names its state.
  const std::string before = TextOf("Microscope.ReflectedLight.ShutterSimple");
  ASSERT_EQ(Execute("Microscope.ReflectedLight.ShutterSimple"), S_OK);
  VARIANT_BOOL open = VARIANT_FALSE;
  ASSERT_EQ(ctl->get_RefLightShutterOpen(&open), S_OK);
  // The text was read before the toggle and the state after it, so the two are opposites: if the
  // shutter is open now, it was closed before, and the text must have been "Closed".
  EXPECT_EQ(before, open ? "Closed" : "Open");
}

TEST_F(MicroscopeCommandsOnTheStand, ASelectedObjectiveGoesToTheStandOnASystemWithoutScanning) {
  FakeAutomationHost::Script().isKqv = false;
  FakeAutomationHost::Script().isFcs = true;
  ASSERT_NO_FATAL_FAILURE(Attach());
  const Names objectives = List("Microscope.Objective");
  // Index 2 is selected below, which needs at least three entries.
  ASSERT_GE(objectives.size(), 3u);
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("Microscope.Objective"), 2), S_OK);
  // Read back from the controller rather than from the command, which shows that the selection
  // reached the stand.
  EXPECT_EQ(CtlText(&IMicroscopeCtl::get_Objective), objectives[2]);
}

TEST_F(MicroscopeCommandsOnTheStand, ACodedRevolverShowsOneEntryAndASelectionChangesNothing) {
  // Set before Attach, so the controller is initialized with this kind of revolver.
  Stand().revolver.kind = 1;
  ASSERT_NO_FATAL_FAILURE(Attach());
  EXPECT_EQ(List("Microscope.Objective").size(), 1u);
  // Starts at -1 so that the expected 0, the index of the single entry, has to be written by the
  // call.
  LONG current = -1;
  ASSERT_EQ(distributor.GetLongValue(Handle("Microscope.Objective"), &current), S_OK);
  EXPECT_EQ(current, 0);
  const std::string before = CtlText(&IMicroscopeCtl::get_Objective);
  // These are the script values under which a selection does move the standard revolver, so an
  // unchanged objective here comes from the coded revolver and not from the host.
  FakeAutomationHost::Script().isKqv = false;
  FakeAutomationHost::Script().isFcs = true;
  // The selection reports success although nothing moves.
  EXPECT_EQ(distributor.ExecuteListSelection(Handle("Microscope.Objective"), 0), S_OK);
  EXPECT_EQ(CtlText(&IMicroscopeCtl::get_Objective), before);
}

TEST_F(MicroscopeCommandsOnTheStand, BothActiveLevelCommandsToggleTheSameLevel) {
  ASSERT_NO_FATAL_FAILURE(Attach());
  LONG level = 0;
  ASSERT_EQ(ctl->get_RefLightHBOLampActiveLevel(&level), S_OK);
  // The loop starts from level 1 and runs 1 to 2, 2 to 1, 1 to 2. The first command names the
  // level that is already active and still switches away from it; the last two are the same
  // command and give opposite results.
  ASSERT_EQ(level, 1);
  EXPECT_TRUE(Checked("Microscope.ReflectedLightHBO.ActiveLevel1"));
  for (const char* command : {"Microscope.ReflectedLightHBO.ActiveLevel1", "Microscope.ReflectedLightHBO.ActiveLevel2",
                              "Microscope.ReflectedLightHBO.ActiveLevel2"}) {
    const LONG before = level;
    ASSERT_EQ(Execute(command), S_OK) << command;
    ASSERT_EQ(ctl->get_RefLightHBOLampActiveLevel(&level), S_OK);
    EXPECT_EQ(level, before == 1 ? 2 : 1) << command;
    // The check mark must follow the level read from the controller, not the command that was
    // executed last.
    EXPECT_EQ(Checked("Microscope.ReflectedLightHBO.ActiveLevel2"), level == 2);
  }
}

TEST_F(MicroscopeCommandsOnTheStand, LampIntensityAndSwitchesAreWrittenToTheStand) {
  ASSERT_NO_FATAL_FAILURE(Attach());
  // The command's limits start at -1 and the controller's at 0, so a call that writes nothing
  // cannot pass as a match with a lower limit of 0.
  double low = 0, high = 0, minimum = -1, maximum = -1;
  ASSERT_EQ(info->get_TransLightLampMin(&low), S_OK);
  ASSERT_EQ(info->get_TransLightLampMax(&high), S_OK);
  EXPECT_EQ(distributor.GetMinimum(Handle("Microscope.TransmittedLight.Intensity"), &minimum), S_OK);
  EXPECT_EQ(distributor.GetMaximum(Handle("Microscope.TransmittedLight.Intensity"), &maximum), S_OK);
  EXPECT_EQ(minimum, low);
  EXPECT_EQ(maximum, high);
  // A quarter of the way up the range, away from both ends, so a value held at a limit would not
  // match; a range of 0 to 100 would give 25.
  const double wanted = low + (high - low) / 4;
  ASSERT_EQ(distributor.SetDoubleValue(Handle("Microscope.TransmittedLight.Intensity"), wanted), S_OK);
  double value = 0;
  ASSERT_EQ(ctl->get_TransLightLampIntensityPercent(&value), S_OK);
  // The tolerance of half a unit allows for rounding on the way to the lamp and back.
  EXPECT_NEAR(value, wanted, 0.5);
  VARIANT_BOOL before = VARIANT_FALSE, after = VARIANT_FALSE;
  ASSERT_EQ(ctl->get_TransLightLampOn(&before), S_OK);
  ASSERT_EQ(Execute("Microscope.TransmittedLight.On"), S_OK);
  ASSERT_EQ(ctl->get_TransLightLampOn(&after), S_OK);
  // Both sides are reduced to plain truth values first, because VARIANT_TRUE is -1 and other
  // nonzero values also count as true.
  EXPECT_NE(after != VARIANT_FALSE, before != VARIANT_FALSE);
}

}  // namespace
}  // namespace frontis::testing
