#pragma once
// CMeasureOptionCalls: the user options of the point-scan and mean-of-regions
// displays, reached through a bar's session pipe (the options link of the
// session root). Each call names the link slot it uses; an unconnected pipe
// answers 0, so getters leave their default in place.
//
// A value object over the bar's pipe; UI thread only.
#include "interfaces/dataserver/links/OptionsLink.h"

class CMeasureOptionCalls {
 public:
  explicit CMeasureOptionCalls(IOptionsLink& link) : m_link(link) {}

  // Point scan: scaling 0 automatic, 1 time range, 2 cycles; diagram 0 all
  // in one, 1 per channel; the range in seconds.
  int GetPointScanScalingType();
  void SetPointScanScalingType(int type);
  int GetPointScanDiagramType();
  BOOL GetPointScanCycleRange(int* cycles);
  void SetPointScanCycleRange(int cycles);
  BOOL GetPointScanSecondsRange(double* seconds);
  void SetPointScanSecondsRange(double seconds);

  // Mean of regions: the same scaling types; diagram 0 all in one, 1 per
  // channel, 2 per region; time unit 0 seconds, 1 minutes, 2 hours.
  int GetMeanOfRoiScalingType();
  void SetMeanOfRoiScalingType(int type);
  int GetMeanOfRoiDiagramType();
  BOOL IsMeanOfRoiMonoDiagram();
  BOOL GetMeanOfRoiCycleRange(int* cycles);
  void SetMeanOfRoiCycleRange(int cycles);
  BOOL GetMeanOfRoiSecondsRange(double* seconds);
  void SetMeanOfRoiSecondsRange(double seconds);
  int GetMeanOfRoisUnit();

 private:
  IOptionsLink& m_link;
};
