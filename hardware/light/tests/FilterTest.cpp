// The filters' spectral models: transmission and reflection per spectral
// type and name, the tube lens factor, and the automation face.
#include <gtest/gtest.h>

#include "hardware/light/FilterOle.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IFilter.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

// Position 2, output position 3 and the code number are the same for each record; the automation
// test reads them back.
MapRecord FilterRecord(const std::string& name, const std::string& type, long lower, long center, long upper,
                       double transmission) {
  return MapRecord{{"ID Potential", name},        {"Position", 2L},          {"Summary", std::string("filter")},
                   {"Output Position", 3L},       {"Center Wavelength", center}, {"Lower Wavelength", lower},
                   {"Upper Wavelength", upper},   {"Average Transmission", transmission},
                   {"Kvist Code No", std::string("460301")}, {"Spectral Type", type}};
}

TEST(FilterModel, TransmissionAndReflectionPerTypeAndName) {
  const struct {
    // Some names overrule the type: "Plate" passes the average transmission and reflects the rest
    // (0.3 and 0.7) even as a "BP", "mirror" reflects everything, and "None" passes even 488, a
    // line its "HFT" type would block.
    const char* name;
    // The type is matched without regard to case. An unknown one neither passes nor reflects.
    const char* type;
    // Band edges belong to the band: 500 and 550 pass, 499 does not. For "HFT" these are lines
    // with a small blocked zone around each, so 490 and 636 are stopped while 480 and 700 pass; a
    // line of 0 is left out, and with all three 0 the average transmission counts.
    long lower, center, upper;
    double transmission;
    // Transmission and reflection need not add up to 1: a blocked "BP" or "HFT" wavelength gives 0
    // for both. "NFT" does split the light, reflecting below its centre of 580 and passing from
    // there on.
    double wavelength, t, r;
  } cases[] = {
      {"BP", "BP", 500, 525, 550, 0.9, 500, 1.0, 0.0},
      {"BP", "bp", 500, 525, 550, 0.9, 550, 1.0, 0.0},
      {"BP", "BP", 500, 525, 550, 0.9, 499, 0.0, 0.0},
      {"LP", "LP", 560, 0, 0, 0.9, 560, 1.0, 0.0},
      {"LP", "LP", 560, 0, 0, 0.9, 559, 0.0, 0.0},
      {"KP", "KP", 0, 0, 685, 0.9, 686, 0.0, 0.0},
      {"KP", "KP", 0, 0, 685, 0.9, 400, 1.0, 0.0},
      {"NF", "NF", 0, 0, 0, 0.1, 500, 0.1, 0.0},
      {"NFT", "NFT", 0, 580, 0, 0.5, 579, 0.0, 1.0},
      {"NFT", "NFT", 0, 580, 0, 0.5, 580, 1.0, 0.0},
      {"HFT", "HFT", 488, 543, 633, 0.9, 480, 1.0, 0.0},
      {"HFT", "HFT", 488, 543, 633, 0.9, 490, 0.0, 0.0},
      {"HFT", "HFT", 488, 543, 633, 0.9, 520, 1.0, 0.0},
      {"HFT", "HFT", 488, 543, 633, 0.9, 545, 0.0, 0.0},
      {"HFT", "HFT", 488, 543, 633, 0.9, 600, 1.0, 0.0},
      {"HFT", "HFT", 488, 543, 633, 0.9, 636, 0.0, 0.0},
      {"HFT", "HFT", 488, 543, 633, 0.9, 700, 1.0, 0.0},
      {"HFT", "HFT", 488, 0, 0, 0.9, 600, 1.0, 0.0},
      {"HFT plain", "HFT", 0, 0, 0, 0.8, 421, 0.8, 0.0},
      {"HFT UV", "HFT UV", 0, 0, 0, 0.8, 375, 0.0, 0.0},
      {"HFT UV", "HFT UV", 0, 0, 0, 0.8, 376, 1.0, 0.0},
      {"HFT KP", "HFT KP", 488, 0, 650, 0.9, 480, 1.0, 0.0},
      {"HFT KP", "HFT KP", 488, 0, 650, 0.9, 492, 0.0, 0.0},
      {"HFT KP", "HFT KP", 488, 0, 650, 0.9, 600, 1.0, 0.0},
      {"HFT KP", "HFT KP", 488, 0, 650, 0.9, 651, 0.0, 0.0},
      {"HFT KP", "HFT KP", 0, 0, 650, 0.9, 600, 0.0, 0.0},
      {"Plate", "BP", 500, 525, 550, 0.3, 400, 0.3, 0.7},
      {"mirror", "BP", 500, 525, 550, 0.3, 525, 0.0, 1.0},
      {"None", "HFT", 488, 543, 633, 0.3, 488, 1.0, 0.0},
      {"odd", "XYZ", 0, 0, 0, 0.5, 500, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    const CFilterOle filter(FilterRecord(c.name, c.type, c.lower, c.center, c.upper, c.transmission), nullptr);
    EXPECT_DOUBLE_EQ(filter.Transmission(c.wavelength), c.t) << c.name << " " << c.type << " at " << c.wavelength;
    EXPECT_DOUBLE_EQ(filter.Reflection(c.wavelength), c.r) << c.name << " " << c.type << " at " << c.wavelength;
  }
}

TEST(FilterModel, TubeLensFactorFromTheName) {
  // The first number after the word counts, with a decimal comma: "Tubelens 2,5 1,6" gives 2.5.
  // Without the word, or without a number, the factor is 1.
  const struct {
    const char* name;
    double factor;
  } cases[] = {{"Tubelens 1,6", 1.6}, {"Tubelens 2,5 1,6", 2.5}, {"Tubelens", 1.0}, {"1.6", 1.0}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(CFilterOle(FilterRecord(c.name, "", 0, 0, 0, 1), nullptr).TubeLensFactor(), c.factor) << c.name;
}

TEST(FilterModel, TheAutomationFaceAnswersTheCatalogueData) {
  // On the heap, so that the test can destroy it below while automation pointers to it are still
  // held.
  auto filter = std::make_unique<CFilterOle>(FilterRecord("BP 500-550", "BP", 500, 525, 550, 0.85), nullptr);
  CComQIPtr<IFilter> automation(filter->GetDispatch());
  ASSERT_TRUE(automation);
  CComBSTR text;
  ASSERT_EQ(automation->strIDPotential(&text), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "460301");  // the code number, not the name
  text.Empty();
  // Wavelengths come back as text, positions as numbers.
  ASSERT_EQ(automation->strUpperWavelength(&text), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "550");
  LONG value = 0;
  ASSERT_EQ(automation->lPhysicalPosition(&value), S_OK);
  EXPECT_EQ(value, 3);
  ASSERT_EQ(automation->lPosition(&value), S_OK);
  EXPECT_EQ(value, 2);
  // Starts at 1, so the expected 0 has to be written by the call.
  SHORT active = 1;
  ASSERT_EQ(automation->bIsActive(&active), S_OK);
  EXPECT_EQ(active, 0);  // no owner
  CComPtr<IFilter> kept(automation);
  // The automation object outlives its filter as long as someone holds a reference; its calls must
  // then fail instead of reaching into the destroyed filter.
  filter.reset();
  EXPECT_EQ(kept->lPosition(&value), E_FAIL);  // the filter is gone
}

}  // namespace
}  // namespace yrel::hardware
