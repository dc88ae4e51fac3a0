#pragma once
// The statistics text the interactive hardware window writes into the
// top-left corner of a frame when BenchmarkDisplay or DetailsDisplay is on:
// frame time and rate, throughput, and what was drawn and loaded. Volume
// frames read statistics 10 to 17 of the volume pipeline, surface frames
// 20 and 21 of the surface stage.
#include <functional>
#include <string>

#include "interfaces/render3d/RenderDevice.h"

// A statistic by index (the stage that drew the frame).
using FrameStatistic = std::function<LONG(int)>;

// The lines of a volume frame of `seconds` (speed lines only above 1e-12).
std::string VolumeStatisticsText(bool benchmark, bool details, double seconds, const FrameStatistic& statistic);
// The lines of a surface frame; the two flags are not told apart.
std::string SurfaceStatisticsText(double seconds, const FrameStatistic& statistic);
// Draws the text in red 1 % inside the top-left corner, depth test and
// lighting off and identity matrices (left so); failures are not checked.
void DrawStatisticsText(IRenderDevice* device, const std::string& text);
// Finish on the device, then the seconds since `startCount` (0 without a
// usable counter frequency).
double FinishedFrameSeconds(IRenderDevice* device, LONGLONG startCount, LONGLONG frequency);
