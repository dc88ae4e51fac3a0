// The tile scan's run on scripted devices: the moves and scans it makes,
// its waits, its end and its stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/tools/TileScan.h"

namespace {

// What the run did, one entry per device call ("move x,y", "scan", "halt").
struct Devices {
  std::vector<std::string> calls;
  int busySteps = 0;      // steps that find the devices busy after each move or scan
  int failingScan = -1;   // the scan (counted from 0) that does not start
  int busyLeft = 0, scans = 0;

  CTileScan::Devices Make() {
    CTileScan::Devices d;
    d.readPosition = [](double* x, double* y) { *x = 10, *y = 20; };
    d.moveTo = [this](double x, double y) {
      calls.push_back("move " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
      busyLeft = busySteps;
    };
    d.busy = [this]() -> BOOL { return busyLeft > 0 ? (--busyLeft, TRUE) : FALSE; };
    d.startFrame = [this]() -> BOOL {
      if (scans++ == failingScan) return FALSE;
      calls.push_back("scan");
      busyLeft = busySteps;
      return TRUE;
    };
    d.halt = [this] { calls.push_back("halt"); };
    return d;
  }
};

// Steps until the run ends; the number of steps taken (at most limit).
int RunOut(CTileScan& scan, int limit = 1000) {
  int steps = 0;
  while (scan.IsRunning() && steps < limit) scan.Step(), ++steps;
  return steps;
}

TEST(TileScan, EveryTileIsMovedToAndScannedRowByRowAndTheStageGoesBack) {
  struct Case {
    LONG x, y;
    int busySteps;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {1, 1, 0, {"move 10,20", "scan", "move 10,20"}},
      {2, 2, 0, {"move 10,20", "scan", "move 110,20", "scan", "move 10,70", "scan", "move 110,70", "scan", "move 10,20"}},
      {3, 1, 3, {"move 10,20", "scan", "move 110,20", "scan", "move 210,20", "scan", "move 10,20"}},
      {1, 2, 1, {"move 10,20", "scan", "move 10,70", "scan", "move 10,20"}},
  };
  for (const Case& c : cases) {
    Devices devices;
    devices.busySteps = c.busySteps;
    CTileScan scan(devices.Make());
    ASSERT_TRUE(scan.Start(c.x, c.y, 100.0, 50.0));
    EXPECT_TRUE(scan.IsRunning());
    const int steps = RunOut(scan);
    EXPECT_FALSE(scan.IsRunning()) << c.x << "x" << c.y;
    EXPECT_EQ(devices.calls, c.calls) << c.x << "x" << c.y;
    EXPECT_EQ(scan.GetTilesScanned(), c.x * c.y);
    // Each move and scan is one step, each busy answer one more.
    const int tiles = static_cast<int>(c.x * c.y);
    EXPECT_EQ(steps, 2 * tiles + 1 + 2 * tiles * c.busySteps) << c.x << "x" << c.y;
  }
}

TEST(TileScan, AStopOrAScanThatDoesNotStartEndsTheRunAtTheStart) {
  {
    Devices devices;
    devices.busySteps = 5;
    CTileScan scan(devices.Make());
    ASSERT_TRUE(scan.Start(4, 4, 100.0, 50.0));
    scan.Step();  // the first move
    scan.Step();  // busy
    for (int i = 0; i < 5; ++i) scan.Step();
    ASSERT_EQ(devices.calls, (std::vector<std::string>{"move 10,20", "scan"}));
    scan.Stop();
    EXPECT_FALSE(scan.IsRunning());
    EXPECT_EQ(devices.calls, (std::vector<std::string>{"move 10,20", "scan", "halt", "move 10,20"}));
    scan.Stop();
    scan.Step();
    EXPECT_EQ(devices.calls.size(), 4u) << "an ended run does nothing more";
  }
  {
    Devices devices;
    devices.failingScan = 1;
    CTileScan scan(devices.Make());
    ASSERT_TRUE(scan.Start(3, 1, 100.0, 50.0));
    RunOut(scan);
    EXPECT_FALSE(scan.IsRunning());
    EXPECT_EQ(devices.calls, (std::vector<std::string>{"move 10,20", "scan", "move 110,20", "move 10,20"}));
    EXPECT_EQ(scan.GetTilesScanned(), 1);
  }
}

TEST(TileScan, AStartIsRefusedWithoutTilesOrSizeAndWhileOneRuns) {
  struct Case {
    LONG x, y;
    double width, height;
  };
  for (const Case& c : std::vector<Case>{{0, 1, 100, 50}, {1, -2, 100, 50}, {1, 1, 0, 50}, {1, 1, 100, -1}}) {
    Devices devices;
    CTileScan scan(devices.Make());
    EXPECT_FALSE(scan.Start(c.x, c.y, c.width, c.height)) << c.x << " " << c.y << " " << c.width << " " << c.height;
    EXPECT_FALSE(scan.IsRunning());
    EXPECT_TRUE(devices.calls.empty());
  }
  Devices devices;
  CTileScan scan(devices.Make());
  ASSERT_TRUE(scan.Start(2, 1, 100.0, 50.0));
  EXPECT_FALSE(scan.Start(1, 1, 100.0, 50.0));
  RunOut(scan);
  EXPECT_EQ(devices.calls.size(), 5u) << "the first run goes on unchanged";
}

}  // namespace
