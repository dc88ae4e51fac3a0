// The serial line of the digital frame grabber's camera on the simulated
// camera: the port's settings, commands and their replies, time-outs with
// their purge, one command at a time; and the camera's command values.
#include "dataserver/camera/drivers/CameraSerialPort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/camera/drivers/HamamatsuCamera.h"
#include "platform/base/CommApi.h"
#include "platform/base/FileApi.h"
#include "platform/base/ManualClock.h"
#include "platform/instrument/SerialCamera.h"

namespace {

using yrel::instrument::CameraReplies;
using yrel::instrument::SerialCamera;

// The port talks to one simulated camera shared by the whole process, so it is reset before and
// after each test to keep replies and noted commands from leaking into the next. Tests of
// time-outs put a ManualClock in place and run the query through OnTheClock(), which moves that
// time on from a second thread while the query blocks.
class CameraSerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override { SerialCamera::Instance().Reset(); }
  void TearDown() override { SerialCamera::Instance().Reset(); }
  // Runs work while the test clock advances 10 ms whenever a thread waits on it.
  template <class Work>
  static void OnTheClock(yrel::platform::ManualClock& clock, Work work) {
    // Atomic because the test's thread sets it while the other one polls it.
    std::atomic<bool> done{false};
    // The clock moves only while somebody waits on it, so time can't run ahead of the work. The 20
    // ms limit brings the loop back to look at done when no one is waiting any more.
    std::thread advancer([&] {
      while (!done)
        if (clock.WaitForTimedWaiters(1, std::chrono::milliseconds(20))) clock.Advance(10);
    });
    // Runs on the calling thread, so only the clock is driven from elsewhere.
    work();
    // Must come before the join, or the loop would never end.
    done = true;
    advancer.join();
  }
};

TEST_F(CameraSerialPortTest, ThePortOpensWithTheCamerasLineSettingsAndOnlyOnce) {
  CCameraSerialPort port;
  ASSERT_TRUE(port.OpenPort(2));
  const DCB dcb = SerialCamera::Instance().LastState();
  EXPECT_EQ(dcb.BaudRate, 9600u);
  EXPECT_EQ(dcb.ByteSize, 8);
  EXPECT_EQ(dcb.Parity, NOPARITY);
  EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
  EXPECT_EQ(dcb.fOutxCtsFlow, 1u);
  EXPECT_EQ(dcb.fRtsControl, static_cast<DWORD>(RTS_CONTROL_HANDSHAKE));
  EXPECT_EQ(dcb.fDtrControl, static_cast<DWORD>(DTR_CONTROL_ENABLE));
  EXPECT_EQ(dcb.XonChar, 0x11);
  EXPECT_EQ(dcb.XoffChar, 0x13);
  const COMMTIMEOUTS timeouts = SerialCamera::Instance().LastTimeouts();
  // With this value and zero read totals Win32 hands over whatever has arrived without waiting, so
  // the wait for a reply is up to Query.
  EXPECT_EQ(timeouts.ReadIntervalTimeout, MAXDWORD) << "reads return at once";
  EXPECT_EQ(timeouts.WriteTotalTimeoutConstant, 200u);
  EXPECT_GE(SerialCamera::Instance().PurgeCount(), 1);
  CCameraSerialPort second;
  EXPECT_FALSE(second.OpenPort(2)) << "not shared";
  EXPECT_FALSE(second.OpenPort(3)) << "no device on port 3";
  EXPECT_EQ(CreateFileA("COM2", GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE)
      << "an existing device only";
  port.ClosePort();
  // Closing frees the device, and an object whose earlier attempts failed can still open it.
  EXPECT_TRUE(second.OpenPort(2));
}

TEST_F(CameraSerialPortTest, AQueryAwaitsOneReplyLinePerCarriageReturn) {
  CCameraSerialPort port;
  ASSERT_TRUE(port.OpenPort(2));
  char reply[100];
  // Two carriage returns mean two reply lines; stopping at the first would leave "SPX 4" in the
  // line as the answer to the next command.
  ASSERT_TRUE(port.Query("SMD S\rSPX 4\r", reply, sizeof reply, 1000));
  EXPECT_STREQ(reply, "SMD S\rSPX 4\r");
  // A size of 4 leaves room for three characters and the ending zero, so the reply's carriage
  // return is dropped.
  ASSERT_TRUE(port.Query("INI\r", reply, 4, 1000));
  EXPECT_STREQ(reply, "INI") << "at most size - 1 characters";
  // The camera notes one entry per line without its return, so the first query counts as two.
  EXPECT_EQ(SerialCamera::Instance().Commands(), (std::vector<std::string>{"SMD S", "SPX 4", "INI"}));
  EXPECT_EQ(SerialCamera::Instance().State().binning, 1) << "INI starts the camera over";
  EXPECT_FALSE(CCameraSerialPort().Query("INI\r", reply, sizeof reply, 1000)) << "no port";
}

TEST_F(CameraSerialPortTest, ASilentLateOrUnendedReplyFailsAfterTheTimeOutAndPurges) {
  const struct {
    const char* what;
    CameraReplies replies;
  } cases[] = {{"silent", CameraReplies::kSilent},
               {"late", CameraReplies::kLate},
               {"without its return", CameraReplies::kWithoutReturn}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SerialCamera::Instance().Reset();
    // A new clock for each case, in place before the port opens.
    yrel::platform::ManualClock clock;
    CCameraSerialPort port;
    ASSERT_TRUE(port.OpenPort(2));
    SerialCamera::Instance().SetReplies(c.replies);
    // Opening the port purges as well, so the count is taken after it and only the query's own
    // purge can raise it.
    const int purges = SerialCamera::Instance().PurgeCount();
    const uint64_t start = clock.Now();
    char reply[100];
    BOOL answered = TRUE;
    OnTheClock(clock, [&] { answered = port.Query("SHT 93\r", reply, sizeof reply, 1000); });
    EXPECT_FALSE(answered);
    EXPECT_GE(clock.Now() - start, 1000u);
    // Time moves in steps of 10 ms, so the query may overrun a little; a second full wait would go
    // past this bound.
    EXPECT_LT(clock.Now() - start, 1100u);
    EXPECT_GT(SerialCamera::Instance().PurgeCount(), purges);
    // What the camera says late does not answer the next command.
    SerialCamera::Instance().SetReplies(CameraReplies::kNormal);
    // Two seconds bring the late reply in before the next command goes out. Taken as an answer it
    // would read "SHT 93", not "SFD F".
    clock.Advance(2000);
    OnTheClock(clock, [&] { answered = port.Query("SFD F\r", reply, sizeof reply, 1000); });
    EXPECT_TRUE(answered);
    EXPECT_STREQ(reply, "SFD F\r");
  }
}

TEST_F(CameraSerialPortTest, CommandsFromTwoThreadsDoNotInterleave) {
  CCameraSerialPort port;
  ASSERT_TRUE(port.OpenPort(2));
  std::atomic<int> wrong{0};
  // The camera echoes each command, so a reply that differs from the command belongs to the other
  // thread or is cut short. Each thread has its own buffer; only the port and the counter are
  // shared.
  auto run = [&](const char* command) {
    char reply[100];
    for (int i = 0; i < 200; ++i)
      if (!port.Query(command, reply, sizeof reply, 1000) || std::string(reply) != command) ++wrong;
  };
  std::thread a(run, "SMD S\rSPX 2\r"), b(run, "SHT 93\r");
  a.join();
  b.join();
  EXPECT_EQ(wrong, 0);
  const auto commands = SerialCamera::Instance().Commands();
  // The replies alone don't show how the lines went out, so the camera's own record is searched as
  // well: an "SHT 93" right after "SMD S" would mean that a command was split.
  for (size_t i = 0; i < commands.size(); ++i)
    if (commands[i] == "SMD S") {
      ASSERT_LT(i + 1, commands.size());
      EXPECT_EQ(commands[i + 1], "SPX 2") << "a command's lines stay together";
    }
}

TEST(HamamatsuCameraTest, BinningFactorsGiveTheCamerasModeAndTheResidualFactors) {
  // One mode serves both axes, and mode times residual gives back each factor: 6 is 2 times 3, and
  // 4 by 8 is mode 4 with 1 and 2 left over. For 3 by 2 no larger mode divides both, so mode 1
  // leaves everything to the residuals.
  const struct {
    int x, y, mode, rx, ry;
    const char* command;
  } cases[] = {{1, 1, 1, 1, 1, "SMD N\r"}, {6, 6, 2, 3, 3, "SMD S\rSPX 2\r"}, {16, 16, 8, 2, 2, "SMD S\rSPX 8\r"},
               {3, 2, 1, 3, 2, "SMD N\r"},  {4, 8, 4, 1, 2, "SMD S\rSPX 4\r"}};
  for (const auto& c : cases) {
    const hamamatsu::BinningMode m = hamamatsu::ModeOf(c.x, c.y);
    EXPECT_EQ(m.mode, c.mode) << c.x << "x" << c.y;
    EXPECT_EQ(m.residualX, c.rx);
    EXPECT_EQ(m.residualY, c.ry);
    EXPECT_STREQ(hamamatsu::ModeCommand(m.mode), c.command);
  }
}

TEST(HamamatsuCameraTest, ExposureTimesBecomeShortLongOrExternalCounts) {
  // The same ten seconds go out as FBL without sim and as EST with it. Counts are bounded at both
  // ends: zero seconds still give SHT 1, and 100 s stop at 93600, close to the 93545 of ten
  // seconds.
  const struct {
    double seconds;
    int mode;
    bool sim;
    std::vector<std::string> commands;
  } cases[] = {
      {0.01, 1, false, {"AMD N\r", "NMD S\r", "SHT 93\r"}},
      {1.0, 1, false, {"AMD N\r", "NMD F\r", "FBL 9\r"}},
      {10.0, 1, true, {"AMD E\r", "EMD E\r", "EST 93545\r"}},
      {100.0, 1, true, {"AMD E\r", "EMD E\r", "EST 93600\r"}},
      {0.0, 1, false, {"AMD N\r", "NMD S\r", "SHT 1\r"}},
      {0.01, 4, false, {"AMD N\r", "NMD S\r", "SHT 43\r"}},
      {10.0, 8, false, {"AMD N\r", "NMD F\r", "FBL 530\r"}},
      {60.0, 2, false, {"AMD N\r", "NMD F\r", "FBL 180\r"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hamamatsu::ExposureCommands(c.seconds, c.mode, c.sim), c.commands) << c.seconds << " s, mode " << c.mode;
  // An index outside the range takes the nearest end: -1 gives the shortest time, and
  // kExposureCount, one past the last, gives the longest.
  EXPECT_EQ(hamamatsu::ExposureTime(-1), 0.0001);
  EXPECT_EQ(hamamatsu::ExposureTime(hamamatsu::kExposureCount), 10.0);
  EXPECT_EQ(hamamatsu::ExposureTime(21), 1.0);
}

}  // namespace
