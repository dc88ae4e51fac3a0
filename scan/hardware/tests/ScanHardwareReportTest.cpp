// The identified-hardware report of an empty and of a small model.
#include <gtest/gtest.h>

#include <string>

#include "platform/com/Bstr.h"
#include "scan/hardware/tests/IdentificationFixture.h"

namespace {

// EXPECT is used because ASSERT needs a function returning void; on failure the text is still
// returned and compared.
std::string Dump(const CScanHardwareModel& model) {
  CSafeString text;
  EXPECT_EQ(model.Dump(text), 1);
  return std::string(text);
}

// A cell of width characters (UTF-8 continuation bytes take no room).
std::string Cell(const std::string& text, size_t width = 18) {
  // A leading line break counts as one of the characters, so the cell of "\nID" has 15 blanks
  // after it, not 16.
  std::string cell;
  size_t characters = 0;
  for (char c : text) {
    // Bytes of the form 10xxxxxx continue a character. The micro sign is the two bytes C2 B5 but
    // takes one column.
    const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    // Stops only where a further character begins, so the last character that fits keeps its
    // continuation bytes.
    if (!continuation && characters == width) break;
    if (!continuation) ++characters;
    cell += c;
  }
  // The loop lets characters grow to width at most, so the subtraction cannot wrap around.
  return cell + std::string(width - characters, ' ');
}

// Begins with its own line break, so whatever follows has to bring one too.
const std::string kLine = "\n" + std::string(100, '-');

TEST(ScanHardwareReport, AnEmptyModelGivesLabelsZeroCountsAndEmptyNames) {
  CScanHardwareModel model;
  // The whole report is compared, so a change to a label, to the padding or to the order of
  // sections shows up here. Tables without entries shrink to their label cells, and the fours for
  // triggers and tracks are the defaults of a model that was never identified.
  const std::string expected =
      kLine + "\nSCAN CONTROLLER IDENTIFIED HARDWARE" + kLine + "\nDETECTORS" +
      "\nDescanned                : 0\nSpectralImager           : 0\nNonDescannedTransmission : 0"
      "\nNonDescannedReflection   : 0\nMonitorDiodes            : 0" +
      kLine + Cell("\nID") + Cell("\nPmt") + Cell("\nIntegrator") + Cell("\n   Min(ms)") + Cell("\n   Max(ms)") +
      Cell("\nPinholes") + Cell("\nFilterset") + Cell("\n") + Cell("\nPmtMin") + Cell("\nPmtMax") +
      Cell("\nPmtBandwidth") + Cell("\nSpectralChannels") + Cell("\nImageChannels") + Cell("\nPhDiamMin") +
      Cell("\nPhDiamMax") + Cell("\nVideoChannel") + kLine + "\nBEAM SPLITTERS" + Cell("\n") + Cell("\nID") +
      Cell("\n") + kLine + "\nCOLLIMATORS" + Cell("\nName") + kLine + "\nAMPLIFIERS" + Cell("\nName") +
      Cell("\nGainMin") + Cell("\nGainMax") + Cell("\nOffsetMin") + Cell("\nOffsetMax") + kLine + "\nATTENUATORS" +
      Cell("\nWavelenght") + Cell("\nMin") + Cell("\nMax") + Cell("\nShutter") + Cell("\nAomNumber") +
      Cell("\nRealTime") + kLine + "\nSHUTTERS" + Cell("\nName") + kLine + "\nLASERS" + Cell("\nName") +
      Cell("\nChangeable") + Cell("\nShutter") + Cell("\nCollimator") + Cell("\n") + kLine +
      "\nObjective Revolver : \nFocus Drive : \nDSP : \n" + "\nZoom Dac X : , Max: \nZoom Dac Y : , Max: \n" +
      "\nOffset Dac X : , Min: , Max: \nOffset Dac Y : , Min: , Max: \n" +
      "\nScanner X : , Max: 0.0 °\nScanner Y : , Max: 0.0 °\nScanner Z : \n" +
      "\nTrigger In : 4\nTrigger Out : 4\nTracks : 4\nMaximum Scan Speed : 0\n" + kLine + "\nCameras:" + kLine +
      "\nCamera beam path:\nCondensor Revolver :  \nCondensor Front lens : \nCondensor Aperture : , 0.00 - 0.00"
      "\nField Stop : \nTube lens revolver : \nTransmitted Light Lamp : \nTransmitted Light Shutter : "
      "\nReflected Light Lamp : \nReflected Light Shutter : ";
  EXPECT_EQ(Dump(model), expected);
}

class ScanHardwareReportTest : public IdentificationTest {
 protected:
  // A scan head of two photomultipliers, their filter wheels (2 and 0
  // filters) and a camera-less beam path.
  void SetUp() override {
    IdentificationTest::SetUp();
    // The base class has attached ref to this server already; only the devices are replaced, so
    // the reference stays usable for Identify.
    server.devices.clear();
    auto& pmt1 = server.AddDevice("pPhotoDetectors", "Pmt1");
    pmt1.Answer("dMinVoltage", "100").Answer("dMaxVoltage", "900").Answer("lInputChannelNo", "1");
    server.AddDevice("pPhotoDetectors", "Pmt2").Answer("lInputChannelNo", "2").Answer("dSpectralBandwidth", "12");
    server.AddDevice("pFilterSets", "EF1").Answer("lPositionCount", "2").Filter(1, "BP 505-530").Filter(2, "LP 560");
    // A wheel without positions still belongs to its detector and gives the report a column with a
    // name and no filters.
    server.AddDevice("pFilterSets", "EF2").Answer("lPositionCount", "0");
    server.AddDevice("pFilterSets", "HT").Answer("lPositionCount", "1").Filter(1, "HFT 488");
    server.AddDevice("pPinholes", "PH1").Answer("dMinDiameter", "20").Answer("dMaxDiameter", "1000");
    server.AddDevice("pIntegrators", "Integrator1").Answer("dMinPixelTime", "1.6e-06");
    server.AddDevice("pScanner", "ScannerX").Answer("dReadMaxAngle", "10.5").Answer("lReadMaxSpeed", "9");
    server.AddDevice("pLamps", "Halogen").Answer("lGetLampPossibilities", "17");
    ASSERT_EQ(model.Identify(&ref), 1);
  }
};

TEST_F(ScanHardwareReportTest, DetectorColumnsAreAlignedAndFilterRowsEndWithABlankRow) {
  const std::string text = Dump(model);
  EXPECT_NE(text.find(Cell("\nID") + Cell("DD0") + Cell("DD1") + Cell("\nPmt") + Cell("Pmt1") + Cell("Pmt2")),
            std::string::npos);
  // Pmt2 has neither an integrator of its own nor a spectral one to fall back to, so its name is
  // blank and its time is 0.00.
  EXPECT_NE(text.find(Cell("\nIntegrator") + Cell("Integrator1") + Cell("") + Cell("\n   Min(ms)") + Cell("1.60") +
                      Cell("0.00")),
            std::string::npos);
  // The longest wheel sets the number of filter rows. EF1 has two filters and EF2 none, so EF2 is
  // padded with blank cells in both rows, and one row blank in both columns closes the block.
  EXPECT_NE(text.find(Cell("\nFilterset") + Cell("EF1") + Cell("EF2") + Cell("\n") + Cell("BP 505-530") + Cell("") +
                      Cell("\n") + Cell("LP 560") + Cell("") + Cell("\n") + Cell("") + Cell("") + Cell("\nPmtMin")),
            std::string::npos);
  EXPECT_NE(text.find(Cell("\nPmtBandwidth") + Cell("0 nm") + Cell("12 nm") + Cell("\nSpectralChannels") + Cell("") +
                      Cell("")),
            std::string::npos);
  // The server's input channels 1 and 2 become video channels 0 and 1. PH2 does not exist, so the
  // second detector's diameter is 0.
  EXPECT_NE(text.find(Cell("\nPhDiamMax") + Cell("1000.0 µm") + Cell("0.0 µm") + Cell("\nVideoChannel") + Cell("0") +
                      Cell("1")),
            std::string::npos);
  // Splitters follow the same layout as detectors, with one column for HT and a blank row after
  // its single filter.
  EXPECT_NE(text.find("\nBEAM SPLITTERS" + Cell("\n") + Cell("HT") + Cell("\nID") + Cell("MBS_DD") + Cell("\n") +
                      Cell("HFT 488") + Cell("\n") + Cell("")),
            std::string::npos);
  // No DSP and no DAC was added, yet both keep their names; only the maximum stays blank.
  EXPECT_NE(text.find("\nDSP : Dsp1\n\nZoom Dac X : DAC350, Max: \n"), std::string::npos) << "no ZOV lines";
  EXPECT_NE(text.find("\nScanner X : ScannerX, Max: 10.5 °\nScanner Y : ScannerY, Max: 0.0 °"), std::string::npos);
  EXPECT_NE(text.find("\nMaximum Scan Speed : 9\n"), std::string::npos) << "ScannerY is missing";
  EXPECT_NE(text.find("\nTransmitted Light Lamp : Halogen, switchable, adjustable\n"), std::string::npos);
}

TEST_F(ScanHardwareReportTest, LongNamesAreCutToTheirCell) {
  // Replaces the devices from SetUp, so the model has to be identified again before the dump.
  server.devices.clear();
  server.AddDevice("pPhotoDetectors", "Pmt1");
  server.AddDevice("pFilterSets", "EF1").Answer("lPositionCount", "1").Filter(1, "A very long filter name");
  ASSERT_EQ(model.Identify(&ref), 1);
  const std::string text = Dump(model);
  // The name has 23 characters and its first 18 fill the cell exactly, so the next row follows
  // without a blank between.
  EXPECT_NE(text.find(Cell("\n") + "A very long filter" + Cell("\n")), std::string::npos);
}

// The report is UTF-8, and the signs have to arrive as single UTF-16 units; a conversion byte by
// byte would put an extra character before each of them.
TEST_F(ScanHardwareReportTest, UnitSignsReachTheAutomationStringAsTheirCharacters) {
  const std::string text = Dump(model);
  const BSTR wide = yrel::com::BstrFromUtf8(text);
  // Copied with its explicit length before the automation string is freed, so the searches below
  // do not touch released memory.
  const std::u16string converted(wide, SysStringLen(wide));
  SysFreeString(wide);
  EXPECT_NE(converted.find(u"1000.0 \u00B5m"), std::u16string::npos);
  EXPECT_NE(converted.find(u"10.5 \u00B0"), std::u16string::npos);
}

}  // namespace
