#pragma once
// The statistics text of the histogram bar, line by line. Areas are square
// metres: up to 1e-8 m² they are shown in square micrometres, above it in
// square millimetres. Means and deviations are shown truncated.
#include <string>
#include <vector>

struct HistogramChannelStatistics {
  double area = 0;  // square metres
  double standardDeviation = 0;
  double mean = 0;
};

struct HistogramScatterStatistics {
  double area = 0;  // square metres
  double standardDeviation1 = 0, standardDeviation2 = 0;
  double mean1 = 0, mean2 = 0;
  int matching = 0, differing = 0;  // pixels
};

// Three lines: mean, standard deviation, area.
std::vector<std::string> ChannelStatisticsLines(const HistogramChannelStatistics& s);
// Nine lines: matching and differing pixels with their shares, area, the
// means and the deviations of the two sources under their names.
std::vector<std::string> ScatterStatisticsLines(const HistogramScatterStatistics& s, const char* name1,
                                                const char* name2);
