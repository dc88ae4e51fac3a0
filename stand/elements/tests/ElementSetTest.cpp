// What every element shares: the slots, the hub order, the walk to the
// device on every call, the mode lock, and absent or undelivered devices.
#include <functional>

#include "stand/elements/CameraElement.h"
#include "stand/elements/CondensorApertureElement.h"
#include "stand/elements/CondensorFilterElement.h"
#include "stand/elements/CondensorFrontLensElement.h"
#include "stand/elements/FieldStopElement.h"
#include "stand/elements/HBOLampElement.h"
#include "stand/elements/HalogenLampElement.h"
#include "stand/elements/NddFilterElement.h"
#include "stand/elements/ReflectedLightApertureElement.h"
#include "stand/elements/ReflectedLightShutterElement.h"
#include "stand/elements/FilterSetElement.h"
#include "stand/elements/ObjectiveRevolverElement.h"
#include "stand/elements/TransLightFilterElement.h"
#include "stand/elements/TransmissionMirrorElement.h"
#include "stand/elements/TubusSliderElement.h"
#include "stand/elements/tests/ElementFixture.h"

namespace stativo::testing {
namespace {

using ElementSet = ElementTest;

// Slots are numbered from 1 to kListenerSlots, and each of them must hold an element that knows
// the hub. The count of 17 is the recorder and the set, which Build() attaches in that order, plus
// fifteen elements that Create() adds. An element added to or taken out of the listener slots
// changes this number here, after Reset() below, and in the test of destroyed elements.
TEST_F(ElementSet, CreateFillsTheSlotsAndAttachesTheListenersInSlotOrder) {
  Stand().AddStandardStand();
  Build();
  // The recorder, the set, then the fifteen listener elements.
  EXPECT_EQ(hub.ListenerCount(), 2 + 15);
  EXPECT_NE(set.TubusSlider(), nullptr);
  EXPECT_NE(set.TransmissionMirror(), nullptr);
  EXPECT_NE(set.Camera(), nullptr);
  EXPECT_EQ(set.Element(ElementSlot::ObjectiveRevolver), set.ObjectiveRevolver());
  EXPECT_EQ(set.Element(ElementSlot::ReflectorTurret), set.ReflectorTurret());
  EXPECT_EQ(set.Element(ElementSlot::TubeLens), set.TubeLens());
  for (int slot = 1; slot <= CMicroElementSet::kListenerSlots; ++slot) {
    CMicroElement* element = set.Element(static_cast<ElementSlot>(slot));
    // ASSERT rather than EXPECT, since the next check calls through the pointer and an empty slot
    // would end the whole test program.
    ASSERT_NE(element, nullptr) << slot;
    EXPECT_EQ(element->Hub(), &hub) << slot;
  }
  // Reset forgets the document and links; the elements stay attached.
  EXPECT_EQ(set.Reset(), S_OK);
  EXPECT_EQ(set.Document(), nullptr);
  EXPECT_EQ(set.SettingsLink(), nullptr);
  EXPECT_EQ(hub.ListenerCount(), 2 + 15);
  LONG hours = 0;
  EXPECT_EQ(set.HBOLamp()->GetLampHours(&hours), S_OK);  // the element keeps its document
}

// Build() is not called here, so neither the recorder nor the fixture's own set is on the hub, and
// the counts belong to the local set alone.
TEST_F(ElementSet, DestroyedElementsLeaveTheHub) {
  Stand().AddStandardStand();
  {
    CMicroElementSet local;
    // The hub is given to the set before Create(), in the same order as in Build().
    local.AttachHub(&hub);
    ASSERT_EQ(local.Create(server.Document(), &settings, nullptr), S_OK);
    // The set itself and its fifteen elements: 1 + 15 = 16.
    EXPECT_EQ(hub.ListenerCount(), 16);
  }
  // The end of the block destroyed the set and with it the elements, and each must have taken
  // itself off the hub. The hub is declared outside the block and outlives them, so a listener
  // left behind would be a pointer to a dead object.
  EXPECT_EQ(hub.ListenerCount(), 0);
  hub.BroadcastElementEvent(eMicroEventHALLampOn, I4(1));  // nobody left to call
}

// Calls that need the device: each one walks from the document to the device anew.
struct DeviceCall {
  // Label for the failure message.
  const char* what;
  // Name under which the stand lists the device. The test expects it in the server's log as "pItem
  // " followed by this name.
  const char* device;
  // One get or put that has to reach the device. A call answered from a stored value does not
  // belong in the table, as its lookup count would be 0.
  std::function<HRESULT(CMicroElementSet&)> call;
};

// Each call runs twice and must show one complete walk in each round. An element that kept the
// device pointer from the first round would show no lookup in the second. The puts repeat the same
// value, so they also show that a put is not skipped because the value is unchanged.
TEST_F(ElementSet, EveryCallThatNeedsTheDeviceLooksItUpAfresh) {
  const DeviceCall calls[] = {
      {"front lens get", "Kondensor Frontlinse",
       [](CMicroElementSet& s) { LONG in; return s.CondensorFrontLens()->GetFrontLensIn(&in); }},
      {"front lens put", "Kondensor Frontlinse",
       [](CMicroElementSet& s) { return s.CondensorFrontLens()->SetFrontLensIn(1); }},
      {"field stop get", "LFB1", [](CMicroElementSet& s) { double v; return s.FieldStop()->GetServoValue(&v); }},
      {"condenser aperture put", "KAB1", [](CMicroElementSet& s) { return s.CondensorAperture()->SetServoValue(50); }},
      {"condenser filter get", "FW2",
       [](CMicroElementSet& s) { CSafeString n; return s.CondensorFilter()->GetFilterName(&n); }},
      {"condenser filter put", "FW2", [](CMicroElementSet& s) { return s.CondensorFilter()->SetFilterName("Blue"); }},
      {"mercury lamp hours", "HBO", [](CMicroElementSet& s) { LONG h; return s.HBOLamp()->GetLampHours(&h); }},
      {"halogen intensity put", "HAL", [](CMicroElementSet& s) { return s.HalogenLamp()->SetIntensityPercent(20); }},
      {"shutter get", "Shutter Auflicht",
       [](CMicroElementSet& s) { LONG open; return s.RefLightShutter()->GetOpen(&open); }},
      {"aperture get", "RAB1", [](CMicroElementSet& s) { double v; return s.RefLightAperture()->GetAperture(&v); }},
      {"NDD get", "NDD_NT1", [](CMicroElementSet& s) { CSafeString n; return s.NddFilter()->GetFilterName(&n); }},
      {"NDD put", "NDD_NT1", [](CMicroElementSet& s) { return s.NddFilter()->SetFilterName("LP 505"); }},
      {"mirror put", "Transmission Mirror",
       [](CMicroElementSet& s) { return s.TransmissionMirror()->SetMirrorState(1); }},
  };
  Stand().AddStandardStand();
  Build();
  for (int slot = 1; slot <= CMicroElementSet::kListenerSlots; ++slot) {
    CMicroElement* element = set.Element(static_cast<ElementSlot>(slot));
    if (element) {
      // Initialisation also visits the hardware on an element's first request. It is done
      // beforehand so that its lookups are not counted with those of the first round.
      ASSERT_EQ(element->EnsureInitialized(), S_OK) << slot;
    }
  }
  for (const DeviceCall& c : calls) {
    for (int round = 1; round <= 2; ++round) {
      // Cleared before each call, so the counts below belong to this one call and not to the
      // earlier rounds or rows.
      server.ClearCalls();
      ASSERT_EQ(c.call(set), S_OK) << c.what;
      // One request for the hardware objects shows that the walk began at the document. The next
      // check shows that it went on to the named device, and did so once.
      EXPECT_EQ(server.CountCalls("pHardwareObjects"), 1) << c.what;
      EXPECT_EQ(server.CountCalls(std::string("pItem ") + c.device), 1) << c.what << " round " << round;
    }
  }
}

// Every put with its setting; a locked put touches neither device nor cache.
struct LockedPut {
  // The setting whose lock must stop this put. Each put has its own setting, so the four puts of
  // the halogen lamp are four rows.
  MicroSetting setting;
  // The put itself, with a value that would reach the device if the setting were not locked.
  std::function<HRESULT(CMicroElementSet&)> put;
};

// A locked put answers S_OK, so the caller cannot tell from the result that nothing was done. The
// test therefore looks at the server's log after each put, and at the devices and a cached state
// at the end.
TEST_F(ElementSet, APutLockedInTheCurrentModeAnswersSuccessAndTouchesNothing) {
  const LockedPut puts[] = {
      {MicroSetting::HALLightLampOn, [](CMicroElementSet& s) { return s.HalogenLamp()->SetLampOn(1); }},
      {MicroSetting::HALLightLamp3200K, [](CMicroElementSet& s) { return s.HalogenLamp()->SetLamp3200K(1); }},
      {MicroSetting::HALLightLampRemote, [](CMicroElementSet& s) { return s.HalogenLamp()->SetLampRemote(1); }},
      {MicroSetting::HALLightLampIntensityPercent,
       [](CMicroElementSet& s) { return s.HalogenLamp()->SetIntensityPercent(10); }},
      {MicroSetting::HBOLightLampActiveLevel, [](CMicroElementSet& s) { return s.HBOLamp()->SetActiveLevel(3); }},
      {MicroSetting::HBOLightLampIntensityPercent,
       [](CMicroElementSet& s) { return s.HBOLamp()->SetIntensityPercent(10); }},
      {MicroSetting::TransLightFilter, [](CMicroElementSet& s) { return s.TransLightFilter()->SetFilterPercent(25); }},
      {MicroSetting::TransLightFieldStop, [](CMicroElementSet& s) { return s.FieldStop()->SetServoValue(60); }},
      {MicroSetting::CondensorAperture, [](CMicroElementSet& s) { return s.CondensorAperture()->SetServoValue(60); }},
      {MicroSetting::CondensorFrontLens, [](CMicroElementSet& s) { return s.CondensorFrontLens()->SetFrontLensIn(0); }},
      {MicroSetting::CondensorFilter, [](CMicroElementSet& s) { return s.CondensorFilter()->SetFilterName("Blue"); }},
      {MicroSetting::RefLightShutter, [](CMicroElementSet& s) { return s.RefLightShutter()->SetOpen(1); }},
      {MicroSetting::RefLightAperture, [](CMicroElementSet& s) { return s.RefLightAperture()->SetAperture(70); }},
      {MicroSetting::NDD1Filter, [](CMicroElementSet& s) { return s.NddFilter()->SetFilterName("BP 420-480"); }},
      {MicroSetting::TPmtShutter, [](CMicroElementSet& s) { return s.TransmissionMirror()->SetMirrorState(1); }},
  };
  Stand().AddStandardStand();
  Build();
  for (const LockedPut& p : puts) {
    // The assignment replaces the set, so exactly one setting is locked in each pass. A put that
    // asked for the wrong setting would find it free, call the hardware and leave an entry in the
    // log.
    settings.locked = {p.setting};
    server.ClearCalls();
    EXPECT_EQ(p.put(set), S_OK) << static_cast<int>(p.setting);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(server.CallsNow().empty()) << static_cast<int>(p.setting) << ": " << server.CallsNow().front();
  }
  // Nothing moved, and the caches were not filled by the refused puts.
  settings.locked.clear();
  // The device value 2 is what GetMirrorState() reports as state 0 below. The refused put asked
  // for state 1.
  EXPECT_EQ(Stand().FindShutter("Transmission Mirror")->value, 2);
  LONG state = -1;
  // Cleared so that the count below covers the following get alone.
  server.ClearCalls();
  ASSERT_EQ(set.TransmissionMirror()->GetMirrorState(&state), S_OK);
  EXPECT_EQ(state, 0);
  // The one read shows that state 0 came from the device. Had the refused put stored its value,
  // the get could have answered 1 without any read.
  EXPECT_EQ(server.CountCalls("Transmission Mirror.get_lValue"), 1);
  // Still the start position, although the locked put asked for 60.
  EXPECT_EQ(Stand().FindServo("LFB1")->position, 10.0);
  EXPECT_EQ(Stand().FindFilterSet("FW2")->position, 1);
}

// Two kinds of answer are kept apart. Questions about what the stand has, such as the kind or the
// range, succeed and say that there is nothing. Reading or moving a device that is not there fails
// with E_UNEXPECTED.
TEST_F(ElementSet, WithoutTheDevicesInformationAnswersNotAvailableAndControlFails) {
  Build();  // a stand without any device
  LONG kind = 0;
  double value = 1.0;
  // The elements are of different classes, so lambdas give their GetKind() methods one common type
  // for the loop.
  const std::function<HRESULT(LONG*)> kinds[] = {
      [&](LONG* k) { return set.HalogenLamp()->GetKind(k); },
      [&](LONG* k) { return set.HBOLamp()->GetKind(k); },
      [&](LONG* k) { return set.TransLightFilter()->GetKind(k); },
      [&](LONG* k) { return set.FieldStop()->GetKind(k); },
      [&](LONG* k) { return set.CondensorAperture()->GetKind(k); },
      [&](LONG* k) { return set.CondensorFrontLens()->GetKind(k); },
      [&](LONG* k) { return set.CondensorFilter()->GetKind(k); },
      [&](LONG* k) { return set.RefLightShutter()->GetKind(k); },
      [&](LONG* k) { return set.RefLightAperture()->GetKind(k); },
      [&](LONG* k) { return set.Camera()->GetKind(k); },
  };
  for (size_t i = 0; i < std::size(kinds); ++i) {
    kind = 0;
    EXPECT_EQ(kinds[i](&kind), S_OK) << i;
    EXPECT_EQ(kind, eMicroKindNotAvailable) << i;
  }
  // Both methods have the same signature, so one loop serves them through member pointers. The
  // range of an absent servo is 0.0 with S_OK, while the put to the same element below fails.
  for (auto range : {&CServoDiaphragmElement::GetMinimum, &CServoDiaphragmElement::GetMaximum}) {
    EXPECT_EQ((set.CondensorAperture()->*range)(&value), S_OK);
    EXPECT_EQ(value, 0.0);
  }
  LONG on = 0;
  CSafeString name;
  // From here on the calls need a live device.
  EXPECT_EQ(set.HalogenLamp()->GetLampOn(&on), E_UNEXPECTED);
  EXPECT_EQ(set.HBOLamp()->GetIntensityPercent(&value), E_UNEXPECTED);
  EXPECT_EQ(set.FieldStop()->GetServoValue(&value), E_UNEXPECTED);
  EXPECT_EQ(set.CondensorAperture()->SetServoValue(3), E_UNEXPECTED);
  EXPECT_EQ(set.CondensorFrontLens()->GetFrontLensIn(&on), E_UNEXPECTED);
  EXPECT_EQ(set.CondensorFilter()->SetFilterName("Blue"), E_UNEXPECTED);
  EXPECT_EQ(set.RefLightShutter()->SetOpen(1), E_UNEXPECTED);
  EXPECT_EQ(set.NddFilter()->GetFilterName(&name), E_UNEXPECTED);
  EXPECT_EQ(set.NddFilter()->SetFilterName("LP 505"), E_UNEXPECTED);
  EXPECT_EQ(set.TransmissionMirror()->SetMirrorState(1), E_UNEXPECTED);
  // No wheel: the transmission is full.
  EXPECT_EQ(set.TransLightFilter()->GetFilterPercent(&value), S_OK);
  EXPECT_EQ(value, 100.0);
}

// A device that the stand lists but does not hand over is an error, unlike one that is not listed:
// GetKind() answers E_UNEXPECTED here and not S_OK with eMicroKindNotAvailable. The failure is not
// remembered, so a later request starts the initialisation again.
TEST_F(ElementSet, ADeviceListedButNotDeliveredFailsAndIsTriedAgain) {
  Stand().AddStandardStand();
  for (auto* servo : {Stand().FindServo("LFB1"), Stand().FindServo("KAB1")}) servo->delivered = false;
  Stand().FindShutter("Kondensor Frontlinse")->delivered = false;
  Stand().FindFilterSet("FW2")->delivered = false;
  Stand().FindLamp("HBO")->delivered = false;
  Build();
  LONG kind = 0;
  EXPECT_EQ(set.FieldStop()->GetKind(&kind), E_UNEXPECTED);
  EXPECT_EQ(set.CondensorAperture()->GetKind(&kind), E_UNEXPECTED);
  EXPECT_EQ(set.CondensorFrontLens()->GetKind(&kind), E_UNEXPECTED);
  EXPECT_EQ(set.CondensorFilter()->GetKind(&kind), E_UNEXPECTED);
  EXPECT_EQ(set.HBOLamp()->GetKind(&kind), E_UNEXPECTED);
  // Only this servo is delivered again. The earlier GetKind() on its element failed, so the next
  // request has to repeat the initialisation to find the maximum of 200.0.
  Stand().FindServo("KAB1")->delivered = true;
  double maximum = 0;
  ASSERT_EQ(set.CondensorAperture()->GetMaximum(&maximum), S_OK);
  EXPECT_EQ(maximum, 200.0);
  // Once initialised, the values stay for the life of the set.
  Stand().FindServo("KAB1")->maximum = 300.0;
  ASSERT_EQ(set.CondensorAperture()->GetMaximum(&maximum), S_OK);
  EXPECT_EQ(maximum, 200.0);
}

// The failure of a hardware call is passed on as it is, here E_FAIL, and differs from the
// E_UNEXPECTED given when a step of the walk finds no object.
TEST_F(ElementSet, AFailingHardwareCallEndsTheOperationWithItsFailure) {
  Stand().AddStandardStand();
  Build();
  // Calls are made to fail by the name they have in the server's log. Each assignment replaces the
  // previous list.
  server.failing = {"HBO.lLampHours"};
  LONG hours = 0;
  EXPECT_EQ(set.HBOLamp()->GetLampHours(&hours), E_FAIL);
  // The field stop has not been asked anything yet, so its first GetKind() runs the initialisation
  // and meets the failing servo list. Once the list works again the same request succeeds, so the
  // failure left no mark.
  server.failing = {"pServos"};
  LONG kind = 0;
  EXPECT_EQ(set.FieldStop()->GetKind(&kind), E_FAIL);
  server.failing.clear();
  EXPECT_EQ(set.FieldStop()->GetKind(&kind), S_OK);
  EXPECT_EQ(kind, eMicroKindControllable);
  // The walk now breaks at its first step, before any device name is looked up.
  server.hasHardwareObjects = false;
  EXPECT_EQ(set.HBOLamp()->GetLampHours(&hours), E_UNEXPECTED);
}

// The whole device name is compared without regard to case. Of the three events only the first
// matches: the second name is longer by one character and the third is null, which must be ignored
// without a crash.
TEST_F(ElementSet, PropertyEventsReachOnlyTheElementsOfTheirDeviceInAnyCase) {
  Stand().AddStandardStand();
  Build();
  HardwareEvent(eEventShutter, "shutter AUFLICHT", 1, I4(1));
  HardwareEvent(eEventShutter, "Shutter Auflicht2", 1, I4(1));
  HardwareEvent(eEventShutter, nullptr, 1, I4(1));
  EXPECT_EQ(Codes(), std::vector<MicroElementEvent>{eMicroEventRefLightShutter});
  // An element outside a set ignores events.
  CReflectedLightShutterElement loose(nullptr, server.Document());
  loose.AttachHub(&hub);
  recorder.events.clear();
  HardwareEvent(eEventShutter, "Shutter Auflicht", 1, I4(2));
  // The one event comes from the shutter element of the fixture's set. If the loose element
  // answered too, there would be two.
  EXPECT_EQ(recorder.events.size(), 1u);
}

}  // namespace
}  // namespace stativo::testing
