#pragma once
// The FCS unit on the hardware server's double: the emission filter sets of
// both channels ("FCS_EF1", "FCS_EF2"), the beam splitters ("FCS_MBS",
// "FCS_DBS"), the pinholes ("FCS_PH1", "FCS_PH2"), the visible collimator and
// the scan head's laser lines made FCS lines (488 and 543 nm, with 514 nm on
// the 488 nm line).
#include <string>
#include <vector>

#include "hardware/testing/doubles/FakeHardwareServer.h"

namespace yrel::hardware::testing {

// The emission filter sets of both channels, the two beam splitters, the
// two pinholes, the visible collimator, and the laser lines for FCS.
inline void AddFcsUnit(FakeHardwareServer& server) {
  auto filterSet = [&](const char* name, const std::vector<std::string>& filters) {
    auto& set = server.AddDevice("pFilterSets", name);
    set.Answer("lCount", std::to_string(filters.size()));
    for (size_t p = 0; p < filters.size(); ++p) set.Filter(static_cast<int>(p) + 1, filters[p], "0");
  };
  filterSet("FCS_EF1", {"BP 505-550", "LP 505"});
  filterSet("FCS_EF2", {"LP 650"});
  filterSet("FCS_MBS", {"HFT 488", "HFT 488/633"});
  filterSet("FCS_DBS", {"NFT 635"});
  server.AddDevice("pCollimators", "FCS_COLL_VIS").Answer("lMinValue", "0").Answer("lMaxValue", "400");
  for (const char* pinhole : {"FCS_PH1", "FCS_PH2"})
    server.AddDevice("pPinholes", pinhole)
        .Answer("dMinDiameter", "20")
        .Answer("dMaxDiameter", "200")
        .Answer("lMinXPosition", "-1000")
        .Answer("lMaxXPosition", "1000")
        .Answer("lMinYPosition", "-900")
        .Answer("lMaxYPosition", "900")
        .Answer("lMinZPosition", "-800")
        .Answer("lMaxZPosition", "800");
  FakeDevice& lines = server.devices["pLaserLines"].front();
  // The scan head's lasers and lines: 488 and 543 nm are for FCS; the
  // argon line 488 carries 514 nm beside it.
  server.FindDevice("pLasers", "Argon")->Answer("dMaximumPower", "25").Answer("dTotalPowerPerc", "40").Answer("lState", "1");
  server.FindDevice("pLasers", "HeNe")->Answer("dMaximumPower", "5").Answer("dTotalPowerPerc", "100").Answer("lState", "2");
  lines.Answer("bIsForFCS(488)", "-1").Answer("bIsForFCS(543)", "-1");
  const char* const wavelengths[4] = {"458", "488", "514", "543"};
  for (int i = 0; i < 4; ++i) {
    const std::string index = std::to_string(i);
    lines
        .Answer("lWavelengthFromIndex(" + index + ")", wavelengths[i])
        .Answer("lWavelengthsPerIndex(" + index + ")", i == 1 ? "2" : "1")
        .Answer("lWavelengthFromIndexIndex(" + index + ",0)", wavelengths[i])
        .Answer(std::string("pFindLaser(") + wavelengths[i] + ")", i == 3 ? "HeNe" : "Argon");
  }
  lines.Answer("lWavelengthFromIndexIndex(1,1)", "514");
}

}  // namespace yrel::hardware::testing
