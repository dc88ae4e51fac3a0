// The scanners' harmonic correction: the calibration log and the per-speed,
// older and frequency-response files in the program folder's "bin", the
// coefficient records built from them and sent at Init, and the files the
// calibration tools read and write.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "hardware/detection/DacUnipolar.h"
#include "hardware/detection/Scanner.h"
#include "hardware/interfaces/DspInterface.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/MapRecord.h"
#include "platform/testing/TestHome.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;
// Phases are degrees in the files and radians in the sent records: 90 degrees becomes 1.5708.
constexpr double kRad = 0.017453292519944444;

// The signal processor's queue as the scanner sees it: every block kept.
class RecordingDsp : public CiDsp {
 public:
  // Answering true reports the block as sent. The copy pushed here stays readable after the
  // scanner has reused or dropped its own block.
  bool SendDspCommand(const DspBlock& block) override {
    blocks.push_back(block);
    return true;
  }
  std::vector<DspBlock> blocks;
};

// Words 4 to 7 of a record hold floats as raw bits. Copying the bytes reads them back unchanged,
// where a cast would convert the stored number instead.
float Word(const CInterfaces::DspBlock& block, int word) {
  float f = 0;
  std::memcpy(&f, &block[size_t(word)], sizeof f);
  return f;
}

// Holds the surroundings a scanner needs: a recording signal processor, the DAC its record names
// and an empty "bin" folder. A test writes its files first and calls Make afterwards, because the
// files are read during Init.
class ScannerCalibrationTest : public testing::CanBusFixture {
 protected:
  ScannerCalibrationTest() {
    auto dsp = std::make_unique<RecordingDsp>();
    // The plain pointer is taken before the move, which leaves the unique_ptr empty. From then on
    // the registry owns the recorder and dsp_ only looks at it.
    dsp_ = dsp.get();
    InterfaceRegistry::Instance().Add(std::move(dsp));
    auto dac = std::make_unique<CDACUnipolar>();
    dac->AttachSystem(false);
    dac->ReadFieldsData(MapRecord{{"ID Available", std::string("HV1")}, {"Status", std::string()},
                                  {"Control Voltage", std::string("CAN1")}, {"Resolution", 12L},
                                  {"Control Reference", std::string("10")}, {"Maximum Input", 4095L},
                                  {"a1", 1.0}});
    dac->Init();
    CDACOle::Devices().Add(std::move(dac));
    // Files left by an earlier test would change which source a speed uses, so the folder is
    // emptied first. A folder that does not exist is no error here.
    std::filesystem::remove_all(bin_);
    std::filesystem::create_directories(bin_);
  }
  // The DAC list is reached through a static call and so outlives the fixture; without the
  // clearing, the next test would find two DACs named HV1.
  ~ScannerCalibrationTest() override {
    CDACOle::Devices().Clear();
    std::filesystem::remove_all(bin_);
  }
  // The axis goes into both the name and the "Axis" field. An empty status gives a working
  // scanner, and "Dummy" gives a simulated one.
  std::unique_ptr<CScanner> Make(const char* axis, const std::string& status = std::string()) {
    auto scanner = std::make_unique<CScanner>();
    scanner->AttachSystem(false);
    scanner->ReadFieldsData(MapRecord{{"ID Available", std::string("Scan") + axis}, {"Status", status},
                                      {"Kind", std::string("Galvo")}, {"Control", std::string("Dsp")},
                                      {"Control DAC", std::string("HV1")}, {"Maximum Input", 10.0},
                                      {"Minimum Input", -10.0}, {"Maximum Angle", 20.0}, {"Usable Angle", 16.0},
                                      {"Axis", std::string(axis)}, {"Maximum Speed", 13L}});
    // Cleared just before Init, so that the blocks seen afterwards come from this scanner alone.
    dsp_->blocks.clear();
    scanner->Init();
    return scanner;
  }
  // Binary mode keeps each "\n" a single byte. The temporary stream closes at the end of the
  // statement, so the text is on disk before a scanner reads it.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(bin_ + "/" + name, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string, so a test for non-empty text also shows
  // that the file exists.
  std::string Read(const std::string& name) {
    std::ifstream in(bin_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A response table from 0 to 10000 Hz: amplitude 1 to 2 and phase 0 to -100 degrees, linear.
  void WriteResponse(char axis) {
    Write(std::string("FRGA") + axis + ".BIN", "3\n0\n1\n0\n5000\n1.5\n-50\n10000\n2\n-100\n");
  }
  // The eleven blocks sent for a speed.
  std::vector<CInterfaces::DspBlock> SentFor(int speed) const {
    // Word 3 holds the speed counted from 0, so the thirteenth speed is asked for as 12. The order
    // of sending is kept, which lets a test use the position as the record number.
    std::vector<CInterfaces::DspBlock> out;
    for (const auto& b : dsp_->blocks)
      if (b[3] == speed) out.push_back(b);
    return out;
  }
  std::string bin_ = yrel::testing::TestHome() + "/bin";
  RecordingDsp* dsp_ = nullptr;
};

// A row of the log holds the speed index, the frequency, the X file and the Y file, with "NONE"
// for no file. The number in a file name is the index plus one: index 12 belongs to KFTX13A.BIN.
TEST_F(ScannerCalibrationTest, ALoggedFileCorrectsItsSpeedAndTheResponseTableTheOthers) {
  Write("KF_LOG.bin", "01\n01\n12\n1302.08\nKFTX13A.BIN\nNONE\n");
  // Coefficients at 1x, 2x and 3x the fundamental.
  Write("KFTX13A.BIN", "\"X13\"\n08\n3\n1302.08\n2\n90\n2604.16\n4\n180\n3906.25\n5\n30\n");
  WriteResponse('X');
  auto scanner = Make("x");
  EXPECT_TRUE(scanner->HasCalibrationLog());
  EXPECT_EQ(scanner->Row(12).file, "KFTX13A.BIN");
  // 13 speeds with 11 records each make 143 blocks; the speed with its own file is among them.
  ASSERT_EQ(dsp_->blocks.size(), 13u * 11u) << "every speed sends its eleven records";
  const auto logged = SentFor(12);
  ASSERT_EQ(logged.size(), 11u);
  for (int r = 0; r < 11; ++r) {
    EXPECT_EQ(logged[size_t(r)][0], 63);
    EXPECT_EQ(logged[size_t(r)][1], r);
    EXPECT_EQ(logged[size_t(r)][2], 0) << "axis code of X";
    EXPECT_EQ(logged[size_t(r)][8], 0);
  }
  // Record 0 carries the fundamental. The harmonics follow two to a record: order 1 in words 4 and
  // 5 of record 1, order 3 in words 6 and 7, while order 2 opens record 6.
  EXPECT_FLOAT_EQ(Word(logged[0], 4), 1302.08f);
  EXPECT_FLOAT_EQ(Word(logged[0], 5), 1.0f);
  // The correction is the inverse of the measured response: amplitude 2 is sent as 0.5. The phase
  // is turned into radians and divided by the order, so 180 degrees at order 2 becomes 1.5708.
  EXPECT_FLOAT_EQ(Word(logged[1], 4), 0.5f);  // order 1
  EXPECT_FLOAT_EQ(Word(logged[1], 5), float(90 * kRad));
  EXPECT_FLOAT_EQ(Word(logged[6], 4), 0.25f);  // order 2
  EXPECT_FLOAT_EQ(Word(logged[6], 5), float(180 * kRad / 2));
  EXPECT_FLOAT_EQ(Word(logged[1], 6), 0.2f);  // order 3
  EXPECT_FLOAT_EQ(Word(logged[1], 7), float(30 * kRad / 3));
  // This word belongs to order 5, for which the file has no coefficient, so it stays 0.
  EXPECT_EQ(Word(logged[2], 4), 0.0f);

  // Speed 12 (1041.67 Hz) from the table: orders 1 to 9 lie below 10000 Hz.
  const auto table = SentFor(11);
  const double f = 1041.6666666;
  // For k = 4 the order is 9 at 9375 Hz: the amplitude 1.9375 is sent as 0.516129 in word 4 of
  // record 3. The phase of -93.75 degrees divided by 9 gives -10.4167 degrees.
  for (int k = 0; k < 5; ++k) {
    const int n = 2 * k + 1;
    const double amplitude = 1 + n * f / 10000, phase = -100 * n * f / 10000;
    const auto& record = table[size_t(1 + k / 2)];
    EXPECT_NEAR(Word(record, k % 2 ? 6 : 4), 1 / amplitude, 1e-6) << n;
    EXPECT_NEAR(Word(record, k % 2 ? 7 : 5), phase * kRad / n, 1e-6) << n;
  }
  // Order 11 would need 11458.3 Hz, and the table ends at 10000 Hz; the value is left at 0 and not
  // extrapolated.
  EXPECT_EQ(Word(table[3], 6), 0.0f) << "order 11 lies past the table";
  EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(ScannerCalibrationTest, WithoutALogTheOlderFilesServeAndTheResponseTableWhereTheyAreMissing) {
  // Row 9 (651 Hz) reads code 01; every following coefficient is the next odd harmonic.
  Write("KFY01.BIN", "x\nx\n2\n651\n2\n45\n999\n4\n90\n");
  WriteResponse('Y');
  auto scanner = Make("Y");
  EXPECT_FALSE(scanner->HasCalibrationLog());
  // Falling back to the older files is reported even though the correction can still be built.
  EXPECT_TRUE(errors.Contains("Old Scanner Calibration"));
  const auto old = SentFor(9);
  ASSERT_EQ(old.size(), 11u);
  EXPECT_EQ(old[0][2], 1) << "axis code of Y";
  EXPECT_FLOAT_EQ(Word(old[0], 4), 651.0f);
  EXPECT_FLOAT_EQ(Word(old[1], 4), 0.5f);
  // The order comes from the position in the file: 999 Hz is not three times 651 Hz, yet the
  // second coefficient is used as order 3.
  EXPECT_FLOAT_EQ(Word(old[1], 6), 0.25f);
  EXPECT_FLOAT_EQ(Word(old[1], 7), float(90 * kRad / 3));
  // Speed 13 from the table: orders 1, 3, 5, 7 (9 x 1302.08 is past 10000 Hz).
  const auto fast = SentFor(12);
  ASSERT_EQ(fast.size(), 11u);
  // Word 6 of record 2 is order 7 at 9114.6 Hz, still inside the table; word 4 of record 3 is
  // order 9 at 11718.75 Hz, outside it.
  EXPECT_NE(Word(fast[2], 6), 0.0f);
  EXPECT_EQ(Word(fast[3], 4), 0.0f);
}

// An amplitude of 0 has no inverse, so one such coefficient makes the whole file unusable. A bad
// or missing file costs only its own source: the message is logged and the response table takes
// over.
TEST_F(ScannerCalibrationTest, BadFilesAreReportedAndTheNextSourceServes) {
  struct Case {
    const char* logged;      // the X file the log names for speed 1
    const char* contents;    // of that file, or null for none
    std::string message;
  } cases[] = {
      {"KFTX01A.BIN", "\"X01\"\n08\n2\n4.069\n1\n0\n8.13\n0\n0\n", bin_ + "/KFTX01A.BIN has a wrong value\n"},
      {"KFTX01A.BIN", nullptr, bin_ + "/KFTX01A.BIN unable to open"},
      {"A.\\..\\..\\KFTX01A.BIN", nullptr, "bin\\A.\\..\\..\\KFTX01A.BIN unable to open"},  // never outside "bin"
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(bin_);
    std::filesystem::create_directories(bin_);
    Write("KF_LOG.bin", std::string("01\n01\n0\n4.07\n") + c.logged + "\nNONE\n");
    if (c.contents) Write(c.logged, c.contents);
    WriteResponse('X');
    // Otherwise a message from the previous case could satisfy this one.
    errors.Clear();
    auto scanner = Make("X");
    EXPECT_TRUE(errors.Contains(c.message)) << c.message;
    const auto sent = SentFor(0);
    ASSERT_EQ(sent.size(), 11u) << "the response table serves instead";
    // The table gives 0.999593 here, while the amplitude of 1 in the first case's file would give
    // exactly 1. The tolerance is small enough to tell the two sources apart.
    EXPECT_NEAR(Word(sent[1], 4), 1 / (1 + 4.069010415625 / 10000), 1e-6);
  }
  // An empty table builds nothing, and nothing is sent.
  std::filesystem::remove_all(bin_);
  std::filesystem::create_directories(bin_);
  Write("KF_LOG.bin", "00\n00\n");
  errors.Clear();
  auto scanner = Make("X");
  EXPECT_TRUE(dsp_->blocks.empty());
  EXPECT_TRUE(errors.Contains(bin_ + "/FRGAX.BIN unable to open"));
}

TEST_F(ScannerCalibrationTest, CalibrationToolsWriteAndReadPerSpeedFilesAndTheLog) {
  // The log names a Y file for speeds 3 and 5; this scanner is X.
  Write("KF_LOG.bin", "02\n02\n3\n32.55\nNONE\nKFTY04A.BIN\n5\n130.21\nNONE\nKFTY06A.BIN\n");
  WriteResponse('X');
  auto scanner = Make("X");
  const std::vector<Coefficient> coefficients = {{130.2083333, 2, 10}, {390.625, 4, 20}};
  // Writing the coefficients also enters the file's name in the log, so both files are checked
  // below.
  ASSERT_TRUE(scanner->SetSpecialCalibrationCoeff(5, 8, coefficients));
  EXPECT_EQ(Read("KFTX06A.BIN"), "\"X06\"\n08\n2\n130.208333\n2.000000\n10.000000\n390.625000\n4.000000\n20.000000\n");
  // Only the X name of row 5 changes; its frequency, the Y names and row 3 stay as they were.
  EXPECT_EQ(Read("KF_LOG.bin"), "02\n02\n3\n32.55\nNONE\nKFTY04A.BIN\n5\n130.21\nKFTX06A.BIN\nKFTY06A.BIN\n");
  EXPECT_EQ(scanner->GetSpecialCalibrationCoeffCount(5), 2);
  // The count goes in as the room the caller has and comes back as the number read.
  int clock = 0, count = 2;
  std::vector<Coefficient> read;
  ASSERT_TRUE(scanner->GetSpecialCalibrationCoeff(5, &clock, &count, read));
  EXPECT_EQ(clock, 8);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(read[1], (Coefficient{390.625, 4, 20}));
  count = 1;
  EXPECT_FALSE(scanner->GetSpecialCalibrationCoeff(5, &clock, &count, read)) << "more than the capacity";
  EXPECT_FALSE(scanner->GetSpecialCalibrationCoeff(2, &clock, &count, read)) << "speed without a file";
  // Valid speeds are 0 to 12, so 13 is the first one refused.
  EXPECT_FALSE(scanner->SetSpecialCalibrationCoeff(13, 8, coefficients));

  // Count 0: the speed's name becomes "NONE"; the line stays for the other
  // axis's file, and a scanner made anew reads no file for the speed.
  ASSERT_TRUE(scanner->SetSpecialCalibrationCoeff(5, 8, {}));
  EXPECT_EQ(scanner->Row(5).file, "NONE");
  EXPECT_EQ(Read("KF_LOG.bin"), "02\n02\n3\n32.55\nNONE\nKFTY04A.BIN\n5\n130.21\nNONE\nKFTY06A.BIN\n");
  EXPECT_FALSE(Read("KFTX06A.BIN").empty()) << "the file stays on disk";
  EXPECT_EQ(Make("X")->Row(5).file, "NONE");
  // A line that names only this axis's file is dropped.
  Write("KF_LOG.bin", "01\n01\n7\n325.52\nKFTX08A.BIN\nNONE\n");
  auto again = Make("X");
  ASSERT_TRUE(again->SetSpecialCalibrationCoeff(7, 8, {}));
  // With its only row gone, both counts at the head of the log fall to zero.
  EXPECT_EQ(Read("KF_LOG.bin"), "00\n00\n");

  // Sent directly, without files: the same records; an amplitude of 0 sends nothing.
  dsp_->blocks.clear();
  ASSERT_TRUE(scanner->SetSpecialCalibrationCoeff2DSP(4, 0, {{65.1, 2, 0}, {130.2, 4, 90}}));
  ASSERT_EQ(dsp_->blocks.size(), 11u);
  EXPECT_FLOAT_EQ(Word(dsp_->blocks[6], 4), 0.25f);
  dsp_->blocks.clear();
  // The first coefficient is good, but nothing of it is sent: the values are checked before the
  // first block goes out.
  EXPECT_FALSE(scanner->SetSpecialCalibrationCoeff2DSP(4, 0, {{65.1, 2, 0}, {130.2, 0, 90}}));
  EXPECT_TRUE(dsp_->blocks.empty());
  EXPECT_TRUE(errors.Contains("coefficient has a wrong value\n"));
}

// The table file announces 120 points and holds them all, so the hundred found below comes from
// the reader's limit and not from a short file.
TEST_F(ScannerCalibrationTest, ResponseTablesAreReadUpToAHundredAndWrittenAlsoWhenSimulated) {
  std::string many = "120\n";
  for (int i = 0; i < 120; ++i) many += std::to_string(100 * i) + "\n1\n0\n";
  Write("FRGAX.BIN", many);
  // The single point has amplitude 0, which is refused here as in the per-speed files.
  Write("FRGAX.OPT", "1\n10\n0\n5\n");
  Write("KF_LOG.bin", "00\n00\n");
  auto scanner = Make("X");
  std::vector<Coefficient> table;
  ASSERT_TRUE(scanner->GetCalibrationTable(table));
  EXPECT_EQ(table.size(), 100u);
  EXPECT_EQ(scanner->ResponseTable().size(), 100u);
  errors.Clear();
  EXPECT_FALSE(scanner->GetOptCalibrationTable(table));
  EXPECT_TRUE(errors.Contains(bin_ + "/FRGAX.OPT has a wrong value\n"));
  ASSERT_TRUE(scanner->WriteOptCalibrationTableToFile({{10, 0.5, -5}}));
  EXPECT_EQ(Read("FRGAX.OPT"), "1\n10.000000\n0.500000\n-5.000000\n");

  // "Dummy" makes the scanner simulated. It reads no table although FRGAX.BIN still holds points,
  // but it does write one.
  auto simulated = Make("X", "Dummy");
  EXPECT_EQ(simulated->GetSpecialCalibrationFreqIndexMax(), 0);
  EXPECT_EQ(simulated->GetSpecialCalibrationCoeffCount(0), 0);
  ASSERT_TRUE(simulated->GetCalibrationTable(table));
  EXPECT_TRUE(table.empty());
  ASSERT_TRUE(simulated->WriteCalibrationTableToFile({{1, 2, 3}}));
  EXPECT_EQ(Read("FRGAX.BIN"), "1\n1.000000\n2.000000\n3.000000\n");
  EXPECT_TRUE(dsp_->blocks.empty()) << "a simulated scanner sends nothing";
}

}  // namespace
}  // namespace yrel::hardware
