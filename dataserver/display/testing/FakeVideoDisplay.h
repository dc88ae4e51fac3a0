#pragma once
// Test double of the video-surface library: a screen of 32-bit pixels that
// primary-surface copies land in, and a scan beam that moves a number of
// lines at every read of the scan line (so waits on the beam end without
// real time passing). Every step can be made to fail. Installing a
// FakeVideoDisplayInstall makes every display bitmap find this library.
//
// The state is shared between the test and the display objects made from
// it; its lock guards it against the multimedia timer thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dataserver/foundation/VideoSurfaceLibrary.h"

struct FakeVideoState {
  std::mutex lock;
  DWORD screenWidth = 640, screenHeight = 480;  // pixels, scan lines
  DWORD blankLines = 20;                        // lines of the vertical blank
  DWORD hertz = 60;
  DWORD line = 0;          // the beam's line; at or beyond screenHeight it is in the blank
  DWORD linesPerRead = 1;  // how far the beam moves at each read
  bool failFrequency = false, failScanLine = false, failCooperation = false, failOffscreen = false,
       failLock = false, failPrimary = false, failBlt = false, failWait = false;
  int stillDrawingReads = 0;              // blit status reads that still report drawing
  std::function<void()> onBlt;            // runs inside every copy (a test may move its clock)
  std::vector<uint32_t> screen;           // 0x00RRGGBB, top row first
  std::vector<std::string> log;           // "wait-begin", "wait-end", "blt@<line>"
  int displays = 0;                       // display objects made
  int primariesAlive = 0, offscreenAlive = 0;
  int blits = 0;

  uint32_t ScreenAt(int x, int y);
  std::vector<std::string> Log();
};

std::unique_ptr<IVideoDisplay> MakeFakeVideoDisplay(std::shared_ptr<FakeVideoState> state);

// Installs the double as the library of every display bitmap for its life.
class FakeVideoDisplayInstall {
 public:
  FakeVideoDisplayInstall();
  ~FakeVideoDisplayInstall();
  FakeVideoDisplayInstall(const FakeVideoDisplayInstall&) = delete;
  FakeVideoDisplayInstall& operator=(const FakeVideoDisplayInstall&) = delete;
  FakeVideoState& State() { return *state_; }

 private:
  std::shared_ptr<FakeVideoState> state_;
  VideoDisplayFactory previous_;
};
