#pragma once
// Roughness parameters of a height map (the areal "S" family) and of a
// height profile, the text tables in which the topography views show them
// with the computation settings, and the formatters that choose unit and
// decimals for volumes, areas and lengths. Lengths in metres, areas in m^2,
// volumes in m^3, ratios as fractions. Ssk and Rsk take the deviation as
// mean minus level, so peaks make them negative; on a flat map they are not
// finite and print as the number formatter prints such values.
// Threads: any; each map is locked while it is read.
#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

class CImageDataStore;
class CTextTable;
struct TopographyParameters;

struct HeightStatistics {
  double z = 0, Vm = 0, Vv = 0, Au = 0, mr = 0, mrz = 0, vrz = 0;
  double mean = 0, Sq = 0, Ssk = 0, Sku = 0, Sa = 0, Sp = 0, Sv = 0, St = 0, Smax = 0, Sz = 0;
};

struct ProfileStatistics {
  double mean = 0, Rq = 0, Rsk = 0, Rku = 0, Ra = 0, Rp = 0, Rv = 0, Rt = 0, Rmax = 0, Rz = 0;
};

// FALSE for a missing map, a level height below 1e-20, a failed histogram
// or a map without a valid pixel (the statistics but z then stay 0).
BOOL ComputeHeightStatistics(CImageDataStore* heightMap, int channel, int cutLevel, HeightStatistics& out);
// The developed area of the 2 x 2 cells with four valid pixels and its
// ratio to the projected area minus 1; FALSE when a size is below 1e-10.
BOOL ComputeDevelopedArea(CImageDataStore* heightMap, int channel, double& ratio, double& area);
// Values count when 0 < v < limit; everything 0 when none counts.
void ComputeProfileStatistics(const double* values, int count, double limit, ProfileStatistics& out);

// The name variant of the rows: 'R' (FFT high-pass), 'W' (FFT low-pass) or
// 'P' (anything else, or no parameters).
char ParameterNameVariant(const TopographyParameters* parameters);

// Tables of five fields: 1 name, 2 value, 3 unit; 0 and 4 empty.
BOOL BuildArealParameterTable(CTextTable& table, CImageDataStore* heightMap, int cutLevel, BOOL showHeights,
                              BOOL showMaterial, BOOL showSettings, BOOL showValid, double validFraction,
                              const TopographyParameters* parameters);
BOOL BuildProfileParameterTable(CTextTable& table, const double* values, int count,
                                const TopographyParameters* parameters, double limit);

BOOL FormatVolume(CSafeString& text, CSafeString& unit, double value);
BOOL FormatArea(CSafeString& text, CSafeString& unit, double value);
BOOL FormatLength(CSafeString& text, CSafeString& unit, double value);
