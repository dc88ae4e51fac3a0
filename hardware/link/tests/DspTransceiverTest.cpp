/*
 * Runs the transceiver against the simulated board, from firmware download through commands,
 * queries and image grabs to link failures. A test opens the link and downloads a program, which
 * starts the worker that carries commands out and brings answers, events and image data back. For
 * a grab the scan is configured first, the receiver is started next and the unit's scan last;
 * pieces are then taken and released one by one. Tests about timeouts install a manual clock
 * before the worker starts and move it by hand, waiting first until the threads concerned are
 * blocked on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "hardware/interfaces/ScsiLink.h"
#include "hardware/link/DspTransceiver.h"
#include "hardware/testing/BoardFixture.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/instrument/Specimen.h"

using namespace yrel::hardware;
using yrel::instrument::BoardFault;
using yrel::instrument::ProgramImage;

namespace {

class TransceiverTest : public yrel::hardware::testing::BoardFixture {
 protected:
  // Leaves the transceiver running on an initialised link. The ASSERT macros return only from this
  // function, so a failure here does not by itself end the calling test.
  void Open(const ProgramImage& image = ProgramImage()) {
    ScsiLinkRecord record;
    record.name = "SCSI1";
    link = std::make_unique<CiSCSI>(record);
    ASSERT_TRUE(link->Init());
    program = yrel::hardware::testing::WriteProgramFile("dsp.out", image);
    transceiver = std::make_unique<CDspTransceiver>("Dsp1");
    transceiver->SetTickPeriod(80e-9);
    ASSERT_TRUE(transceiver->DownloadFirmware(program, link.get()));
  }
  void TearDown() override {
    // The transceiver goes first because it was given a plain pointer to the link.
    transceiver.reset();
    link.reset();
  }
  DspCommand Cmd(int id, int number, std::initializer_list<int32_t> p) {
    DspCommand c(id, number);
    int i = 0;
    for (int32_t v : p) c.SetParameter(i++, v);
    return c;
  }
  // One track of `channels` channels, `pixels` x `lines` frames, 8 bits, at `hz` lines per second.
  void Configure(int pixels, int lines, int channels, float hz) {
    // The order of these commands is kept by every test that scans: tracks, data sources, speed,
    // then positioning, all before C_SCAN_START.
    ASSERT_TRUE(transceiver->SendDsp(Cmd(C_SET_TRACK_COUNT, 0, {1, 0, -1, -1, -1})));
    ASSERT_TRUE(transceiver->SendDsp(Cmd(C_SET_DATA_SOURCES, 0, {0, channels, 0, 1, -1, -1})));
    DspCommand speed(C_SET_SCAN_SPEED);
    speed.SetFloat(0, hz);
    ASSERT_TRUE(transceiver->SendDsp(speed));
    // The command number selects the axis: 0 carries the pixels of a line, 1 the lines of a frame.
    ASSERT_TRUE(transceiver->SendDsp(Cmd(C_PREP_SCAN_POSITIONING, 0, {4095, 2048, pixels})));
    ASSERT_TRUE(transceiver->SendDsp(Cmd(C_PREP_SCAN_POSITIONING, 1, {4095, 2048, lines})));
  }
  // Runs one complete frame and returns its bytes. On a timeout the result is shorter than the
  // frame, which callers detect by its size.
  std::vector<uint8_t> Grab(int pixels, int lines, int channels) {
    const uint32_t lineBytes = uint32_t(pixels * channels);
    // Widened before multiplying so that the product is formed in 64 bits.
    const int64_t frame = int64_t(lineBytes) * lines;
    // The receiver has to be ready before the scan starts sending. For 256 pixels, 64 lines and
    // one channel this announces 16384 bytes in lines of 256.
    EXPECT_TRUE(transceiver->StartGrab(frame, frame, frame, lineBytes, lineBytes * 1000.0, 0.5));
    EXPECT_TRUE(transceiver->SendDsp(Cmd(C_SCAN_START, 0, {0, 1, 0, 0, 0, int32_t(lineBytes), int32_t(lineBytes)})));
    std::vector<uint8_t> image;
    while (int64_t(image.size()) < frame) {
      GrabPiece piece;
      // Leaving the loop on a timeout keeps a stalled transfer from hanging the test.
      if (!transceiver->WaitForPiece(10.0, &piece)) break;
      // The bytes are copied before the release, since the piece's buffer may be filled again
      // afterwards.
      image.insert(image.end(), piece.data, piece.data + piece.length);
      EXPECT_TRUE(transceiver->ReleasePiece(piece.handle));
    }
    return image;
  }

  // Declared before the transceiver and therefore destroyed after it.
  std::unique_ptr<CiSCSI> link;
  std::unique_ptr<CDspTransceiver> transceiver;
  std::string program;
};

TEST_F(TransceiverTest, FirmwareGoesOutInChunksAndTheProgramAnswersItsQueries) {
  ProgramImage image;
  // The program file is 64 bytes longer than its code, which makes the total a round 25000.
  image.codeBytes = 25000 - 64;
  Open(image);
  EXPECT_EQ(board().FirmwareBytesReceived(), 25000u);
  EXPECT_TRUE(board().ProgramRunning());
  uint8_t reset[28] = {};
  ASSERT_TRUE(transceiver->QueryDsp(Cmd(C_RESET, 0, {101}), reset, 28, 5.0));
  EXPECT_EQ(reset[12], image.boardCode);
  EXPECT_EQ(reset[20], image.palRevision);
  char version[512] = {};
  ASSERT_TRUE(transceiver->QueryDsp(Cmd(C_TELL_VERSION, 0, {512}), version, 512, 5.0));
  EXPECT_EQ(std::string(version), image.versionText);
  uint8_t secrets[12] = {};
  ASSERT_TRUE(transceiver->QueryDsp(Cmd(C_GET_DSP_SECRETS, 0, {}), secrets, 12, 5.0));
  // The version sits in the first two bytes, low byte first.
  EXPECT_EQ(secrets[0] | secrets[1] << 8, int(image.programVersion));
}

TEST_F(TransceiverTest, FirmwareWritesAreTenKilobyteChunks) {
  ScsiLinkRecord record;
  link = std::make_unique<CiSCSI>(record);
  ASSERT_TRUE(link->Init());
  ProgramImage image;
  image.codeBytes = 25000 - 64;
  program = yrel::hardware::testing::WriteProgramFile("dsp.out", image);
  transceiver = std::make_unique<CDspTransceiver>("Dsp1");
  // Drops the transfers made by the link's Init, so the log begins with the download.
  board().ClearTransferLog();
  ASSERT_TRUE(transceiver->DownloadFirmware(program, link.get()));
  // The worker has to end before the log is walked; otherwise it could still add transfers.
  transceiver->Stop();
  std::vector<uint32_t> writes;
  for (const auto& t : board().TransferLog())
    if (t.write) writes.push_back(t.payload);
  ASSERT_GE(writes.size(), 4u);
  // One 512-byte write comes first, then the program: 10240 + 10240 + 4520 = 25000. Later writes
  // are left out of the comparison.
  EXPECT_EQ(std::vector<uint32_t>(writes.begin(), writes.begin() + 4), (std::vector<uint32_t>{512, 10240, 10240, 4520}));
}

// A download that must fail, with the beginning of the message it must report.
struct DownloadFailure {
  const char* what;
  uint32_t interfaceVersion;
  bool missingFile;
  const char* report;
};

TEST_F(TransceiverTest, DownloadFailuresAreReported) {
  const DownloadFailure cases[] = {
      {"missing file", 2050, true, "Can not open electronics unit firmware file "},
      {"obsolete interface firmware", 2001, false, "Obsolete DRVK firmware V2.001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    yrel::instrument::BoardIdentity id;
    id.firmwareVersion = c.interfaceVersion;
    // The identity has to be in place before the new link is initialised below.
    board().Reset(id);
    errors.Clear();
    link = std::make_unique<CiSCSI>(ScsiLinkRecord());
    ASSERT_TRUE(link->Init());
    transceiver = std::make_unique<CDspTransceiver>("Dsp1");
    std::string path = c.missingFile ? "/nonexistent/dsp.out" : yrel::hardware::testing::WriteProgramFile("dsp.out");
    EXPECT_FALSE(transceiver->DownloadFirmware(path, link.get()));
    EXPECT_FALSE(transceiver->IsRunning());
    bool found = false;
    // Matches at position 0 only, so the message must begin with the report but may go on, for
    // example with a path.
    for (const auto& t : errors.Texts()) found |= t.rfind(c.report, 0) == 0;
    EXPECT_TRUE(found);
    EXPECT_FALSE(transceiver->SendDsp(DspCommand(C_SCAN_STOP)));
    EXPECT_TRUE(errors.Contains("There is no connection to the electronics unit"));
  }
}

TEST_F(TransceiverTest, GrabDeliversTheSpecimenFrameWithTimestamps) {
  Open();
  const int pixels = 256, lines = 64;
  Configure(pixels, lines, 1, 2000.0f);
  auto image = Grab(pixels, lines, 1);
  ASSERT_EQ(image.size(), size_t(pixels * lines));
  EXPECT_EQ(transceiver->State(), CDspTransceiver::kIdle);
  EXPECT_EQ(transceiver->Timestamps().Count(), 1);  // one time point
  // A bead centre is far brighter than the background.
  const int bx = int(yrel::instrument::Specimen::BeadX(5) * pixels);
  const int by = int(yrel::instrument::Specimen::BeadY(5) * lines);
  double bead = 0, background = 0;
  for (int dx = -1; dx <= 1; ++dx) bead += image[size_t(by * pixels + bx + dx)];
  for (int x = 0; x < 8; ++x) background += image[size_t(x)];
  EXPECT_GT(bead / 3, 20 * (background / 8 + 0.5));
  // The next scan draws noise of its own; the same noise seed before two
  // scans gives the same image.
  auto again = Grab(pixels, lines, 1);
  EXPECT_NE(again, image);
  board().SetNoiseSeed(5);
  auto seeded = Grab(pixels, lines, 1);
  board().SetNoiseSeed(5);
  EXPECT_EQ(Grab(pixels, lines, 1), seeded);
}

TEST_F(TransceiverTest, FreeRunningUnitNumbersEveryLineInOrder) {
  Open();
  const int pixels = 64, lines = 300;
  Configure(pixels, lines, 1, 1.0f);  // paced, this frame would take minutes
  board().SetFreeRunning(true);
  auto image = Grab(pixels, lines, 1);
  board().SetFreeRunning(false);
  ASSERT_EQ(image.size(), size_t(pixels * lines));
  for (int line = 0; line < lines; ++line) {
    const uint8_t* at = image.data() + size_t(line) * pixels;
    uint64_t number = 0;
    // In free-running mode each line starts with its number as eight bytes, low byte first, and
    // the rest is zero. A lost, repeated or swapped line therefore fails at its own index.
    for (int b = 0; b < 8; ++b) number |= uint64_t(at[b]) << (8 * b);
    ASSERT_EQ(number, uint64_t(line)) << "line " << line;
    for (int x = 8; x < pixels; ++x) ASSERT_EQ(at[x], 0) << "line " << line << " sample " << x;
  }
}

TEST_F(TransceiverTest, StopRequestDrainsToIdle) {
  Open();
  Configure(128, 16, 1, 1000.0f);
  // An unbounded grab has no byte count that ends it; 2048 is one frame of 128 by 16.
  ASSERT_TRUE(transceiver->StartGrab(CDspTransceiver::kUnbounded, 2048, 2048, 128, 128000.0, 0.5));
  ASSERT_TRUE(transceiver->SendDsp(Cmd(C_SCAN_START, 0, {1, 1, 0, 0, 0, 128, 128})));
  GrabPiece piece;
  ASSERT_TRUE(transceiver->WaitForPiece(10.0, &piece));
  ASSERT_TRUE(transceiver->ReleasePiece(piece.handle));
  // Both sides need telling: this call ends the receiver's grab, the command below halts the unit.
  transceiver->RequestGrabStop();
  ASSERT_TRUE(transceiver->SendDsp(DspCommand(C_SCAN_STOP)));
  for (int i = 0; i < 5000 && transceiver->State() != CDspTransceiver::kIdle; ++i) Sleep(2);  // slow under a loaded machine
  EXPECT_EQ(transceiver->State(), CDspTransceiver::kIdle);
  EXPECT_FALSE(board().Scanning());
  // The unit's halt event came back.
  std::vector<YrelDspEvent> events(size_t(transceiver->Events().Count()));
  ASSERT_TRUE(transceiver->Events().Remove(events.data(), long(events.size())));
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.front().eEventType, eYrelDspEventScanRunning);
  EXPECT_EQ(events.back().eEventType, eYrelDspEventScanHalted);
}

// A transfer fault and the message it must produce.
struct LinkFault {
  const char* what;
  BoardFault fault;
  const char* report;
};

TEST_F(TransceiverTest, TransferFaultsEndTheWorkerAndLaterCommandsFail) {
  const LinkFault cases[] = {
      {"write", BoardFault::WriteFailure, "SCSI Write Error"},
      {"read", BoardFault::ReadFailure, "SCSI Read Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    board().Reset();
    errors.Clear();
    Open();
    // No command is sent after this; the worker runs into the fault through its own traffic.
    board().InjectFault(c.fault);
    // Gives the worker about two seconds to notice the fault and end.
    for (int i = 0; i < 1000 && transceiver->IsRunning(); ++i) Sleep(2);
    EXPECT_FALSE(transceiver->IsRunning());
    EXPECT_TRUE(errors.Contains(c.report));
    EXPECT_TRUE(errors.Contains("Terminating connection to electronics unit"));
    EXPECT_FALSE(transceiver->SendDsp(DspCommand(C_SET_USER_DAC)));
    EXPECT_TRUE(errors.Contains("Unable to send command"));
    GrabPiece piece;
    EXPECT_FALSE(transceiver->WaitForPiece(0.0, &piece));
  }
}

TEST_F(TransceiverTest, WrongAnswerIsReportedAndTheQueryGivesUp) {
  yrel::platform::ManualClock clock;
  Open();
  board().InjectFault(BoardFault::WrongAnswer);
  // The query thread writes through a reference to this buffer, so the query must be finished
  // before it is used again.
  uint8_t reset[28];
  auto query = std::async(std::launch::async,
                          [&] { return transceiver->QueryDsp(Cmd(C_RESET, 0, {101}), reset, 28, 5.0); });
  // Time may move only once both threads are blocked; advancing earlier could miss the start of
  // the query's 5 s wait.
  ASSERT_TRUE(clock.WaitForTimedWaiters(2));
  // The wrong answer is in before the query's time runs out, so it cannot
  // arrive during the next query.
  for (int i = 0; i < 1000000 && !errors.Contains("Wrong Answer"); ++i) Sleep(0);
  ASSERT_TRUE(errors.Contains("Wrong Answer"));
  clock.Advance(5001);
  EXPECT_FALSE(query.get());
  EXPECT_TRUE(errors.Contains("Wrong Answer"));
  // The next query is answered normally.
  EXPECT_TRUE(transceiver->QueryDsp(Cmd(C_RESET, 0, {101}), reset, 28, 5.0));
}

TEST_F(TransceiverTest, ALateAnswerNeverLandsInALaterQuery) {
  yrel::platform::ManualClock clock;
  Open();
  // The answer comes 8 s after its query, which gives up after 5 s. The two advances add up to
  // 8001 ms, so the answer falls due just before the third query.
  board().SetLateAnswerMs(8000);
  board().InjectFault(BoardFault::LateAnswer);
  uint8_t reset[28];
  auto late = std::async(std::launch::async,
                         [&] { return transceiver->QueryDsp(Cmd(C_RESET, 0, {101}), reset, 28, 5.0); });
  ASSERT_TRUE(clock.WaitForTimedWaiters(2));
  clock.Advance(5001);
  EXPECT_FALSE(late.get());
  // The next queries are answered at once; the late answer comes in between.
  uint8_t secrets[12];
  // With this filler, a query that reports success without writing its answer fails the version
  // check.
  std::memset(secrets, 0xCC, sizeof(secrets));
  ASSERT_TRUE(transceiver->QueryDsp(Cmd(C_GET_DSP_SECRETS, 0, {}), secrets, 12, 5.0));
  EXPECT_EQ(secrets[0] | secrets[1] << 8, int(ProgramImage().programVersion));
  clock.Advance(3000);
  // This query's answer comes in the same response set as the late one.
  std::memset(secrets, 0xCC, sizeof(secrets));
  ASSERT_TRUE(transceiver->QueryDsp(Cmd(C_GET_DSP_SECRETS, 0, {}), secrets, 12, 5.0));
  EXPECT_EQ(secrets[0] | secrets[1] << 8, int(ProgramImage().programVersion));
  uint8_t again[28] = {};
  ASSERT_TRUE(transceiver->QueryDsp(Cmd(C_RESET, 0, {101}), again, 28, 5.0));
  EXPECT_EQ(again[12], ProgramImage().boardCode);
  // A late answer to a query that gave up is expected, unlike an answer to the wrong command, and
  // must not be reported.
  EXPECT_FALSE(errors.Contains("Wrong Answer"));
}

TEST_F(TransceiverTest, OfflineLinkRefusesUnlessSimulated) {
  Open();
  transceiver->SetLinkOffline(true);
  // The argument decides whether commands are still accepted: true lets them succeed, false makes
  // commands and queries fail.
  EXPECT_TRUE(transceiver->SendDsp(DspCommand(C_SET_USER_DAC)));
  transceiver->SetLinkOffline(false);
  EXPECT_FALSE(transceiver->SendDsp(DspCommand(C_SET_USER_DAC)));
  uint8_t reset[28];
  EXPECT_FALSE(transceiver->QueryDsp(Cmd(C_RESET, 0, {101}), reset, 28, 5.0));
}

TEST_F(TransceiverTest, ClientThatNeverReleasesIsReportedAndDataIsDiscarded) {
  yrel::platform::ManualClock clock;
  Open();
  Configure(128, 16, 1, 1000.0f);
  ASSERT_TRUE(transceiver->StartGrab(CDspTransceiver::kUnbounded, 2048, 2048, 128, 128000.0, 0.5));
  ASSERT_TRUE(transceiver->SendDsp(Cmd(C_SCAN_START, 0, {1, 1, 0, 0, 0, 128, 128})));
  // The unit produces while nobody takes the pieces: both buffers stay held
  // and the worker waits for a free one.
  for (int i = 0; i < 100000 && !board().Scanning(); ++i) Sleep(0);
  ASSERT_TRUE(board().Scanning());
  // A short advance lets the worker fill the buffers and block, but is far too little to count as
  // an unresponsive client.
  clock.Advance(100);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_FALSE(transceiver->ErrorFlag());
  // Each step passes the 10 s the worker waits for a free buffer.
  for (int i = 0; i < 100 && !transceiver->ErrorFlag(); ++i) {
    clock.Advance(10001);
    // The result is ignored on purpose: once the worker has given up, nobody waits on the clock
    // and the call just ends after 100 ms.
    clock.WaitForTimedWaiters(1, std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(errors.Contains("Data receiver client is not responding"));
  EXPECT_TRUE(transceiver->ErrorFlag());
  GrabPiece next;
  // After the error no piece is handed out, although none was ever taken.
  EXPECT_FALSE(transceiver->WaitForPiece(0.0, &next));
}

}  // namespace
