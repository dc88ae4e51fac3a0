// The maintain commands as a program's controls drive them: through the
// program's distributor, over the real stand controller, hardware and
// calibration objects on the simulated instrument.
#include <algorithm>
#include <cmath>
#include <map>
#include <cstdlib>
#include <string>

#include "automation/VobrinResource.h"
#include "automation/tools/CoCalibration.h"
#include "interfaces/automation/IKetraCollimators.h"
#include "interfaces/automation/IKetraFocus.h"
#include "interfaces/automation/IKetraPinholes.h"
#include "interfaces/automation/Kqv7VbaEnums.h"
#include "hardware/testing/doubles/FakeDocumentClass.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "hardware/testing/doubles/FakeStandDevices.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/SpecimenGeometry.h"
#include "platform/registry/Registry.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "stand/controller/MicroscopeController.h"
#include "stand/controller/SettingsStore.h"
#include "uiroot/groups/maintain/MaintainCommandGroup.h"
#include "uiroot/testing/RequeryClient.h"
#include "uiroot/tests/HostedRoot.h"

namespace frontis::testing {
namespace {

using Names = std::vector<std::string>;

// A null BSTR becomes an empty string, so a getter that left its text unset compares like one that
// returned an empty text.
std::string Utf8(const CComBSTR& text) { return text.m_str ? yrel::com::BstrToUtf8(text) : std::string(); }

// Devices are selected either by a number or by a name in a VARIANT. This builds the number form;
// VT_I4 owns no memory, so the result needs no VariantClear.
VARIANT Index(LONG i) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = i;
  return v;
}

// The records as the table gives them: name and id in handle order.
TEST(MaintainCommandTable, TheRecordsStandInTheirOrderWithTheirIds) {
  // A row's place is the record's place in the table, which is not always its id:
  // ChangeObjectiveEdit stands at 14 with id 15 and ChangeObjectiveAdd at 15 with id 14. The
  // descriptions of the collimator and the pinhole likewise stand before commands with lower ids.
  const std::pair<const char*, LONG> rows[] = {
      {"Maintain.DspLoad", 0}, {"Maintain.ScannerCalibration", 1}, {"Maintain.TestGrid", 2},
      {"Maintain.ChangeObjectiveFolder", 3}, {"Maintain.ChangeObjective", 4}, {"Maintain.ChangeObjectiveRoot", 5},
      {"Maintain.Objective.Pos1", 6}, {"Maintain.Objective.Pos2", 7}, {"Maintain.Objective.Pos3", 8},
      {"Maintain.Objective.Pos4", 9}, {"Maintain.Objective.Pos5", 10}, {"Maintain.Objective.Pos6", 11},
      {"Maintain.Objective.Pos7", 12}, {"Maintain.ChangeObjectiveRemove", 13}, {"Maintain.ChangeObjectiveEdit", 15},
      {"Maintain.ChangeObjectiveAdd", 14}, {"Maintain.ObjectiveDefine.NonKvist", 16},
      {"Maintain.ObjectiveDefine.Producer", 17}, {"Maintain.ObjectiveDefine.Name", 18},
      {"Maintain.ObjectiveDefine.ID", 19}, {"Maintain.ObjectiveDefine.Magnification", 20},
      {"Maintain.ObjectiveDefine.Aperture", 21}, {"Maintain.ObjectiveDefine.ImersionRefrection", 22},
      {"Maintain.ObjectiveDefine.Workingdistance", 23}, {"Maintain.ObjectiveDefine.UVFitness", 24},
      {"Maintain.ObjectiveDefine.ScanFitness", 25}, {"Maintain.ChangeObjectiveAddApply", 26},
      {"Maintain.ChangeObjectiveEditApply", 27}, {"Maintain.Mode.ChangeObjective", 28},
      {"Maintain.Mode.FocusSpeed", 29}, {"Maintain.Mode.ParfocalCorrection", 30}, {"Maintain.FocusSpeed.Pos1", 31},
      {"Maintain.FocusSpeed.Pos2", 32}, {"Maintain.FocusSpeed.Pos3", 33}, {"Maintain.FocusSpeed.Pos4", 34},
      {"Maintain.FocusSpeed.Pos5", 35}, {"Maintain.FocusSpeed.Pos6", 36}, {"Maintain.FocusSpeed.Pos7", 37},
      {"Maintain.FocusSpeed.Write", 38}, {"Maintain.ParfocalCorrection.Start", 39},
      {"Maintain.ParfocalCorrection.Next", 40}, {"Maintain.ParfocalCorrection.Cancel", 41},
      {"Maintain.ParfocalCorrection.Objective", 42}, {"Maintain.ParfocalCorrection.Message", 43},
      {"Maintain.ParfocalCorrection.Active", 44}, {"Maintain.Collimator.Collimators", 45},
      {"Maintain.Collimator.Description", 48}, {"Maintain.Collimator.Position", 46},
      {"Maintain.Collimator.PositionStep", 47}, {"Maintain.Collimator.StorePosition", 49},
      {"Maintain.Collimator.MoveToStoredPosition", 50}, {"Maintain.Collimator.MoveToOptimalPosition", 51},
      {"Maintain.Collimator.MoveToOptimalMsg", 52}, {"Maintain.Pinhole.Pinholes", 53},
      {"Maintain.Pinhole.Description", 58}, {"Maintain.Pinhole.PositionX", 54}, {"Maintain.Pinhole.PositionY", 55},
      {"Maintain.Pinhole.PositionZ", 56}, {"Maintain.Pinhole.Diameter", 57}, {"Maintain.Pinhole.PositionXStep", 59},
      {"Maintain.Pinhole.PositionYStep", 60}, {"Maintain.Pinhole.PositionZStep", 61},
      {"Maintain.Pinhole.DiameterStep", 62}, {"Maintain.Pinhole.StorePosition", 63},
      {"Maintain.Pinhole.MoveToStoredPosition", 64}, {"Maintain.Pinhole.AutoAdjust", 65},
      {"Maintain.Pinhole.AutoAdjustModeFast", 66}};
  // CreateInstance hands out the object with a reference count of 0. The AddRef below takes the
  // one reference that the Release at the end gives back, which also destroys the group.
  CComObject<CMaintainCommandGroup>* group = nullptr;
  ASSERT_EQ(CComObject<CMaintainCommandGroup>::CreateInstance(&group), S_OK);
  group->AddRef();
  // This must stop the test on a mismatch, because the loop uses the group's count to index the
  // rows and would run past their end if the group had more records.
  ASSERT_EQ(group->Records().GetCount(), static_cast<int>(std::size(rows)));
  using G = CMaintainCommandGroup;
  for (int i = 0; i < group->Records().GetCount(); ++i) {
    const auto* record = group->Records().GetAt(i);
    EXPECT_STREQ(static_cast<const char*>(record->Name), rows[i].first) << i;
    EXPECT_EQ(record->CommandId, rows[i].second) << rows[i].first;
  }
  // The callbacks of a few kinds of command.
  const auto* list = group->Records().GetAt(4);
  // GetAt takes the place in the table, not the id. Place 4 is Maintain.ChangeObjective, a list
  // that can be filled, read, selected from and executed.
  EXPECT_TRUE(list->GetListSize && list->GetListString && list->GetLongValue && list->ExecuteListSelection &&
              list->ExecuteListCommand);
  // Place 6 is Maintain.Objective.Pos1. It shows a text and acts as a button, but its text cannot
  // be written.
  const auto* position = group->Records().GetAt(6);
  EXPECT_TRUE(position->IsVisible && position->GetStringValue && position->GetColor && position->ExecuteCommand);
  EXPECT_FALSE(position->SetStringValue);
  // Place 61 is Maintain.Pinhole.PositionZStep. The step commands work in whole numbers, so the
  // long callbacks are set and the double one is not.
  const auto* step = group->Records().GetAt(61);
  EXPECT_TRUE(step->IsVisible && step->GetMinimum && step->GetLongValue && step->SetLongValue);
  EXPECT_FALSE(step->GetDoubleValue);
  // Place 52 is Maintain.Collimator.MoveToOptimalMsg, a mere message: it can be shown or hidden
  // but has nothing to execute.
  EXPECT_EQ(group->Records().GetAt(52)->IsVisible, &G::Shown);
  EXPECT_FALSE(group->Records().GetAt(52)->ExecuteCommand);
  group->Release();
}

// The group as the root makes it, on its own distributor, after the host
// is up: over the real hardware, host and calibration objects on the
// simulated instrument and the stand controller over the stand-device
// doubles (a standard stand and revolver; tests may change them first).
class MaintainOnTheInstrument : public HostedInstrument {
 protected:
  // Prepares the stand doubles and the hardware's pinholes and collimators, but not the group.
  // Attach does that later, which leaves a test room to change the stand in between.
  void SetUp() override {
    HostedInstrument::SetUp();
    // A fatal assertion in the base's SetUp only returns from that function. Without this check
    // the code below would go on with hardware that may not be there.
    if (HasFatalFailure()) return;
    // Settings stored by an earlier test would change what the stand controller starts with, so
    // they are removed before Attach creates it.
    RegDeleteTreeA(HKEY_CURRENT_USER, stativo::CSettingsStore::kStoreKey);
    Stand().AddStandardStand();
    Stand().AddStandardRevolver();
    CComPtr<IDispatch> object;
    ASSERT_EQ(hardware->KetraPinholes(&object), S_OK);
    ASSERT_EQ(object->QueryInterface(IID_IKetraPinholes, reinterpret_cast<void**>(&pinholes.p)), S_OK);
    // The pointer is emptied before it is passed as an output again; otherwise the pinholes'
    // reference would be overwritten and lost.
    object.Release();
    ASSERT_EQ(hardware->KetraCollimators(&object), S_OK);
    ASSERT_EQ(object->QueryInterface(IID_IKetraCollimators, reinterpret_cast<void**>(&collimators.p)), S_OK);
    // The hardware's devices come with its boot, which the login started.
    ASSERT_TRUE(PumpUntil(
        [&] {
          // A count above 0 is not taken as enough: the first collimator and the first pinhole
          // must also let themselves be selected before the devices count as ready.
          LONG n = 0, m = 0;
          VARIANT_BOOL a = VARIANT_FALSE, b = VARIANT_FALSE;
          return SUCCEEDED(collimators->Count(&n)) && n > 0 && SUCCEEDED(collimators->Select(Index(0), &a)) && a &&
                 SUCCEEDED(pinholes->Count(&m)) && m > 0 && SUCCEEDED(pinholes->Select(Index(0), &b)) && b;
        },
        60000));
  }
  // Builds the stand controller over the doubles, then the group over the controller and the host.
  // Tests call it once, after their changes to Stand(), and wrap it in ASSERT_NO_FATAL_FAILURE
  // because an assertion in here would not end the test by itself.
  void Attach() {
    {
      // Only the stand controller's connection goes to the hardware double.
      yrel::hardware::testing::FakeDocumentClass document(server);
      // The new object has no reference yet. Assigning it to the smart pointer takes the first
      // one, so it must happen before Initialize, which could otherwise take and release a
      // reference and destroy it.
      CComObject<stativo::CMicroscopeController>* made = nullptr;
      ASSERT_EQ(CComObject<stativo::CMicroscopeController>::CreateInstance(&made), S_OK);
      controller = made;
      ASSERT_EQ(controller->Initialize(), S_OK);
    }
    ASSERT_EQ(controller->get_MicroscopeInfo(&info), S_OK);
    ASSERT_EQ(controller->get_MicroscopeCtl(&ctl), S_OK);
    ASSERT_EQ(controller->get_MicroscopeMaintain(&maintain), S_OK);
    ASSERT_EQ(kqv->Tools(&tools), S_OK);
    ASSERT_EQ(kqv->Info(&hostInfo), S_OK);
    ASSERT_EQ(CComObject<CMaintainCommandGroup>::CreateInstance(&group), S_OK);
    group->AddRef();
    // The group is served by the fixture's own distributor, not by the program's, so the tests
    // address exactly this instance.
    ASSERT_EQ(group->SetCommandDistributor(&commands), S_OK);
    group->Attach(&rootObject->Store());
    // Until the hardware's boot has set up its devices the hand-over fails; it is taken again.
    ASSERT_TRUE(PumpUntil(
        [&] { return SUCCEEDED(group->SetAutomationObjects(nullptr, kqv, nullptr, tools, hostInfo, nullptr, nullptr)); },
        60000));
    // The stand controller is given last, when the automation objects have been accepted.
    ASSERT_EQ(group->SetMicroscopeController(controller), S_OK);
  }
  // Takes things down in the reverse direction: the group lets go of the distributor and is
  // released first, then the interfaces, then the controller, and the host last. The two null
  // checks cover a test that stopped before or within Attach.
  void TearDown() override {
    if (group) {
      group->SetCommandDistributor(nullptr);
      group->Release();
    }
    hostInfo.Release();
    tools.Release();
    collimators.Release();
    pinholes.Release();
    maintain.Release();
    ctl.Release();
    info.Release();
    // DeInitialize comes after the interfaces obtained from the controller are released and before
    // its own last reference goes.
    if (controller) controller->DeInitialize();
    controller.Release();
    HostedInstrument::TearDown();
  }
  yrel::hardware::testing::FakeStandDevices& Stand() { return server.Stand(); }

  // The client's side, on the group's commands.
  LONG Handle(const std::string& name) {
    // Every call registers the silent client for the name again and returns the handle. A
    // registration that yields none leaves 0.
    LONG handle = 0;
    commands.RegisterCommandClient(CComBSTR(std::string_view(name)), &silent, &handle);
    return handle;
  }
  HRESULT Execute(const std::string& name) { return commands.ExecuteCommand(Handle(name)); }
  // The result code is not checked here, so a failed read looks like an empty text. Expectations
  // of "" cannot tell the two apart.
  std::string TextOf(const std::string& name) {
    CComBSTR text;
    commands.GetStringValue(Handle(name), &text);
    return Utf8(text);
  }
  double DoubleOf(const std::string& name) {
    // Unlike TextOf, this reports a failed read as a test failure; the -1 is only what the caller
    // then goes on with.
    double value = -1;
    EXPECT_EQ(commands.GetDoubleValue(Handle(name), &value), S_OK) << name;
    return value;
  }
  LONG LongOf(const std::string& name) {
    // The start value differs from -1, which the lists use for "nothing selected", so a read that
    // fails without writing a value cannot pass for an empty selection.
    LONG value = -99;
    commands.GetLongValue(Handle(name), &value);
    return value;
  }
  // Visible, Enabled and Checked differ only in the distributor's method, which is passed as a
  // member pointer. The answer is compared with VARIANT_FALSE because VARIANT_TRUE is -1, not 1.
  bool Flag(HRESULT (STDMETHODCALLTYPE IYrelCommandDistributor::*state)(LONG, VARIANT_BOOL*), const std::string& name) {
    VARIANT_BOOL value = VARIANT_FALSE;
    EXPECT_EQ((commands.*state)(Handle(name), &value), S_OK) << name;
    return value != VARIANT_FALSE;
  }
  bool Visible(const std::string& name) { return Flag(&IYrelCommandDistributor::IsVisible, name); }
  bool Enabled(const std::string& name) { return Flag(&IYrelCommandDistributor::IsEnabled, name); }
  bool Checked(const std::string& name) { return Flag(&IYrelCommandDistributor::IsChecked, name); }
  Names List(const std::string& name) {
    LONG size = 0;
    Names items;
    // A list whose size cannot be read comes back empty, just as a list without entries does.
    if (FAILED(commands.GetListSize(Handle(name), &size))) return items;
    for (LONG i = 0; i < size; ++i) {
      CComBSTR text;
      commands.GetListString(Handle(name), i, &text);
      items.push_back(Utf8(text));
    }
    return items;
  }
  HRESULT Type(const char* command, const std::string& text) {
    return commands.SetStringValue(Handle(command), CComBSTR(std::string_view(text)));
  }
  HRESULT SetDouble(const char* command, double value) { return commands.SetDoubleValue(Handle(command), value); }
  HRESULT SetLong(const char* command, LONG value) { return commands.SetLongValue(Handle(command), value); }
  HRESULT Pick(const char* command, LONG index) { return commands.ExecuteListSelection(Handle(command), index); }

  // The names come in position order, with entry p belonging to the command Pos(p + 1). They are
  // read from the stand's own interface, so they serve as the reference for what the commands
  // show.
  Names Revolver() {
    Names names;
    LONG count = 0;
    info->get_ObjectiveCount(&count);
    for (LONG p = 0; p < count; ++p) {
      CComBSTR name;
      info->get_ObjectiveName(p, &name);
      names.push_back(Utf8(name));
    }
    return names;
  }
  // The three objective folders have the same pair of methods, a count and a name by index, so the
  // caller passes the pair. A failed count leaves 0 and gives an empty list.
  Names Folder(HRESULT (STDMETHODCALLTYPE IMicroscopeMaintain::*count)(LONG*),
               HRESULT (STDMETHODCALLTYPE IMicroscopeMaintain::*name)(LONG, BSTR*)) {
    Names names;
    LONG n = 0;
    (maintain->*count)(&n);
    for (LONG i = 0; i < n; ++i) {
      CComBSTR text;
      (maintain->*name)(i, &text);
      names.push_back(Utf8(text));
    }
    return names;
  }
  Names Potential() {
    return Folder(&IMicroscopeMaintain::get_PotentialObjectiveCount, &IMicroscopeMaintain::get_PotentialObjectiveName);
  }
  Names Custom() {
    return Folder(&IMicroscopeMaintain::get_CustomObjectiveCount, &IMicroscopeMaintain::get_CustomObjectiveName);
  }
  Names Favorites() {
    return Folder(&IMicroscopeMaintain::get_FavoriteObjectiveCount, &IMicroscopeMaintain::get_FavoriteObjectiveName);
  }
  // The settings come in a single call that fills every output, so all of them need a variable
  // although only the id and the user-added flag are used. An unknown objective fails the
  // expectation and gives an empty id.
  std::string IdOf(const std::string& objective, bool* custom = nullptr) {
    CComBSTR id, producer;
    double a = 0, b = 0, c = 0, d = 0;
    ObjectiveUVFitness uv{};
    ObjectiveScanFitness scan{};
    VARIANT_BOOL added = VARIANT_FALSE;
    EXPECT_EQ(maintain->GetObjectiveSettings(CComBSTR(std::string_view(objective)), &id, &producer, &a, &b, &c, &d, &uv,
                                            &scan, &added),
              S_OK)
        << objective;
    if (custom) *custom = added != VARIANT_FALSE;
    return Utf8(id);
  }
  // Taking the calls empties the log, so calls of other kinds since the last look are lost as
  // well. Tests clear the log just before the command whose messages they want.
  std::vector<std::string> Messages() {
    std::vector<std::string> shown;
    for (const std::string& call : FakeAutomationHost::TakeCalls())
      if (call.rfind("Tools.DisplayMessage", 0) == 0) shown.push_back(call);
    return shown;
  }
  // The getters answer for the pinhole selected last, so the named one is selected before each
  // read. This moves the selection of the fixture's pinholes object; code that goes on using that
  // object must select again. A failed read leaves -1.
  LONG PinholeValue(HRESULT (STDMETHODCALLTYPE IKetraPinholes::*get)(LONG*), const std::string& name) {
    VARIANT_BOOL selected = VARIANT_FALSE;
    EXPECT_EQ(pinholes->Select(CComVariant(name.c_str()), &selected), S_OK);
    LONG value = -1;
    (pinholes->*get)(&value);
    return value;
  }

  yrel::testing::CountedDistributor commands;
  // Declared before the interfaces, so it is destroyed after them, and the controller never
  // outlives the doubles it was connected to.
  yrel::hardware::testing::FakeHardwareServer server;
  CComPtr<IMicroscopeController> controller;
  CComPtr<IMicroscopeInfo> info;
  CComPtr<IMicroscopeCtl> ctl;
  CComPtr<IMicroscopeMaintain> maintain;
  CComPtr<IKetraPinholes> pinholes;
  CComPtr<IKetraCollimators> collimators;
  CComPtr<IDispatch> tools;
  CComPtr<IKqvInfo> hostInfo;
  // A plain pointer that holds one reference, taken in Attach and given back in TearDown. It stays
  // null until Attach creates the group.
  CComObject<CMaintainCommandGroup>* group = nullptr;
};

TEST_F(MaintainOnTheInstrument, TheRevolverPositionsShowTheStandsObjectivesAndSelectThem) {
  // The root serves the group's commands as well.
  EXPECT_EQ(ServedNames({"Maintain."}, "Maintain.Nothing").size(), size_t(CMaintainCommandGroup::kCommandCount));
  ASSERT_NO_FATAL_FAILURE(Attach());
  const Names revolver = Revolver();
  // The test works on position 3, so the revolver needs at least three positions. More than seven
  // would have no command, since the commands end at Pos7.
  ASSERT_GE(revolver.size(), 3u);
  ASSERT_LE(revolver.size(), 7u);
  for (size_t p = 0; p < 7; ++p) {
    const std::string command = "Maintain.Objective.Pos" + std::to_string(p + 1);
    // Commands beyond the revolver's last position are hidden. With six positions, Pos7 is
    // invisible and its text is not looked at.
    EXPECT_EQ(Visible(command), p < revolver.size()) << command;
    if (p < revolver.size()) EXPECT_EQ(TextOf(command), revolver[p]) << command;
  }
  EXPECT_EQ(List("Maintain.ChangeObjectiveFolder"),
            (Names{"Favorite Objectives", "User Defined Objectives", "Potential Objectives"}));
  ASSERT_EQ(Pick("Maintain.ChangeObjectiveFolder", 2), S_OK);
  EXPECT_EQ(List("Maintain.ChangeObjective"), Potential());
  EXPECT_TRUE(List("Maintain.ChangeObjectiveRoot").empty());
  // A folder without roots leaves the root list empty, and -1 stands for no selection.
  EXPECT_EQ(LongOf("Maintain.ChangeObjectiveRoot"), -1);

  // Position 3 selects its objective and the favourites, where the list points to it (or nowhere).
  ASSERT_EQ(Execute("Maintain.Objective.Pos3"), S_OK);
  EXPECT_EQ(LongOf("Maintain.ChangeObjectiveFolder"), 0);
  const Names favorites = Favorites();
  EXPECT_EQ(List("Maintain.ChangeObjective"), favorites);
  const auto at = std::find(favorites.begin(), favorites.end(), revolver[2]);
  EXPECT_EQ(LongOf("Maintain.ChangeObjective"), at == favorites.end() ? -1 : LONG(at - favorites.begin()));

  // The list command mounts the chosen potential objective at position 3.
  ASSERT_EQ(Pick("Maintain.ChangeObjectiveFolder", 2), S_OK);
  const Names potential = Potential();
  // An objective other than the mounted one is chosen, so that the change at position 3 can be
  // seen.
  const auto other = std::find_if(potential.begin(), potential.end(), [&](const std::string& n) { return n != revolver[2]; });
  ASSERT_NE(other, potential.end());
  ASSERT_EQ(Pick("Maintain.ChangeObjective", LONG(other - potential.begin())), S_OK);
  // The target is still position 3 from the earlier command: changing the folder and picking in
  // the list do not alter the chosen position.
  ASSERT_EQ(commands.ExecuteListCommand(Handle("Maintain.ChangeObjective"), 0), S_OK);
  // Read once from the stand and once through the command, so neither a display without a change
  // nor a change without a new display would pass.
  EXPECT_EQ(Revolver()[2], *other);
  EXPECT_EQ(TextOf("Maintain.Objective.Pos3"), *other);
}

TEST_F(MaintainOnTheInstrument, AddApplyChecksItsFieldsInOrderBeforeTheObjectiveIsAdded) {
  ASSERT_NO_FATAL_FAILURE(Attach());
  const Names potential = Potential();
  ASSERT_FALSE(potential.empty());
  // An id that is already in use, needed for the case of the duplicate id below.
  const std::string takenId = IdOf(potential.front());
  ASSERT_FALSE(takenId.empty());
  struct Case {
    const char* name;  // null: a potential objective's name
    const char* id;    // null: a potential objective's ID
    const char* producer;
    const char* message;
  };
  // Each case is sound up to the field that should be refused, which fixes the order: empty name,
  // used name, empty id, used id, empty producer. The first case leaves all three empty and must
  // still get the message about the name.
  const Case cases[] = {
      {"", "", "", "Objective name is invalid. Please use different name !"},
      {nullptr, "999001", "x", "Objective name always exis. Please use different name !"},
      {"Test 63x", "", "x", "Objective ID is invalid. Please use different ID !"},
      {"Test 63x", nullptr, "x", "Objective ID always exis. Please use different ID !"},
      {"Test 63x", "999001", "", "Objective producer is invalid. Please use different ID !"},
  };
  for (const Case& c : cases) {
    // Starting a new definition resets the fields to their defaults, so no case inherits what the
    // one before it typed.
    ASSERT_EQ(Execute("Maintain.ChangeObjectiveAdd"), S_OK);
    EXPECT_EQ(TextOf("Maintain.ObjectiveDefine.Name"), "new objective");
    EXPECT_EQ(TextOf("Maintain.ObjectiveDefine.Producer"), CMaintainCommandGroup::kMaker);
    ASSERT_EQ(Type("Maintain.ObjectiveDefine.Name", c.name ? c.name : potential.front()), S_OK);
    ASSERT_EQ(Type("Maintain.ObjectiveDefine.ID", c.id ? c.id : takenId), S_OK);
    ASSERT_EQ(Type("Maintain.ObjectiveDefine.Producer", c.producer), S_OK);
    // The log is cleared after the typing, so the comparison below sees only messages of the
    // apply.
    FakeAutomationHost::TakeCalls();
    EXPECT_EQ(Execute("Maintain.ChangeObjectiveAddApply"), E_FAIL) << c.message;
    EXPECT_EQ(Messages(), (std::vector<std::string>{std::string("Tools.DisplayMessage 1 '") + c.message + "'"}));
  }
  EXPECT_EQ(Custom(), Names{}) << "nothing was added";

  // A sound definition is added, chosen in the user folder, edited and removed.
  ASSERT_EQ(Execute("Maintain.ChangeObjectiveAdd"), S_OK);
  // For the maker's own objectives the name and id are open and the producer is fixed.
  EXPECT_TRUE(Enabled("Maintain.ObjectiveDefine.Name"));
  EXPECT_TRUE(Enabled("Maintain.ObjectiveDefine.ID"));
  EXPECT_FALSE(Enabled("Maintain.ObjectiveDefine.Producer"));
  ASSERT_EQ(Type("Maintain.ObjectiveDefine.Name", "Test 63x"), S_OK);
  ASSERT_EQ(Type("Maintain.ObjectiveDefine.ID", "999001"), S_OK);
  ASSERT_EQ(SetDouble("Maintain.ObjectiveDefine.Magnification", 63), S_OK);
  ASSERT_EQ(SetDouble("Maintain.ObjectiveDefine.ImersionRefrection", 1.518), S_OK);
  ASSERT_EQ(Pick("Maintain.ObjectiveDefine.UVFitness", 2), S_OK);
  EXPECT_EQ(Execute("Maintain.ChangeObjectiveAddApply"), S_OK);
  EXPECT_EQ(Custom(), Names{"Test 63x"});
  // After an add, the list moves to folder 1, the user defined objectives, with the new one
  // selected. That selection is what the edit and the remove below act on.
  EXPECT_EQ(LongOf("Maintain.ChangeObjectiveFolder"), 1);
  EXPECT_EQ(List("Maintain.ChangeObjective"), Names{"Test 63x"});
  EXPECT_EQ(LongOf("Maintain.ChangeObjective"), 0);
  EXPECT_TRUE(Enabled("Maintain.ChangeObjectiveRemove"));
  // Edit fills the fields from the stored objective, so these reads prove that the add stored
  // them.
  ASSERT_EQ(Execute("Maintain.ChangeObjectiveEdit"), S_OK);
  EXPECT_EQ(DoubleOf("Maintain.ObjectiveDefine.Magnification"), 63);
  EXPECT_EQ(LongOf("Maintain.ObjectiveDefine.UVFitness"), 2);
  EXPECT_EQ(TextOf("Maintain.ObjectiveDefine.ID"), "999001");
  // An edit may change the optical values but not what identifies the objective, so these four
  // fields are locked.
  for (const char* locked : {"Maintain.ObjectiveDefine.Name", "Maintain.ObjectiveDefine.ID",
                             "Maintain.ObjectiveDefine.Producer", "Maintain.ObjectiveDefine.NonKvist"})
    EXPECT_FALSE(Enabled(locked)) << locked;
  ASSERT_EQ(SetDouble("Maintain.ObjectiveDefine.Aperture", 1.4), S_OK);
  ASSERT_EQ(Execute("Maintain.ChangeObjectiveEditApply"), S_OK);
  CComBSTR id, producer;
  double magnification = 0, aperture = 0, refraction = 0, distance = 0;
  ObjectiveUVFitness uv{};
  ObjectiveScanFitness scan{};
  VARIANT_BOOL added = VARIANT_FALSE;
  // Read from the stand and not through the commands. The four optical values also serve further
  // down as the state that a failed edit must leave behind.
  ASSERT_EQ(maintain->GetObjectiveSettings(CComBSTR(std::string_view("Test 63x")), &id, &producer, &magnification,
                                           &aperture, &refraction, &distance, &uv, &scan, &added),
            S_OK);
  EXPECT_EQ(aperture, 1.4);
  EXPECT_EQ(uv, eUVFitnes364nm);
  EXPECT_NE(added, VARIANT_FALSE);

  // The optical values stay within their ranges.
  const struct {
    const char* command;
    double written, kept;
  } ranges[] = {{"Maintain.ObjectiveDefine.Magnification", 1000, 200},
                {"Maintain.ObjectiveDefine.Aperture", 0, 0.01},
                {"Maintain.ObjectiveDefine.ImersionRefrection", 0.5, 1},
                {"Maintain.ObjectiveDefine.Workingdistance", 1e9, 100}};
  // A value outside its range is not refused: the write succeeds and the nearest limit is kept. A
  // magnification of 1000 becomes 200, and an aperture of 0 becomes 0.01.
  for (const auto& r : ranges) {
    ASSERT_EQ(SetDouble(r.command, r.written), S_OK) << r.command;
    EXPECT_EQ(DoubleOf(r.command), r.kept) << r.command;
  }
  // An edit whose fourth write fails leaves the objective as it was.
  server.failing.insert("Catalogue[999001].put_dMaximumFreeWorkingDistance");
  // The fields still hold the limits from the loop above, such as magnification 200 against the
  // stored 63. Writes that succeeded before the failing one must therefore be taken back, or they
  // would show in the values read next.
  EXPECT_EQ(Execute("Maintain.ChangeObjectiveEditApply"), E_FAIL);
  // Cleared before the values are read back, so the remaining calls and the remove run without the
  // planned failure.
  server.failing.clear();
  double kept[4] = {};
  CComBSTR keptId, keptProducer;
  ASSERT_EQ(maintain->GetObjectiveSettings(CComBSTR(std::string_view("Test 63x")), &keptId, &keptProducer, &kept[0],
                                           &kept[1], &kept[2], &kept[3], &uv, &scan, &added),
            S_OK);
  EXPECT_EQ(kept[0], magnification);
  EXPECT_EQ(kept[1], aperture);
  EXPECT_EQ(kept[2], refraction);
  EXPECT_EQ(kept[3], distance);

  // Removing the last user objective leaves nothing selected: remove and edit are then disabled.
  ASSERT_EQ(Execute("Maintain.ChangeObjectiveRemove"), S_OK);
  EXPECT_EQ(Custom(), Names{});
  // The folder is empty now, and without a selected objective neither command has anything to act
  // on.
  EXPECT_FALSE(Enabled("Maintain.ChangeObjectiveRemove"));
  EXPECT_FALSE(Enabled("Maintain.ChangeObjectiveEdit"));
}

TEST_F(MaintainOnTheInstrument, AnotherProducersObjectiveGetsAnIdAboveTheMakersOwn) {
  ASSERT_NO_FATAL_FAILURE(Attach());
  // The first power of ten that does not exceed the makers' largest ID.
  long long largest = 0;
  // Only the makers' ids count. Objectives added by a user are left out, as their ids would
  // otherwise shift the start of the range.
  for (const std::string& name : Potential()) {
    bool custom = false;
    const long long id = std::atoll(IdOf(name, &custom).c_str());
    if (!custom) largest = std::max(largest, id);
  }
  long long base = 1;
  for (long long m = largest; m >= 2; m /= 10) base *= 10;
  // A new definition must be under way first; the switch for another producer belongs to it and is
  // tested in that state.
  ASSERT_EQ(Execute("Maintain.ChangeObjectiveAdd"), S_OK);
  ASSERT_TRUE(Enabled("Maintain.ObjectiveDefine.NonKvist"));
  ASSERT_EQ(Execute("Maintain.ObjectiveDefine.NonKvist"), S_OK);
  EXPECT_TRUE(Checked("Maintain.ObjectiveDefine.NonKvist"));
  EXPECT_EQ(TextOf("Maintain.ObjectiveDefine.Producer"), "producer");
  EXPECT_EQ(TextOf("Maintain.ObjectiveDefine.ID"), std::to_string(base));
  // The locks are the reverse of those for the maker's own objectives: the producer can be typed,
  // while the id is given by the program and fixed.
  EXPECT_TRUE(Enabled("Maintain.ObjectiveDefine.Producer"));
  EXPECT_FALSE(Enabled("Maintain.ObjectiveDefine.ID"));
  // Added, it takes the candidate; the next one made is the following number.
  ASSERT_EQ(Type("Maintain.ObjectiveDefine.Name", "Other 5x"), S_OK);
  ASSERT_EQ(Execute("Maintain.ChangeObjectiveAddApply"), S_OK);
  EXPECT_EQ(IdOf("Other 5x"), std::to_string(base));
  // The fields stay in use after the add, so the id now taken must be replaced at once; a second
  // apply would otherwise offer a duplicate.
  EXPECT_EQ(TextOf("Maintain.ObjectiveDefine.ID"), std::to_string(base + 1));
  // Switched off: the maker's producer and no ID.
  ASSERT_EQ(Execute("Maintain.ObjectiveDefine.NonKvist"), S_OK);
  // The same command switches back, and the generated id goes with it: the maker's ids have to be
  // typed.
  EXPECT_EQ(TextOf("Maintain.ObjectiveDefine.Producer"), CMaintainCommandGroup::kMaker);
  EXPECT_EQ(TextOf("Maintain.ObjectiveDefine.ID"), "");
}

TEST_F(MaintainOnTheInstrument, TheModesFocusSpeedsAndTheirWrite) {
  ASSERT_NO_FATAL_FAILURE(Attach());
  CtlKind kind = eMicroKindNotAvailable;
  // What the stand reports here decides most expectations below, so the test fits stands with and
  // without settable focus speeds.
  ASSERT_EQ(maintain->get_FocusStepKind(&kind), S_OK);
  EXPECT_TRUE(Checked("Maintain.Mode.ChangeObjective"));
  EXPECT_EQ(Enabled("Maintain.Mode.FocusSpeed"), kind == eMicroKindControllable);
  ASSERT_EQ(Execute("Maintain.Mode.FocusSpeed"), S_OK);
  EXPECT_TRUE(Checked("Maintain.Mode.FocusSpeed"));
  EXPECT_FALSE(Checked("Maintain.Mode.ChangeObjective"));
  EXPECT_TRUE(Visible("Maintain.FocusSpeed.Write"));
  const size_t positions = Revolver().size();
  // On a stand whose speeds cannot be set no position is shown, whatever the size of its revolver.
  const size_t shown = kind == eMicroKindControllable ? positions : 0;
  for (size_t p = 0; p < 7; ++p)
    EXPECT_EQ(Visible("Maintain.FocusSpeed.Pos" + std::to_string(p + 1)), p < shown) << p;
  // Everything after this writes speeds, which such a stand does not allow.
  if (!shown) GTEST_SKIP() << "the stand's focus speeds cannot be set";
  bool zero = false;
  for (size_t p = 0; p < positions; ++p) {
    LONG v = -1;
    ASSERT_EQ(maintain->get_FocusStep(LONG(p), &v), S_OK);
    zero = zero || v == 0;
    // A stored 0 is shown as 1. The shown value then differs from the stored one, which enables
    // Write before anybody has typed anything.
    EXPECT_EQ(DoubleOf("Maintain.FocusSpeed.Pos" + std::to_string(p + 1)), v == 0 ? 1 : v);
  }
  EXPECT_EQ(Enabled("Maintain.FocusSpeed.Write"), zero) << "a speed that reads 0 is a change";
  LONG most = 0;
  ASSERT_EQ(maintain->get_FocusStepMax(&most), S_OK);
  // A fraction shows how the value is turned into a whole number: with a maximum of 10, 9.3 is
  // written as 9, which is the maximum less 1. Rounding would show no difference here only if it
  // also went down, as it does for 9.3.
  ASSERT_EQ(SetDouble("Maintain.FocusSpeed.Pos2", most - 0.7), S_OK);
  EXPECT_TRUE(Enabled("Maintain.FocusSpeed.Write"));
  ASSERT_EQ(Execute("Maintain.FocusSpeed.Write"), S_OK);
  LONG written = 0;
  // Index 1 is the second position, the one that Pos2 wrote.
  ASSERT_EQ(maintain->get_FocusStep(1, &written), S_OK);
  EXPECT_EQ(written, most - 1) << "truncated";
  EXPECT_FALSE(Enabled("Maintain.FocusSpeed.Write") && !zero);
}

TEST_F(MaintainOnTheInstrument, TheParfocalProcedureVisitsTheRevolverAndCancelRestoresTheCorrection) {
  ASSERT_NO_FATAL_FAILURE(Attach());
  CtlKind kind = eMicroKindNotAvailable;
  ASSERT_EQ(maintain->get_ParfocalCorrectionKind(&kind), S_OK);
  EXPECT_EQ(Enabled("Maintain.Mode.ParfocalCorrection"), kind == eMicroKindControllable);
  // Remembered because the procedure switches the correction off, and the cancel must bring back
  // this very state, whichever it was.
  VARIANT_BOOL before = VARIANT_FALSE;
  ASSERT_EQ(maintain->get_ParfocalCorrection(&before), S_OK);
  EXPECT_EQ(Checked("Maintain.ParfocalCorrection.Active"), before != VARIANT_FALSE);
  EXPECT_TRUE(Enabled("Maintain.ParfocalCorrection.Start"));
  EXPECT_FALSE(Enabled("Maintain.ParfocalCorrection.Cancel"));
  // A client that counts notices is bound before the start, so the announcement of the new message
  // is not missed.
  CRequeryClient client(&commands);
  ASSERT_EQ(client.Bind("Maintain.ParfocalCorrection.Message"), S_OK);
  ASSERT_EQ(Execute("Maintain.ParfocalCorrection.Start"), S_OK);
  // The notices are delivered while messages are pumped, so the count below is read after this.
  Pump();
  const std::string first = TextOf("Maintain.ParfocalCorrection.Objective");
  const Names revolver = Revolver();
  // Which objective comes first is left open here and only has to be one of the revolver's; the
  // order has a test of its own below.
  ASSERT_NE(std::find(revolver.begin(), revolver.end(), first), revolver.end()) << first;
  EXPECT_GE(client.Of("Maintain.ParfocalCorrection.Message").notices, 1);
  CtlKind revolverKind = eMicroKindNotAvailable;
  ASSERT_EQ(info->get_ObjectiveRevolverKind(&revolverKind), S_OK);
  // A revolver the program can turn moves by itself, while any other asks the user to turn it, so
  // the first sentence depends on the kind.
  EXPECT_EQ(TextOf("Maintain.ParfocalCorrection.Message"),
            (revolverKind == eMicroKindControllable ? "Objective " + first + " will move to the light path."
                                                    : "Set objective " + first + " to the light path.") +
                " Get in focus with your slide object. Continue with next !");
  EXPECT_FALSE(Enabled("Maintain.ParfocalCorrection.Start"));
  // The switch is locked during the run because the procedure itself holds the correction off and
  // restores it at the end.
  EXPECT_FALSE(Enabled("Maintain.ParfocalCorrection.Active"));
  VARIANT_BOOL during = VARIANT_TRUE;
  ASSERT_EQ(maintain->get_ParfocalCorrection(&during), S_OK);
  EXPECT_EQ(during, VARIANT_FALSE) << "the automatic correction is off while the procedure runs";
  // Next waits for the named objective in the light path.
  ASSERT_EQ(ctl->put_Objective(CComBSTR(std::string_view(first))), S_OK);
  // The result is not used, as the expectation on the next line reports a timeout.
  PumpUntil([&] { return Enabled("Maintain.ParfocalCorrection.Next"); }, 20000);
  EXPECT_TRUE(Enabled("Maintain.ParfocalCorrection.Next"));
  // Cancel clears both texts, disables Next and gives the correction its earlier state back.
  ASSERT_EQ(Execute("Maintain.ParfocalCorrection.Cancel"), S_OK);
  EXPECT_EQ(TextOf("Maintain.ParfocalCorrection.Message"), "");
  EXPECT_EQ(TextOf("Maintain.ParfocalCorrection.Objective"), "");
  EXPECT_FALSE(Enabled("Maintain.ParfocalCorrection.Next"));
  VARIANT_BOOL after = VARIANT_FALSE;
  ASSERT_EQ(maintain->get_ParfocalCorrection(&after), S_OK);
  EXPECT_EQ(after, before);
  EXPECT_EQ(Execute("Maintain.ParfocalCorrection.Cancel"), E_FAIL) << "not running";
}

TEST_F(MaintainOnTheInstrument, TheParfocalProcedureVisitsDryObjectivesFirstFromTheHighestMagnification) {
  // In position order: 10x dry, 20x dry, 40x water, 63x oil, 5x dry, an empty position.
  const std::map<std::string, std::pair<double, double>> optics = {
      {"Plan-Neofluar 10x/0.3", {10, 1.0}},       {"Plan-Apochromat 20x/0.8", {20, 1.0}},
      {"C-Apochromat 40x/1.2 W", {40, 1.33}},     {"Plan-Apochromat 63x/1.4 Oil", {63, 1.518}},
      {"Achroplan 5x/0.12", {5, 1.0}},            {"Empty Position", {0, 1.0}}};
  // The lookup throws for an objective that the map does not name, so the map must cover the whole
  // catalogue of the standard stand. The values are set before Attach, so the controller starts
  // with them.
  for (auto& entry : Stand().catalogue) {
    entry.magnification = optics.at(entry.summary).first;
    entry.immersion = optics.at(entry.summary).second;
  }
  Stand().revolver.parfocal = -1;
  ASSERT_NO_FATAL_FAILURE(Attach());
  CComPtr<IDispatch> object;
  ASSERT_EQ(hardware->KetraFocus(&object), S_OK);
  CComPtr<IKetraFocus> focus;
  ASSERT_EQ(object->QueryInterface(IID_IKetraFocus, reinterpret_cast<void**>(&focus.p)), S_OK);
  VARIANT_BOOL before = VARIANT_FALSE;
  ASSERT_EQ(maintain->get_ParfocalCorrection(&before), S_OK);
  ASSERT_EQ(Execute("Maintain.ParfocalCorrection.Start"), S_OK);
  Names visited;
  std::map<std::string, LONG> steps;
  // A finished procedure disables Cancel, which ends the loop. The limit of 8 keeps a procedure
  // that never finishes from running forever; the list of visited names then fails the comparison.
  for (int step = 0; step < 8 && Enabled("Maintain.ParfocalCorrection.Cancel"); ++step) {
    const std::string objective = TextOf("Maintain.ParfocalCorrection.Objective");
    visited.push_back(objective);
    // Next may be enabled this early only if the wanted objective already stands in the light
    // path.
    EXPECT_FALSE(Enabled("Maintain.ParfocalCorrection.Next") && objective != Utf8([&] {
                   CComBSTR inPath;
                   ctl->get_Objective(&inPath);
                   return inPath;
                 }()));
    ASSERT_EQ(ctl->put_Objective(CComBSTR(std::string_view(objective))), S_OK);
    CComVariant none;
    ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(2, "OBJREV", 1, none), S_OK);  // as the host tells of the move
    ASSERT_TRUE(PumpUntil([&] { return Enabled("Maintain.ParfocalCorrection.Next"); }, 20000))
        << visited.size() << " " << objective << " / " << Utf8([&] {
             CComBSTR inPath;
             ctl->get_Objective(&inPath);
             return inPath;
           }());
    // Each visit gets its own focus, 5, 10, 15 and so on, so the offsets all differ and a mix-up
    // between positions would show.
    ASSERT_EQ(focus->put_Position(5.0 * (step + 1)), S_OK);
    ASSERT_TRUE(PumpUntil(
        [&] {
          // The drive must have come to rest before its step position is noted, or the test would
          // remember a point on the way and not the one Next stores.
          VARIANT_BOOL busy = VARIANT_TRUE;
          return SUCCEEDED(focus->IsBusy(&busy)) && !busy;
        },
        20000));
    ASSERT_EQ(focus->get_StepPosition(&steps[objective]), S_OK);
    ASSERT_EQ(Execute("Maintain.ParfocalCorrection.Next"), S_OK) << objective;
  }
  // Immersion 1.0 counts as dry. The dry ones come as 20x, 10x, 5x, then the others as 63x, 40x,
  // each group falling in magnification. The empty position is not visited.
  EXPECT_EQ(visited, (Names{"Plan-Apochromat 20x/0.8", "Plan-Neofluar 10x/0.3", "Achroplan 5x/0.12",
                            "Plan-Apochromat 63x/1.4 Oil", "C-Apochromat 40x/1.2 W"}));
  EXPECT_EQ(TextOf("Maintain.ParfocalCorrection.Message"),
            "Parfocal correction finished. The new parameters are saved.");
  EXPECT_FALSE(Enabled("Maintain.ParfocalCorrection.Cancel"));
  EXPECT_TRUE(Enabled("Maintain.ParfocalCorrection.Start"));
  VARIANT_BOOL after = VARIANT_FALSE;
  ASSERT_EQ(maintain->get_ParfocalCorrection(&after), S_OK);
  EXPECT_EQ(after, before) << "the automatic correction is as it was";
  // Each position's offset from the first objective's focus; the empty position 0.
  const LONG first = steps[visited.front()];
  // The offsets stand in revolver order, not in the order of the visits. The 10x at the first
  // position was visited second, so its entry is the steps at focus 10 less those at focus 5. The
  // 20x was visited first and gets 0.
  std::vector<LONG> offsets;
  for (const auto& position : Stand().revolver.positions)
    offsets.push_back(steps.count(position.name) ? steps[position.name] - first : 0);
  EXPECT_EQ(Stand().revolver.parfocalOffsets, offsets);
}

TEST_F(MaintainOnTheInstrument, ThePinholesAreListedOnceWithTheirPositionsAndZInMillimetres) {
  ASSERT_NO_FATAL_FAILURE(Attach());
  LONG count = 0;
  ASSERT_EQ(pinholes->Count(&count), S_OK);
  Names distinct;
  for (LONG i = 0; i < count; ++i) {
    VARIANT_BOOL selected = VARIANT_FALSE;
    ASSERT_EQ(pinholes->Select(Index(i), &selected), S_OK);
    CComBSTR name;
    ASSERT_EQ(pinholes->Name(&name), S_OK);
    const std::string text = Utf8(name);
    // Several entries can carry the same name. They are compared without regard to case and the
    // first spelling is kept, in the order of first appearance.
    if (std::none_of(distinct.begin(), distinct.end(), [&](const std::string& n) { return !strcasecmp(n.c_str(), text.c_str()); }))
      distinct.push_back(text);
  }
  ASSERT_FALSE(distinct.empty());
  EXPECT_EQ(List("Maintain.Pinhole.Pinholes"), distinct);
  EXPECT_EQ(LongOf("Maintain.Pinhole.Pinholes"), 0);
  for (size_t i = 0; i < distinct.size(); ++i) {
    ASSERT_EQ(Pick("Maintain.Pinhole.Pinholes", LONG(i)), S_OK);
    VARIANT_BOOL selected = VARIANT_FALSE, z = VARIANT_FALSE;
    // The test selects the same pinhole on its own object before asking it, since the answers are
    // for the pinhole selected there.
    ASSERT_EQ(pinholes->Select(CComVariant(distinct[i].c_str()), &selected), S_OK);
    ASSERT_EQ(pinholes->ExistsZ(&z), S_OK);
    EXPECT_EQ(Visible("Maintain.Pinhole.PositionZ"), z != VARIANT_FALSE) << distinct[i];
    EXPECT_EQ(LongOf("Maintain.Pinhole.PositionXStep"), PinholeValue(&IKetraPinholes::get_ValueX, distinct[i]));
    // A pinhole without a Z drive has been checked for its hidden command and its X value; the
    // rest is about Z.
    if (!z) continue;
    double minimum = 0, lowest = 0;
    ASSERT_EQ(pinholes->MinPositionZ(&minimum), S_OK);
    ASSERT_EQ(commands.GetMinimum(Handle("Maintain.Pinhole.PositionZ"), &lowest), S_OK);
    // The hardware counts in micrometres and the command in millimetres: a minimum of 1500 is
    // shown as 1.5.
    EXPECT_DOUBLE_EQ(lowest, minimum * 0.001);
    double highest = 0;
    ASSERT_EQ(commands.GetMaximum(Handle("Maintain.Pinhole.PositionZ"), &highest), S_OK);
    // A quarter of the way up is inside the range for any limits: from 0 to 4 mm it is 1 mm.
    const double wanted = lowest + (highest - lowest) / 4;  // millimetres
    ASSERT_EQ(SetDouble("Maintain.Pinhole.PositionZ", wanted), S_OK);
    double position = 0;
    EXPECT_TRUE(PumpUntil(
        [&] {
          // The drive needs time and stops at one of its steps, so the wait accepts a deviation of
          // 1/4000 of the range, in micrometres. For 0 to 4 mm that is 1 micrometre.
          return SUCCEEDED(pinholes->Select(CComVariant(distinct[i].c_str()), &selected)) &&
                 SUCCEEDED(pinholes->get_PositionZ(&position)) &&
                 std::fabs(position - wanted * 1000) <= (highest - lowest) * 1000 / 4000;
        },
        20000))
        << position << " for " << wanted * 1000;
    // Compared with the position reached, not with the one asked for, as the two may differ by the
    // tolerance above.
    EXPECT_NEAR(DoubleOf("Maintain.Pinhole.PositionZ"), position * 0.001, 1e-9);
  }
  // X moves by value and by position.
  ASSERT_EQ(Pick("Maintain.Pinhole.Pinholes", 0), S_OK);
  ASSERT_EQ(commands.SetLongValue(Handle("Maintain.Pinhole.PositionXStep"), 2100), S_OK);
  // Read from the hardware, so the value was really sent and not just kept by the command.
  EXPECT_EQ(PinholeValue(&IKetraPinholes::get_ValueX, distinct[0]), 2100);
}

TEST_F(MaintainOnTheInstrument, AutoAdjustIsDisabledWhileAScanRunsAndAnnouncedAtItsStartAndEnd) {
  ASSERT_NO_FATAL_FAILURE(Attach());
  CRequeryClient client(&commands);
  ASSERT_EQ(client.Bind("Maintain.Pinhole.AutoAdjust"), S_OK);
  EXPECT_TRUE(Enabled("Maintain.Pinhole.AutoAdjust"));
  struct Case {
    LONG event;
    const char* object;
    LONG property;
    int notices;
  };
  // Only some events matter: the first signal processor's, in any case of letters ("dsp1" here,
  // "Dsp1" below), and property 1200 of the scan control. The second processor and property 1201
  // must cause no notice.
  const Case cases[] = {{8, "dsp1", 0, 1}, {8, "Dsp2", 0, 0}, {33, "ScanControl", 1200, 1},
                        {33, "ScanControl", 1201, 0}};
  for (const Case& c : cases) {
    // The client's count keeps growing over the cases, so each one is judged by its difference.
    const int before = client.Of("Maintain.Pinhole.AutoAdjust").notices;
    CComVariant none;
    ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(c.event, c.object, c.property, none), S_OK);
    Pump();
    EXPECT_EQ(client.Of("Maintain.Pinhole.AutoAdjust").notices - before, c.notices) << c.event << " " << c.object;
  }
  CComPtr<IDarvoRecordingDoc> document;
  ASSERT_EQ(kqv->StartContinuousScan(&document), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return Scanning(); }, 20000));
  CComVariant none;
  // The scan alone does not refresh a cached answer. The event stands for the host's report that
  // the scan has begun, and the pump lets the announcement arrive before the state is read.
  ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(33, "ScanControl", 1200, none), S_OK);
  Pump();
  EXPECT_FALSE(Enabled("Maintain.Pinhole.AutoAdjust"));
  EXPECT_EQ(Execute("Maintain.Pinhole.AutoAdjust") == S_OK, false) << "the adjustment waits for the scan's end";
  scan->StopScan();
  // The end event is sent only once the scan has really stopped; sent earlier, the command would
  // be asked again while it is still disabled.
  ASSERT_TRUE(PumpUntil([&] { return !Scanning(); }, 20000));
  ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(8, "Dsp1", 0, none), S_OK);
  Pump();
  EXPECT_TRUE(Enabled("Maintain.Pinhole.AutoAdjust"));
}

// The same with the simulated instrument's unit and devices booted, so that
// scans read its specimen.
class MaintainOnTheBootedInstrument : public MaintainOnTheInstrument {
 protected:
  // Set in the constructor, because the fixture's SetUp runs after it and brings the program up in
  // this mode.
  MaintainOnTheBootedInstrument() { bootMode = "-online"; }
};

// The simulated instrument's pinholes are aligned at their drives' power-on
// values. With a bead of the plane z = 0 under the point scans' spot (the
// field's middle), the adjustment brings the pinhole there from an offset,
// within its finest step, and leaves the scan mode as it was.
TEST_F(MaintainOnTheBootedInstrument, AutoAdjustBringsThePinholeToWhereItIsAligned) {
  using yrel::instrument::SpecimenGeometry;
  constexpr double kLaserPower = 0.5;  // per cent: the bead's light stays below full scale
  ASSERT_NO_FATAL_FAILURE(SetUpFrame(kLaserPower));
  ASSERT_NO_FATAL_FAILURE(Attach());
  // Every scan of the search draws the same noise: the finest step is then
  // the light's own maximum, not a draw's.
  yrel::instrument::SimulatedBoard::Instance().FixNoise(0);
  // The board is shared by the whole process. The destructor frees the noise again even when an
  // assertion leaves the test early, so later tests do not inherit the fixed noise.
  struct Unfix {
    ~Unfix() { yrel::instrument::SimulatedBoard::Instance().FixNoise(std::nullopt); }
  } unfix;
  yrel::instrument::CanGateway& gateway = yrel::instrument::CanGateway::Instance();
  const auto& stages = yrel::instrument::Stages();
  ASSERT_FALSE(stages.empty());
  ASSERT_NE(gateway.Stage(stages.front().node), nullptr);
  const int bead = 5;
  // The test relies on this bead lying in the plane z = 0; a changed specimen would stop it here
  // instead of giving a misplaced optimum.
  ASSERT_EQ(SpecimenGeometry::BeadZ(bead), 0.0);
  for (int axis = 0; axis < 2; ++axis) {
    // Bead positions are fractions of the field. A bead at 0.3 needs a shift of 0.2 of the field
    // to reach the middle, which is turned into micrometres and then into whole stage steps.
    const double fraction = 0.5 - (axis == 0 ? SpecimenGeometry::BeadX(bead) : SpecimenGeometry::BeadY(bead));
    gateway.Stage(stages.front().node)
        ->MoveByHand(axis, std::lround(fraction * SpecimenGeometry::kFieldMicrometres / stages.front().stepSize));
  }
  const Names listed = List("Maintain.Pinhole.Pinholes");
  // Looked up by name, so the test does not depend on the pinhole's place in the list.
  const auto first = std::find(listed.begin(), listed.end(), "PH1");
  ASSERT_NE(first, listed.end());
  ASSERT_EQ(Pick("Maintain.Pinhole.Pinholes", LONG(first - listed.begin())), S_OK);
  // The start value -1 shows a drive that was not found, which the two assertions below catch.
  long aligned[2] = {-1, -1};
  for (const auto& servo : yrel::instrument::PinholeServos()) {
    if (std::string(servo.name) == "PH1 X") aligned[0] = servo.defaultValue;
    if (std::string(servo.name) == "PH1 Y") aligned[1] = servo.defaultValue;
  }
  ASSERT_GE(aligned[0], 0);
  ASSERT_GE(aligned[1], 0);
  CComBSTR modeBefore;
  ASSERT_EQ(recording->get_ScanMode(&modeBefore), S_OK);
  struct Case {
    bool fast;
    LONG dx, dy, finest;
  };
  // The two rounds start on opposite sides of the aligned point in both axes, so the search has to
  // go up as well as down. The fast mode may miss by its own step, the fine one by 1.
  for (const Case& c : {Case{true, 150, -100, CoCalibration::kFastStep}, Case{false, -90, 130, 1}}) {
    SCOPED_TRACE(std::string(c.fast ? "fast" : "fine") + " from " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
    // The command toggles the mode, so it is executed only when the mode is not the wanted one.
    if (Checked("Maintain.Pinhole.AutoAdjustModeFast") != c.fast)
      ASSERT_EQ(Execute("Maintain.Pinhole.AutoAdjustModeFast"), S_OK);
    ASSERT_EQ(SetLong("Maintain.Pinhole.PositionXStep", aligned[0] + c.dx), S_OK);
    ASSERT_EQ(SetLong("Maintain.Pinhole.PositionYStep", aligned[1] + c.dy), S_OK);
    // The adjustment must begin with both drives at the offset; started earlier, it would search
    // from a point on the way.
    ASSERT_TRUE(PumpUntil(
        [&] {
          return PinholeValue(&IKetraPinholes::get_ValueX, "PH1") == aligned[0] + c.dx &&
                 PinholeValue(&IKetraPinholes::get_ValueY, "PH1") == aligned[1] + c.dy;
        },
        20000));
    // The command returns when the adjustment is over, so the values are compared without waiting.
    ASSERT_EQ(Execute("Maintain.Pinhole.AutoAdjust"), S_OK);
    EXPECT_LE(std::labs(PinholeValue(&IKetraPinholes::get_ValueX, "PH1") - aligned[0]), c.finest);
    EXPECT_LE(std::labs(PinholeValue(&IKetraPinholes::get_ValueY, "PH1") - aligned[1]), c.finest);
    // The adjustment scans points, so the mode is read after each round and must equal the one
    // from before the first.
    CComBSTR modeAfter;
    ASSERT_EQ(recording->get_ScanMode(&modeAfter), S_OK);
    EXPECT_EQ(Utf8(modeAfter), Utf8(modeBefore));
  }
}

// The service actions over the real host: the signal processor's load
// window; the scanner calibration dialog, done however it is closed; the
// test grid only behind the service password and on an image window.
TEST_F(MaintainOnTheInstrument, TheServiceActionsOpenTheirWindowsAndTheGridAsksThePassword) {
  // The password question holds a control of the outside library.
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
  ASSERT_NO_FATAL_FAILURE(SetUpFrame());
  ASSERT_NO_FATAL_FAILURE(Attach());
  // Without this check a window left open earlier could pass for the one the command opens.
  EXPECT_EQ(FindWindowA(nullptr, "DSP Performance"), nullptr);
  ASSERT_EQ(Execute("Maintain.DspLoad"), S_OK);
  const HWND load = FindWindowA(nullptr, "DSP Performance");
  ASSERT_NE(load, nullptr);
  EXPECT_TRUE(IsWindowVisible(load));
  for (int end : {IDOK, IDCANCEL}) {
    int shown = 0;
    // The responder counts only the calibration dialog and closes it with the button of this
    // round; any other window is answered with IDOK. It refers to this round's variables and is
    // replaced by the next one set.
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind == yrel::platform::UiKind::Dialog && call.caption == "Scanner Calibration") {
        ++shown;
        answer.result = end;
      }
      return answer;
    });
    EXPECT_EQ(Execute("Maintain.ScannerCalibration"), S_OK) << end;
    EXPECT_EQ(shown, 1) << end;
  }
  struct Case {
    const char* typed;  // null: the question is cancelled
    bool window;        // a scan's image window is open
    bool done;
  };
  // The first case has the right word but no image window, the second a window but a cancelled
  // question, and the third both. The word is typed once in lower and once in upper case, so case
  // must not matter.
  const Case cases[] = {{"kestrel", false, false}, {nullptr, true, false}, {"KESTREL", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed ? c.typed : "cancelled") + (c.window ? " on a window" : " without a window"));
    // A scan is taken and awaited to its end, so that the grid meets a finished image and no
    // running scan.
    if (c.window && !Scanning()) {
      CComPtr<IDarvoRecordingDoc> document;
      ASSERT_EQ(kqv->StartScan(&document), S_OK);
      ASSERT_TRUE(PumpUntil([&] { return !Scanning(); }, 60000));
    }
    int questions = 0;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind == yrel::platform::UiKind::Dialog && call.caption == "Enter Password") {
        ++questions;
        // The text is put into the dialog's own field before the answer presses its button, so the
        // command reads it as if it had been typed.
        SetDlgItemTextA(call.window, IDC_PASSWORD_TEXT, c.typed ? c.typed : "");
        answer.result = c.typed ? IDC_PASSWORD_OK : IDC_PASSWORD_CANCEL;
      }
      return answer;
    });
    FakeAutomationHost::TakeCalls();
    EXPECT_EQ(Execute("Maintain.TestGrid") == S_OK, c.done);
    EXPECT_EQ(questions, 1);
    const auto calls = FakeAutomationHost::TakeCalls();
    // The host is asked for the grid whenever the word was right, even without a window, where the
    // command then fails. A cancelled question must not reach the host at all.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "TestGrid"), c.typed ? 1 : 0) << "the grid waits for the password";
  }
  // The last responder refers to variables of a finished round, so it is replaced before another
  // window can call it.
  yrel::platform::AnswerEveryCall(IDOK);
}

TEST_F(MaintainOnTheInstrument, TheCollimatorMovesToItsOptimalPositionForTheObjective) {
  ASSERT_NO_FATAL_FAILURE(Attach());
  const Names listed = List("Maintain.Collimator.Collimators");
  ASSERT_FALSE(listed.empty());
  Names scanning;
  LONG count = 0;
  ASSERT_EQ(collimators->Count(&count), S_OK);
  // The expected list is built from the hardware, in its own order, with the collimators of other
  // beam paths left out.
  for (LONG i = 0; i < count; ++i) {
    VARIANT_BOOL chosen = VARIANT_FALSE, kqvCollimator = VARIANT_FALSE;
    CComBSTR name;
    ASSERT_EQ(collimators->Select(Index(i), &chosen), S_OK);
    ASSERT_EQ(collimators->IsKqvCollimator(&kqvCollimator), S_OK);
    ASSERT_EQ(collimators->Name(&name), S_OK);
    if (kqvCollimator) scanning.push_back(Utf8(name));
  }
  EXPECT_EQ(listed, scanning) << "only the scanning beam path's collimators";
  EXPECT_EQ(listed.front(), "Collimator VIS");
  EXPECT_TRUE(Visible("Maintain.Collimator.Position"));
  VARIANT_BOOL selected = VARIANT_FALSE, available = VARIANT_FALSE;
  ASSERT_EQ(collimators->Select(CComVariant(listed.front().c_str()), &selected), S_OK);
  ASSERT_EQ(collimators->AreObjectiveDataAvailable(&available), S_OK);
  // The command and the message exclude each other: either there are data to move by, or the
  // message is shown in place of the move.
  EXPECT_EQ(Enabled("Maintain.Collimator.MoveToOptimalPosition"), available != VARIANT_FALSE);
  EXPECT_EQ(Visible("Maintain.Collimator.MoveToOptimalMsg"), available == VARIANT_FALSE);
  CComBSTR summary;
  ASSERT_EQ(collimators->Summary(&summary), S_OK);
  EXPECT_EQ(TextOf("Maintain.Collimator.Description"), Utf8(summary));
  // Without such data there is no optimal position to compare with.
  if (!available) GTEST_SKIP() << "the current objective has no collimator data";
  LONG lowest = 0, highest = 0;
  ASSERT_EQ(collimators->MinWavelength(&lowest), S_OK);
  ASSERT_EQ(collimators->MaxWavelength(&highest), S_OK);
  double wanted = 0;
  VARIANT_BOOL found = VARIANT_FALSE;
  // The optimum is taken at the middle of the wavelength range in whole numbers: from 400 to 701
  // it is the position for 550.
  ASSERT_EQ(collimators->CollPositionFromWavelength((lowest + highest) / 2, &wanted, &found), S_OK);
  ASSERT_NE(found, VARIANT_FALSE);
  // The collimator is first put beside the optimum, so that a command that did nothing would be
  // noticed.
  ASSERT_EQ(SetDouble("Maintain.Collimator.Position", wanted + 1.0), S_OK);
  ASSERT_EQ(Execute("Maintain.Collimator.MoveToOptimalPosition"), S_OK);
  // The position is compared with a small tolerance, as the drive stops at whole steps and need
  // not hit the computed value exactly.
  EXPECT_NEAR(DoubleOf("Maintain.Collimator.Position"), wanted, 0.011);
}

}  // namespace
}  // namespace frontis::testing
