// The settings object through the controller root: mode and lock, stand
// changes captured into the current mode, frozen puts, and named settings
// saved, restored, listed and deleted.
#include "stand/controller/tests/StandFixture.h"

namespace stativo::testing {
namespace {

using MicroscopeSettings = StandObjects;

// The temporary lives until the end of the full expression, so its BSTR is valid throughout the
// call it is passed to.
CComBSTR Name(const char* text) { return CComBSTR(text); }

// Mode and lock are the settings object's own state and work without an element set; calls that
// need the set answer E_UNEXPECTED. A null output is reported first, as E_POINTER.
TEST_F(MicroscopeSettings, TheModeIsKeptBeforeInitializeAndNothingElseAnswers) {
  EXPECT_EQ(settings->SetMicroscopeMode(eModeVIS, FALSE), S_OK);
  MicroscopeMode mode = eModeError;
  VARIANT_BOOL lock = VARIANT_TRUE;
  EXPECT_EQ(settings->GetMicroscopeMode(&mode, &lock), S_OK);
  EXPECT_EQ(mode, eModeVIS);
  EXPECT_EQ(lock, VARIANT_FALSE);
  EXPECT_EQ(settings->GetMicroscopeMode(nullptr, &lock), E_POINTER);
  CComBSTR name;
  EXPECT_EQ(settings->GetMicroscopeModeName(&name), S_OK);
  EXPECT_EQ(Text(name), "VIS");
  LONG count = 0;
  VARIANT_BOOL on = 0;
  EXPECT_EQ(settings->MicroscopeSettingsCount(nullptr), E_POINTER);
  EXPECT_EQ(settings->MicroscopeSettingsCount(&count), E_UNEXPECTED);
  EXPECT_EQ(settings->SaveMicroscopeSettings(Name("Day")), E_UNEXPECTED);
  EXPECT_EQ(settings->RestoreMicroscopeSettings(Name("Day")), E_UNEXPECTED);
  EXPECT_EQ(settings->DeleteMicroscopeSettings(Name("Day")), E_UNEXPECTED);
  EXPECT_EQ(settings->GetHALLightLampOn(eModeVIS, &on), E_UNEXPECTED);
  EXPECT_EQ(settings->GetHALLightLampOn(eModeVIS, nullptr), E_POINTER);
}

// Mode 7 is accepted but has no settings behind it: a save is refused, and even with the lock on
// an objective put goes through to position 5.
TEST_F(MicroscopeSettings, AModeOutsideTheFourIsKeptButInvalid) {
  Initialize();
  EXPECT_EQ(settings->SetMicroscopeMode(static_cast<MicroscopeMode>(7), TRUE), S_OK);
  CComBSTR name;
  EXPECT_EQ(settings->GetMicroscopeModeName(&name), S_OK);
  EXPECT_EQ(Text(name), "invalide");
  EXPECT_EQ(settings->SaveMicroscopeSettings(Name("Day")), E_UNEXPECTED);
  EXPECT_EQ(settings->RestoreMicroscopeSettings(Name("Day")), S_OK);  // locked: nothing to do
  EXPECT_EQ(ctl->put_Objective(Name("Achroplan 5x/0.12")), S_OK);    // nothing frozen
  EXPECT_EQ(Stand().revolver.current, 5);
  for (MicroscopeMode mode : {eModeError, static_cast<MicroscopeMode>(5)}) {
    VARIANT_BOOL on = 0;
    EXPECT_EQ(settings->GetHALLightLampOn(mode, &on), E_UNEXPECTED) << mode;
  }
}

// A frozen put answers S_OK, so the stand double has to be asked: with the lock on the revolver
// stays at 2, and the same put after unlocking moves it to 5.
TEST_F(MicroscopeSettings, TheLockFreezesTheModesSettingsAndPutsAnswerSuccess) {
  Initialize();
  ASSERT_EQ(settings->SetMicroscopeMode(eModeKQV, TRUE), S_OK);
  EXPECT_EQ(Stand().FindLamp("HAL")->on, 0);  // flag 3 settings were refused too
  EXPECT_EQ(ctl->put_Objective(Name("Achroplan 5x/0.12")), S_OK);
  EXPECT_EQ(Stand().revolver.current, 2);
  EXPECT_EQ(ctl->put_CondensorAperture(50.0), S_OK);  // flag 2: not frozen
  EXPECT_EQ(Stand().FindServo("KAB1")->position, 50.0);
  ASSERT_EQ(settings->SetMicroscopeMode(eModeKQV, FALSE), S_OK);
  EXPECT_EQ(ctl->put_Objective(Name("Achroplan 5x/0.12")), S_OK);
  EXPECT_EQ(Stand().revolver.current, 5);
}

// The getter answers from the mode's record once a value is captured and asks the stand before
// that. The servo is put to 80 and the event captures it; after a silent move to 10 the getter
// still returns 80.
TEST_F(MicroscopeSettings, StandChangesAreCapturedIntoTheCurrentMode) {
  Initialize();
  ASSERT_EQ(settings->SetMicroscopeMode(eModeKQV, FALSE), S_OK);
  DOUBLE aperture = -5;
  EXPECT_EQ(settings->GetCondensorAperture(eModeKQV, &aperture), S_OK);  // asked of the condenser
  EXPECT_EQ(aperture, Stand().FindServo("KAB1")->position);
  ASSERT_EQ(ctl->put_CondensorAperture(80.0), S_OK);
  // The capture follows the stand's change event, so that event has to be delivered before the
  // record can hold 80.
  Stand().DeliverEvents();
  Stand().FindServo("KAB1")->position = 10.0;  // moved without an event
  EXPECT_EQ(settings->GetCondensorAperture(eModeKQV, &aperture), S_OK);
  EXPECT_EQ(aperture, 80.0);
  VARIANT_BOOL on = VARIANT_TRUE;
  // Cleared so that the count below covers the lamp getter alone; zero calls means the answer came
  // from the KQV record.
  server.ClearCalls();
  EXPECT_EQ(settings->GetHALLightLampOn(eModeKQV, &on), S_OK);
  EXPECT_EQ(on, VARIANT_FALSE);
  EXPECT_EQ(Calls("HAL."), 0);
  // The objective is never remembered.
  ASSERT_EQ(ctl->put_Objective(Name("Achroplan 5x/0.12")), S_OK);
  Stand().DeliverEvents();
  // Moved silently as well: the getter names position 1, not the objective just put, so it reads
  // the stand.
  Stand().revolver.current = 1;
  CComBSTR objective;
  EXPECT_EQ(settings->GetObjectiveRevolver(eModeKQV, &objective), S_OK);
  EXPECT_EQ(Text(objective), "Plan-Neofluar 10x/0.3");
}

TEST_F(MicroscopeSettings, NamedSettingsAreSavedListedRestoredAndDeleted) {
  Initialize();
  ASSERT_EQ(settings->SetMicroscopeMode(eModeVIS, FALSE), S_OK);
  // Changed on the double without an event, so 55.0 reaches "Day" only because saving reads the
  // stand.
  Stand().FindLamp("HAL")->on = 1;
  Stand().FindLamp("HAL")->intensity = 55.0;
  ASSERT_EQ(settings->SaveMicroscopeSettings(Name("Day")), S_OK);
  ASSERT_EQ(settings->SetMicroscopeMode(eModeFCS, FALSE), S_OK);
  ASSERT_EQ(settings->SaveMicroscopeSettings(Name("Night")), S_OK);
  LONG count = 0;
  EXPECT_EQ(settings->MicroscopeSettingsCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  CComBSTR first, none;
  EXPECT_EQ(settings->MicroscopeSettingsName(0, &first), S_OK);
  EXPECT_EQ(Text(first), "Day");
  EXPECT_EQ(settings->MicroscopeSettingsName(2, &none), E_UNEXPECTED);
  MicroscopeMode mode = eModeError;
  EXPECT_EQ(settings->MicroscopeSettingsMicroscopeMode(Name("Night"), &mode), S_OK);
  EXPECT_EQ(mode, eModeFCS);
  EXPECT_EQ(settings->MicroscopeSettingsMicroscopeMode(Name("Never"), &mode), E_UNEXPECTED);
  EXPECT_EQ(settings->MicroscopeSettingsCount(&count), S_OK);
  EXPECT_EQ(count, 2);  // asking created nothing

  ASSERT_EQ(settings->SetMicroscopeMode(eModeVIS, FALSE), S_OK);
  // Detuned after the switch to VIS, so the return to 1 and 55.0 is the work of the restore alone.
  Stand().FindLamp("HAL")->on = 0;
  Stand().FindLamp("HAL")->intensity = 10.0;
  EXPECT_EQ(settings->RestoreMicroscopeSettings(Name("Day")), S_OK);
  EXPECT_EQ(Stand().FindLamp("HAL")->on, 1);
  EXPECT_EQ(Stand().FindLamp("HAL")->intensity, 55.0);

  EXPECT_EQ(settings->DeleteMicroscopeSettings(Name("Day")), S_OK);
  EXPECT_EQ(settings->DeleteMicroscopeSettings(Name("Day")), E_UNEXPECTED);
  EXPECT_EQ(settings->MicroscopeSettingsCount(&count), S_OK);
  EXPECT_EQ(count, 1);
}

// The key exists but holds no setting values. The lamp switch then gets its numeric default 0 and
// goes off, while a filter's default is the empty name, which counts as unset, and the wheel stays
// at 2.
TEST_F(MicroscopeSettings, RestoringANameWithNoValuesPutsTheDefaultsOfNumbersOnly) {
  Initialize();
  ASSERT_EQ(settings->SetMicroscopeMode(eModeVIS, FALSE), S_OK);
  Stand().FindLamp("HAL")->on = 1;
  Stand().FindFilterSet("FW1")->position = 2;
  CSettingsStore::WriteString("Bare", "MicroscopeMode", "VIS");
  EXPECT_EQ(settings->RestoreMicroscopeSettings(Name("Bare")), S_OK);
  EXPECT_EQ(Stand().FindLamp("HAL")->on, 0);
  EXPECT_EQ(Stand().FindFilterSet("FW1")->position, 2);
}

// Empty or null names answer E_UNEXPECTED and unsafe ones E_INVALIDARG. "Kept" is saved first so
// that the bad paths built on it have a real key they could reach, and the count of 1 at the end
// shows that nothing was added or deleted.
TEST_F(MicroscopeSettings, EmptyAndUnsafeNamesAreRefusedAndTouchNothing) {
  Initialize();
  ASSERT_EQ(settings->SetMicroscopeMode(eModeVIS, FALSE), S_OK);
  ASSERT_EQ(settings->SaveMicroscopeSettings(Name("Kept")), S_OK);
  EXPECT_EQ(settings->SaveMicroscopeSettings(Name("")), E_UNEXPECTED);
  EXPECT_EQ(settings->SaveMicroscopeSettings(nullptr), E_UNEXPECTED);
  EXPECT_EQ(settings->DeleteMicroscopeSettings(Name("")), E_UNEXPECTED);
  for (const char* bad : {"..", "Kept\\..\\..", "a/b", "line\nbreak", "Kept\\Sub"}) {
    MicroscopeMode mode = eModeError;
    EXPECT_EQ(settings->SaveMicroscopeSettings(Name(bad)), E_INVALIDARG) << bad;
    EXPECT_EQ(settings->RestoreMicroscopeSettings(Name(bad)), E_INVALIDARG) << bad;
    EXPECT_EQ(settings->DeleteMicroscopeSettings(Name(bad)), E_INVALIDARG) << bad;
    EXPECT_EQ(settings->MicroscopeSettingsMicroscopeMode(Name(bad), &mode), E_INVALIDARG) << bad;
  }
  LONG count = 0;
  EXPECT_EQ(settings->MicroscopeSettingsCount(&count), S_OK);
  EXPECT_EQ(count, 1);
  HKEY key = nullptr;
  // Opening, unlike creating, fails for a missing key, so success shows that "Kept" survived.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(CSettingsStore::kStoreKey) + "\\Kept").c_str(), 0, KEY_READ,
                          &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// The lamp shows whether the mode's record was applied, the aperture what was captured: 70 is on
// the stand at the second Initialize, and after the servo moves to 5 the VIS getter still returns
// 70.
TEST_F(MicroscopeSettings, ASecondInitializeInAModeCapturesVisAndAppliesTheMode) {
  Initialize();
  ASSERT_EQ(settings->SetMicroscopeMode(eModeKQV, FALSE), S_OK);
  Stand().FindLamp("HAL")->on = 1;
  Stand().FindServo("KAB1")->position = 70.0;
  ASSERT_EQ(root->DeInitialize(), S_OK);
  ASSERT_EQ(root->Initialize(), S_OK);
  EXPECT_EQ(Stand().FindLamp("HAL")->on, 0);  // the KQV record was applied
  Stand().FindServo("KAB1")->position = 5.0;
  DOUBLE aperture = 0;
  EXPECT_EQ(settings->GetCondensorAperture(eModeVIS, &aperture), S_OK);
  EXPECT_EQ(aperture, 70.0);  // captured into the VIS record
  // With the lock on, nothing is applied.
  ASSERT_EQ(settings->SetMicroscopeMode(eModeKQV, TRUE), S_OK);
  Stand().FindLamp("HAL")->on = 1;
  // With the lock on the lamp stays at 1, where the unlocked case above switched it off.
  ASSERT_EQ(root->Initialize(), S_OK);
  EXPECT_EQ(Stand().FindLamp("HAL")->on, 1);
}

TEST_F(MicroscopeSettings, ASaveSkipsSettingsWhoseElementIsAbsent) {
  Initialize();
  ASSERT_EQ(settings->SetMicroscopeMode(eModeVIS, FALSE), S_OK);
  Stand().revolver.present = false;
  EXPECT_EQ(settings->SaveMicroscopeSettings(Name("NoRevolver")), S_OK);
  CSafeString text;
  // ReadString's result, not the text, tells a missing value from an empty one, since the text is
  // "" in both cases.
  EXPECT_FALSE(CSettingsStore::ReadString("NoRevolver", "ObjectiveRevolver", "", &text));
  EXPECT_TRUE(CSettingsStore::ReadString("NoRevolver", "TubeLens", "", &text));
}

}  // namespace
}  // namespace stativo::testing
