// The information, control and maintenance objects through the controller
// root: each member reaches its element, converts its value, answers
// E_POINTER and E_UNEXPECTED before Initialize, and the composite puts.
#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

#include "stand/controller/tests/StandFixture.h"

namespace stativo::testing {
namespace {

using StandChildren = StandObjects;

// One member as a call returning its HRESULT; the value goes to a text.
struct Member {
  // The call takes the fixture as an argument and captures nothing, so a table built once can
  // serve whichever test object is passed in.
  const char* name;
  std::function<HRESULT(StandObjects&, std::string*)> call;
};

// An enum has no to_string of its own and goes through long. A DOUBLE gets six decimals, so 50
// reads "50.000000", and VARIANT_FALSE reads "0".
template <class T>
std::string Show(const T& value) {
  if constexpr (std::is_enum_v<T>) return std::to_string(static_cast<long>(value));
  else return std::to_string(value);
}
// For a CComBSTR this overload is preferred to the template, whose to_string could not take one.
std::string Show(const CComBSTR& value) { return std::string(FromBstr(value.m_str)); }

// The trailing arguments are the indexes that come before the out pointer. __VA_OPT__ adds the
// comma only when there are some: an index of 3 gives member(3, &value), none gives
// member(&value). The value starts zeroed or empty, and the member's name goes into the failure
// message.
#define M_(object, member, type, ...)                                                         \
  Member {                                                                                    \
#member, [](StandObjects& t, std::string* out) {                                              \
      type value{};                                                                           \
      HRESULT hr = t.object->member(__VA_ARGS__ __VA_OPT__(, ) & value);                       \
      *out = Show(value);                                                                     \
      return hr;                                                                              \
    }                                                                                         \
  }

// Indexes here count from 0, while the positions of the devices count from 1: filter 1 of the
// reflector turret is "FT 543", which sits at position 2.
const std::vector<std::pair<Member, const char*>>& InfoMembers() {
  static const std::vector<std::pair<Member, const char*>> members = {
      {M_(info, get_TubusSliderMicroscopeModeKind, CtlKind), "2"},
      {M_(info, get_TransLightLampKind, CtlKind), "2"},
      {M_(info, get_RefLightLampKind, CtlKind), "4"},
      {M_(info, get_TransLightFilterCount, LONG), "3"},
      {M_(info, get_TransLightFilterTransmission, DOUBLE, 1), "50.000000"},
      {M_(info, get_TransLightFieldStopMax, DOUBLE), "100.000000"},
      {M_(info, get_CondensorFilterName, CComBSTR, 1), "Green"},
      {M_(info, get_ObjectiveRevolverKind, CtlKind), "2"},
      {M_(info, get_ObjectiveCount, LONG), "6"},
      {M_(info, get_ObjectiveName, CComBSTR, 3), "Plan-Apochromat 63x/1.4 Oil"},
      {M_(info, get_ObjectiveColor, LONG, 2), "12632256"},
      {M_(info, get_ReflectorTurretKind, CtlKind), "2"},
      {M_(info, get_ReflectorTurretFilterCount, LONG), "2"},
      {M_(info, get_ReflectorTurretFilterName, CComBSTR, 1), "FT 543"},
      {M_(info, get_ReflectorTurretFilterColor, LONG, 0), "12632256"},  // a dichroic: grey
      {M_(info, get_TubeLensCount, LONG), "2"},
      {M_(info, get_TubeLensName, CComBSTR, 1), "Lens KQV"},
      {M_(info, get_TransLightHBOLampKind, CtlKind), "4"},
      {M_(info, get_RefLightHBOLampKind, CtlKind), "2"},
  };
  return members;
}

TEST_F(StandChildren, InformationMembersReachTheirElements) {
  // The same table runs twice, first for the refusal before Initialize and then for the values.
  for (const auto& [member, unused] : InfoMembers()) {
    std::string value;
    EXPECT_EQ(member.call(*this, &value), E_UNEXPECTED) << member.name;
  }
  Initialize();
  for (const auto& [member, expected] : InfoMembers()) {
    std::string value;
    EXPECT_EQ(member.call(*this, &value), S_OK) << member.name;
    EXPECT_EQ(value, expected) << member.name;
  }
  EXPECT_EQ(info->get_ObjectiveCount(nullptr), E_POINTER);
  CComBSTR name;
  LONG untouched = 9;
  // Six objectives have the indexes 0 to 5, so 6 is the first one refused.
  EXPECT_EQ(info->get_ObjectiveName(6, &name), E_INVALIDARG);
  EXPECT_EQ(info->get_ReflectorTurretFilterColor(-1, &untouched), E_INVALIDARG);
  // A refused index leaves the caller's variable as it was.
  EXPECT_EQ(untouched, 9);
}

TEST_F(StandChildren, ALampIsReportedOnTheSideWhereItSits) {
  Stand().FindLamp("HAL")->name = "HAL Spare";  // only the reflected-light lamp is left
  Initialize();
  // Both kinds start as a value that neither check accepts for the transmitted side, so
  // eMicroKindNotAvailable must have been written by the call.
  CtlKind trans = eMicroKindManual, ref = eMicroKindManual;
  // The two maxima start apart, so they cannot be equal unless the calls write them.
  DOUBLE transMax = 0, refMax = -1;
  EXPECT_EQ(info->get_TransLightLampKind(&trans), S_OK);
  EXPECT_EQ(info->get_RefLightLampKind(&ref), S_OK);
  EXPECT_EQ(info->get_TransLightLampMax(&transMax), S_OK);
  EXPECT_EQ(info->get_RefLightLampMax(&refMax), S_OK);
  EXPECT_EQ(trans, eMicroKindNotAvailable);
  EXPECT_NE(ref, eMicroKindNotAvailable);
  EXPECT_EQ(refMax, transMax);
}

TEST_F(StandChildren, ControlPropertiesReadAndDriveTheirElements) {
  VARIANT_BOOL on = 0;
  // The null pointer is checked before the state, so E_POINTER comes even before Initialize.
  EXPECT_EQ(ctl->get_TransLightLampOn(nullptr), E_POINTER);
  EXPECT_EQ(ctl->get_TransLightLampOn(&on), E_UNEXPECTED);
  EXPECT_EQ(ctl->put_TransLightLampOn(VARIANT_TRUE), E_UNEXPECTED);
  EXPECT_EQ(ctl->put_Objective(CComBSTR("Achroplan 5x/0.12")), E_UNEXPECTED);
  Initialize();
  EXPECT_EQ(ctl->put_TransLightLampOn(VARIANT_TRUE), S_OK);
  EXPECT_EQ(Stand().FindLamp("HAL")->on, 1);
  EXPECT_EQ(ctl->get_TransLightLampOn(&on), S_OK);
  // The lamp holds 1 for on; the getter turns it into VARIANT_TRUE, which is -1.
  EXPECT_EQ(on, VARIANT_TRUE);
  EXPECT_EQ(ctl->put_Objective(CComBSTR("Achroplan 5x/0.12")), S_OK);
  CComBSTR objective;
  EXPECT_EQ(ctl->get_Objective(&objective), S_OK);
  EXPECT_EQ(Text(objective), "Achroplan 5x/0.12");
  EXPECT_EQ(ctl->put_ReflectorTurretFilter(CComBSTR("FT 543")), S_OK);
  // Selecting by name moves the turret to the second filter, position 2.
  EXPECT_EQ(Stand().FindFilterSet("FW1")->position, 2);
  EXPECT_EQ(ctl->put_TubeLens(CComBSTR("Lens KQV")), S_OK);
  EXPECT_EQ(Stand().FindFilterSet("Tubelens")->position, 2);
  EXPECT_EQ(ctl->put_TubeLens(nullptr), E_UNEXPECTED);  // no tube lens without a name
  LONG hours = 0;
  EXPECT_EQ(ctl->get_RefLightHBOLampHours(&hours), S_OK);
  EXPECT_EQ(hours, 120);
}

TEST_F(StandChildren, SettingTheIntensitySwitchesTheLampOnFirst) {
  Initialize();
  Devices::Lamp& hal = *Stand().FindLamp("HAL");
  // The lamp starts off, so the switch-on must come from setting the intensity.
  hal.on = 0;
  ASSERT_EQ(ctl->put_TransLightLampIntensityPercent(40.0), S_OK);
  EXPECT_EQ(hal.on, 1);
  EXPECT_EQ(hal.intensity, 40.0);
  const std::vector<std::string> calls = server.CallsNow();
  const auto on = std::find(calls.begin(), calls.end(), "HAL.put_bOn");
  const auto intensity = std::find(calls.begin(), calls.end(), "HAL.put_dIntensityPerc");
  // A missing switch-on would leave its iterator at the end, which is not less than the other, so
  // this checks both that the call was made and that it came first.
  EXPECT_LT(on, intensity);
}

TEST_F(StandChildren, TheReflectedLampOpensAMotorisedShutterFirst) {
  Initialize();
  Devices::Shutter& shutter = *Stand().FindShutter("Shutter Auflicht");
  // The shutter value 1 is open and 2 is closed. One put drives both the shutter and the lamp.
  ASSERT_EQ(ctl->put_RefLightLampOn(VARIANT_TRUE), S_OK);
  EXPECT_EQ(shutter.value, 1);
  EXPECT_EQ(Stand().FindLamp("HAL")->on, 1);
  // With the shutter failing, the put stops before it reaches the lamp. That the lamp stays on
  // shows that switching off also moves the shutter first.
  server.failing.insert("Shutter Auflicht.put_lValue");
  EXPECT_EQ(ctl->put_RefLightLampOn(VARIANT_FALSE), E_FAIL);
  EXPECT_EQ(Stand().FindLamp("HAL")->on, 1);  // the lamp is not touched
}

TEST_F(StandChildren, TheReflectedLampOnAManualShutterOnlySwitchesTheLamp) {
  Stand().FindShutter("Shutter Auflicht")->motorized = false;
  Initialize();
  ASSERT_EQ(ctl->put_RefLightLampOn(VARIANT_TRUE), S_OK);
  // A manual shutter cannot be driven: it stays closed at 2, and the put succeeds all the same.
  EXPECT_EQ(Stand().FindShutter("Shutter Auflicht")->value, 2);
  EXPECT_EQ(Stand().FindLamp("HAL")->on, 1);
}

TEST_F(StandChildren, TheRemoteSwitchOfALampWithoutOneStaysAlone) {
  Stand().tolmarin = true;  // a stand model without the remote switch
  Initialize();
  // The request succeeds without effect, so a caller need not know whether the stand has the
  // switch.
  EXPECT_EQ(ctl->put_TransLightLampRemote(VARIANT_TRUE), S_OK);
  EXPECT_EQ(Stand().FindLamp("HAL")->remote, 0);
  // Starts true, so VARIANT_FALSE below must have been written by the getter.
  VARIANT_BOOL remote = VARIANT_TRUE;
  EXPECT_EQ(ctl->get_TransLightLampRemote(&remote), S_OK);
  EXPECT_EQ(remote, VARIANT_FALSE);
  EXPECT_EQ(Calls("HAL.put_bRemote"), 0);
}

// The potential objectives begin with "Empty Position", so index 0 there is not the same objective
// as index 0 of the favourites.
const std::vector<std::pair<Member, const char*>>& MaintainMembers() {
  static const std::vector<std::pair<Member, const char*>> members = {
      {M_(maintain, get_FavoriteObjectiveCount, LONG), "5"},
      {M_(maintain, get_FavoriteObjectiveName, CComBSTR, 0), "Achroplan 5x/0.12"},
      {M_(maintain, get_PotentialObjectiveCount, LONG), "6"},
      {M_(maintain, get_PotentialObjectiveName, CComBSTR, 0), "Empty Position"},
      {M_(maintain, get_CustomObjectiveCount, LONG), "0"},
      {M_(maintain, get_FocusStepKind, CtlKind), "2"},
      {M_(maintain, get_FocusStepMin, LONG), "1"},
      {M_(maintain, get_FocusStepMax, LONG), "100"},
      {M_(maintain, get_FocusStep, LONG, 2), "30"},
      {M_(maintain, get_ParfocalCorrectionKind, CtlKind), "2"},
      {M_(maintain, get_ParfocalCorrection, VARIANT_BOOL), "0"},
  };
  return members;
}

TEST_F(StandChildren, MaintenanceMembersReachTheRevolver) {
  for (const auto& [member, unused] : MaintainMembers()) {
    std::string value;
    EXPECT_EQ(member.call(*this, &value), E_UNEXPECTED) << member.name;
  }
  // As with the control object, the null check comes before the check for Initialize.
  EXPECT_EQ(maintain->get_FocusStep(0, nullptr), E_POINTER);
  EXPECT_EQ(maintain->put_FocusStep(0, 5), E_UNEXPECTED);
  Initialize();
  for (const auto& [member, expected] : MaintainMembers()) {
    std::string value;
    EXPECT_EQ(member.call(*this, &value), S_OK) << member.name;
    EXPECT_EQ(value, expected) << member.name;
  }
  // 33 lies within the limits of 1 and 100 read above, and the index reaches the revolver's array
  // unshifted.
  EXPECT_EQ(maintain->put_FocusStep(2, 33), S_OK);
  EXPECT_EQ(Stand().revolver.focusSteps[2], 33);
  EXPECT_EQ(maintain->put_ParfocalCorrection(VARIANT_TRUE), S_OK);
  EXPECT_EQ(maintain->SetParfocalCorrectionOffset(1, 4), S_OK);
  EXPECT_EQ(Stand().revolver.parfocalOffsets[1], 4);
}

// Follows one custom objective through its life: added to the catalogue, read back, mounted at
// index 5, and deleted while still mounted.
TEST_F(StandChildren, TheCatalogueIsMaintainedThroughTheMaintenanceObject) {
  Initialize();
  ASSERT_EQ(maintain->AddCustomObjective(CComBSTR("Zeta 25x"), CComBSTR("999"), CComBSTR("Us"), 25.0, 0.8, 1.33,
                                         0.5, eUVFitnesFull, eScanFitnesYes),
            S_OK);
  CComBSTR id, producer;
  DOUBLE magnification = 0, aperture = 0, immersion = 0, distance = 0;
  // The fitness values and the custom flag start as the opposite of what is expected, so a match
  // means they were written.
  ObjectiveUVFitness uv = eUVFitnesNo;
  ObjectiveScanFitness scan = eScanFitnesNo;
  VARIANT_BOOL custom = VARIANT_FALSE;
  // One null among the nine out pointers, here the one for the scan fitness, refuses the whole
  // call.
  EXPECT_EQ(maintain->GetObjectiveSettings(CComBSTR("Zeta 25x"), &id, &producer, &magnification, &aperture, &immersion,
                                           &distance, &uv, nullptr, &custom),
            E_POINTER);
  ASSERT_EQ(maintain->GetObjectiveSettings(CComBSTR("Zeta 25x"), &id, &producer, &magnification, &aperture,
                                           &immersion, &distance, &uv, &scan, &custom),
            S_OK);
  EXPECT_EQ(Text(id), "999");
  EXPECT_EQ(magnification, 25.0);
  // The three values are compared as one list of LONG, so a failure prints them together.
  EXPECT_EQ(std::vector<LONG>({uv, scan, custom}), std::vector<LONG>({eUVFitnesFull, eScanFitnesYes, VARIANT_TRUE}));
  EXPECT_EQ(maintain->SetObjectiveUVFitness(CComBSTR("Zeta 25x"), 1.9), S_OK);
  EXPECT_EQ(maintain->ChangeObjective(5, CComBSTR("Zeta 25x")), S_OK);
  CComBSTR name;
  EXPECT_EQ(info->get_ObjectiveName(5, &name), S_OK);
  EXPECT_EQ(Text(name), "Zeta 25x");
  EXPECT_EQ(maintain->DeleteCustomObjective(CComBSTR("Zeta 25x")), S_OK);
  LONG customs = -1;
  EXPECT_EQ(maintain->get_CustomObjectiveCount(&customs), S_OK);
  EXPECT_EQ(customs, 0);
  // Deleting the objective also clears the position that held it, which reads as "Empty Position"
  // again.
  EXPECT_EQ(info->get_ObjectiveName(5, &name), S_OK);
  EXPECT_EQ(Text(name), "Empty Position");
  EXPECT_EQ(maintain->DeleteFavoriteObjective(nullptr), S_OK);  // an empty name: nothing of that name
}

}  // namespace
}  // namespace stativo::testing
