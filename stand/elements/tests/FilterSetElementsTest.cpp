// The reflector turret ("FW1", filters coloured by wavelength) and the tube
// lens ("Tubelens"): their lists, the move by name and their events.
#include "stand/elements/FilterSetElement.h"
#include "stand/elements/WavelengthColor.h"
#include "stand/elements/tests/ElementFixture.h"

namespace stativo::testing {
namespace {

// Packs a colour with red in the lowest byte, then green, then blue, as a Windows COLORREF does.
// The parts must lie between 0 and 255. Rgb(0, 183, 255) gives 0xFFB700.
LONG Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// At 150 and 1150 the scale already gives black, as it does further out and for a negative
// wavelength.
TEST(WavelengthColor, TheScaleHoldsItsRowsAndIsBlackOutsideItsRange) {
  struct Case {
    LONG nm;
    LONG color;
  };
  const Case cases[] = {{400, Rgb(34, 0, 90)},   {458, Rgb(63, 0, 255)}, {488, Rgb(0, 183, 255)},
                        {514, Rgb(0, 255, 157)}, {543, Rgb(73, 255, 0)}, {600, Rgb(255, 128, 0)},
                        {633, Rgb(255, 0, 94)},  {700, Rgb(132, 0, 58)}, {800, Rgb(40, 0, 17)},
                        {100, 0},                {150, 0},               {1150, 0},
                        {1200, 0},               {-5, 0}};
  for (const Case& c : cases) EXPECT_EQ(WavelengthColor(c.nm), c.color) << c.nm;
  // For 520, between the tested 514 and 543, no exact colour is fixed, only that it is not black.
  EXPECT_NE(WavelengthColor(520), 0);
}

class FilterSetElements : public ElementTest {};

// The kind text decides which number gives the colour, and its case does not matter. "BP" takes
// the first wavelength, so 488 gives the colour of 488. "lp" takes the second and adds 30, so 505
// gives the colour of 535. "FT" gets the default colour whatever its numbers are. The last filter
// is a band pass at 1250, which is beyond the scale and therefore black.
TEST_F(FilterSetElements, ReflectorFiltersAreColouredByKindAndWavelength) {
  Stand().AddFilterSet("FW1", 2,
                       {{"BP 488", 1.0, "BP", 488, 0},
                        {"LP 505", 1.0, "lp", 0, 505},
                        {"Mirror", 1.0, "FT", 488, 480},
                        {"BP far", 1.0, "bp", 1250, 0}});
  Build();
  CReflectorTurretElement* turret = set.ReflectorTurret();
  ASSERT_NE(turret, nullptr);
  const LONG expected[] = {Rgb(0, 183, 255), WavelengthColor(535), CFilterSetElement::kDefaultColor, 0};
  LONG count = 0;
  ASSERT_EQ(turret->GetCount(&count), S_OK);
  ASSERT_EQ(count, 4);
  for (LONG i = 0; i < count; ++i) {
    // Starts at a value that none of the expected colours has, so a colour that was not written is
    // noticed.
    LONG color = -1;
    ASSERT_EQ(turret->GetColor(i, &color), S_OK);
    EXPECT_EQ(color, expected[i]) << i;
  }
  CSafeString name;
  EXPECT_EQ(turret->GetName(1, &name), S_OK);
  EXPECT_STREQ(name, "LP 505");
  LONG kind = -1;
  EXPECT_EQ(turret->GetKind(&kind), S_OK);
  EXPECT_EQ(kind, 2);
}

// Lists and kind answer S_OK and are empty, so a caller can ask them on any stand. With no entries
// even index 0 is out of range, and a get or put by name fails for want of the device.
TEST_F(FilterSetElements, WithoutTheDeviceTheListsAreEmptyAndTheKindIsNotAvailable) {
  Build();
  // The casts give both elements the common base type that the braced list needs.
  for (CFilterSetElement* element : {static_cast<CFilterSetElement*>(set.ReflectorTurret()),
                                     static_cast<CFilterSetElement*>(set.TubeLens())}) {
    LONG kind = -1, count = -1;
    EXPECT_EQ(element->GetKind(&kind), S_OK);
    EXPECT_EQ(kind, eMicroKindNotAvailable);
    EXPECT_EQ(element->GetCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    CSafeString name;
    EXPECT_EQ(element->GetName(0, &name), E_INVALIDARG);
    EXPECT_EQ(element->GetName(-1, &name), E_INVALIDARG);
    EXPECT_EQ(element->GetFilterName(&name), E_UNEXPECTED);
    EXPECT_EQ(element->SetFilterName("1x"), E_UNEXPECTED);
  }
}

// Unlike the condenser and NDD filters, these elements fail with E_UNEXPECTED when no filter has
// the name. "ft 488" differs from "FT 488" only in case and is not found, so the turret stays at
// 2.
TEST_F(FilterSetElements, SelectByNameIsExactRefusedMovesFailAndLocksLeaveTheSet) {
  Devices::FilterSet& turret = Stand().AddFilterSet("FW1", 2, {{"FT 488"}, {"FT 543"}});
  Devices::FilterSet& tube = Stand().AddFilterSet("Tubelens", 2, {{"Lens 1x"}, {"Lens KQV"}});
  Build();
  EXPECT_EQ(set.ReflectorTurret()->SetFilterName("FT 543"), S_OK);
  EXPECT_EQ(turret.position, 2);
  EXPECT_EQ(set.ReflectorTurret()->SetFilterName("ft 488"), E_UNEXPECTED);
  EXPECT_EQ(turret.position, 2);
  turret.movesAnswerTrue = false;
  // This name exists, so the element gets as far as the move, and the refusal gives E_FAIL instead
  // of E_UNEXPECTED.
  EXPECT_EQ(set.ReflectorTurret()->SetFilterName("FT 488"), E_FAIL);
  settings.locked = {MicroSetting::TubeLens};
  // The locked put answers S_OK, and only the unchanged position shows that the lens did not move.
  EXPECT_EQ(set.TubeLens()->SetFilterName("Lens KQV"), S_OK);
  EXPECT_EQ(tube.position, 1);
  // A locked turret would have answered S_OK before looking for the name, so the failure shows
  // that its setting is free.
  EXPECT_EQ(set.ReflectorTurret()->SetFilterName("Nothing"), E_UNEXPECTED);  // only the tube lens is locked
}

// The events are sent with number 0, so it is the device name that picks the element. "FW9"
// belongs to neither and raises nothing, and the two others are recorded in the order they were
// sent.
TEST_F(FilterSetElements, PropertyEventsOfTheDeviceInAnyCaseRaiseTheCurrentFilter) {
  // The turret stands at its second filter and the tube lens at its first, so the two events must
  // carry "FT 543" and "Lens 1x".
  Stand().AddFilterSet("FW1", 2, {{"FT 488"}, {"FT 543"}}).position = 2;
  Stand().AddFilterSet("Tubelens", 2, {{"Lens 1x"}, {"Lens KQV"}});
  Build();
  HardwareEvent(0, "tubelens", 1, I4(1));
  HardwareEvent(0, "fw1", 1, I4(2));
  HardwareEvent(0, "FW9", 1, I4(2));
  ASSERT_EQ(Codes(), (std::vector<MicroElementEvent>{eMicroEventTubeLens, eMicroEventReflectorTurret}));
  // Text() gives an empty string for anything but a VT_BSTR, so this also checks that the event
  // carries a string.
  EXPECT_EQ(Text(recorder.events[0].value), "Lens 1x");
  EXPECT_EQ(Text(recorder.events[1].value), "FT 543");
}

}  // namespace
}  // namespace stativo::testing
