#pragma once
// The content of the scan and system information window: which rows the
// "ScanInformationFlags" options show, their texts from one snapshot of the
// figures, and where each cell lies. Pure computation: the window gathers
// the figures and paints the cells.
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/win/WinUser.h"

struct StatusOptions {
  bool objective = true, pixelDepth = true, stackSize = true, scaling = false, scanTime = false, laser = false,
       wavelength = false, position = true, average = true, memoryNextScan = true, freeRam = true,
       freePageFile = true, freeHarddisk = false, memoryType = true;
  // The options from the profile section "ScanInformationFlags" (missing: the defaults).
  static StatusOptions FromProfile();
};

struct StatusLaser {
  std::string name;
  double power = 0;  // mW
  bool on = false;
};

struct StatusIllumination {
  std::string name;
  double wavelength = 0;  // metres
  double power = 0;       // percent
  bool on = false;
};

struct StatusTrackSampling {
  long mode = 0;    // 1 line, 2 frame
  long method = 0;  // 2 sum
  long number = 1;
};

struct StatusFreeSpace {
  std::string label;
  double freeMb = 0;
  double usedFraction = 0;
};

struct StatusFigures {
  std::string objective;
  int pixelDepth = 8;  // bits
  long samplesPerLine = 0, linesPerPlane = 0, planes = 1;
  double sampleSpacing = 0, lineSpacing = 0, planeSpacing = 0;  // µm
  bool scanTimeKnown = false;
  double scanTime = 0;  // seconds per frame
  std::vector<StatusLaser> lasers;
  bool hasWavelengthTrack = false;
  std::vector<StatusIllumination> illumination;
  std::vector<StatusTrackSampling> sampling;
  std::string scanMode;
  long imageBytesPerPixel = 0;  // b: the sum over the image channels of their bytes per sample
  long frameWidth = 0, frameHeight = 0, storedPlanes = 1, stacks = 1;
  double stageX = 0, stageY = 0, focusZ = 0;  // µm
  StatusFreeSpace ram, pageFile;
  std::vector<StatusFreeSpace> drives;
  std::string time, date;
  int mode = 4;  // 0 VIS, 1 TV, 2 KQV, 3 FCM, 4 none
};

enum class StatusCellKind { kLabel, kValue, kBar, kSelector, kClock, kMode };

struct StatusCellSpec {
  StatusCellKind kind = StatusCellKind::kValue;
  std::string text;
  RECT rect{};
  bool bold = false;
  bool edge = true;
  COLORREF barColor = 0;
  double usedFraction = 0;
};

struct StatusGeometry {
  int margin = 9, gap = 1, labelWidth = 105, valueWidth = 230, rowHeight = 17, barTextWidth = 70, clockWidth = 55;
};

// "Frame sum 4", "Line 2", "1", ... from the tracks' sampling.
std::string StatusAverageText(const std::vector<StatusTrackSampling>& tracks);
// The RAM's and the page file's free space from the system's memory status
// (bytes): the status's page-file figures are its commit limit, RAM and
// page file together, so the page file's own share is what lies beyond
// the RAM's (none on a machine without one).
void SetMemoryFigures(StatusFigures& figures, unsigned long long totalRam, unsigned long long freeRam,
                      unsigned long long totalCommit, unsigned long long freeCommit);
// The memory of the next scan by its mode ("Line", "ZScan", "Stack", else plane), in 64 bits.
std::string StatusNextScanText(const std::string& scanMode, long bytesPerPixel, long width, long height, long planes,
                               long stacks);
// The mode cell's text for a mode code.
const char* StatusModeText(int mode);
// The mode code for a system state read (answered: bGetSystemState's result).
int StatusModeOfSystemState(BOOL answered, LONG state);

// The cells in drawing order and the client rectangle they need; the
// selector row is as tall as selectorSize needs.
std::vector<StatusCellSpec> LayoutStatusCells(const StatusOptions& options, const StatusFigures& figures,
                                              SIZE selectorSize, RECT* client,
                                              const StatusGeometry& geometry = StatusGeometry());
