// The data set's part of the FCS data file: the head of its block and the
// channel and correlation blocks of every cell.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dataserver/foundation/ParameterArchive.h"
#include "fcs/display/data/FcsArchiveReserved.h"
#include "fcs/display/data/FcsDataSet.h"
#include "fcs/display/data/FcsExchangeProgress.h"
#include "fcs/display/data/FcsMessages.h"
#include "interfaces/hardware/FcsResultLayout.h"

namespace {

constexpr LONG kCellBlockVersion = 0x10001;
constexpr LONG kChannelBlockVersion = 0x10001;
constexpr LONG kFitBlockVersion = 0x10001;
// UTF-8, as the measure parameters blocks of the same file write it (the
// unit is not read back: files that hold it in Windows-1252 still load).
constexpr const char* kMicroseconds = "\xC2\xB5s";
// How the text form writes the fit block's numbers: times, fractions and
// triplet values in microseconds, the rest as they stand.
constexpr int kFitDecimals = 3, kChiDecimals = 9;
// Seconds to microseconds: with kFitDecimals, 0.000025 s is written as 25.000.
constexpr double kTimeScale = 1000000.0;
// The count-rate traces: times in seconds, rates in whole counts a second.
constexpr int kTraceTimeDecimals = 5, kTraceRateDecimals = 0;

[[noreturn]] void FailSection(const char* context) { throw new CUserInputError(IDS_FCS_FILE_CONTEXT, context); }

void Require(BOOL ok, const char* context) {
  if (!ok) FailSection(context);
}

// A file's arrays must fit what a 32-bit process of the instrument's PC could
// hold; larger sizes come from a damaged file, not a measurement.
constexpr double kMaxFileArrayBytes = 1024.0 * 1024.0 * 1024.0;

// The bytes SetArraySizes would take for the sizes read, in floating point
// so that no product of the file's numbers can wrap.
double ArrayBytes(const LONG (&sizes)[4], int cells, int channels, int correlations) {
  // A trace point takes three doubles (value, time, cut mark), a histogram or correlation point
  // two. With sizes 1000, 100, 100 and 200, two channels and one correlation, a cell needs 2 *
  // 3400 + 400 = 7200 doubles, or 57600 bytes.
  const double perCell = channels * (3.0 * sizes[0] + 2.0 * sizes[1] + 2.0 * sizes[2]) + correlations * 2.0 * sizes[3];
  return perCell * cells * sizeof(double);
}

// The cast checks nothing: T must be the array's element type, double for curves and cut marks,
// LONG for usage counts. It also drops const, so callers write through the pointer into the array
// itself.
template <typename T>
T* SectionElements(const CMultiDimArray& array) {
  return static_cast<T*>(const_cast<void*>(static_cast<const void*>(array.GetData())));
}

// The value the text form gives back of one it wrote with these decimals and
// scale: the reader's division of the written digits.
double AsWritten(double value, int decimals, double scale) {
  // Infinity and NaN come back unchanged, as does a value that only the scaling would push past
  // the range of double.
  if (!std::isfinite(value) || !std::isfinite(value * scale)) return value;
  char text[400];
  // 0.0000123456 with three decimals and a scale of 1000000 becomes the text 12.346 and returns as
  // 0.000012346.
  std::snprintf(text, sizeof text, "%.*f", decimals, value * scale);
  return std::strtod(text, nullptr) / scale;
}

}  // namespace

// The grouping by decimals and scale mirrors the calls in ExchangeFitParameters; a field given
// another format there has to move here too, or the rounded record and the one read back differ.
void RoundAsFileHolds(FcsFitParameters& record) {
  for (double* time : {&record.FitStartDiffusionTime1, &record.FitDiffusionTime1, &record.FitStartDiffusionTime2,
                       &record.FitDiffusionTime2, &record.FitStartDiffusionTime3, &record.FitDiffusionTime3,
                       &record.FitStartFraction1, &record.FitFraction1, &record.FitStartFraction2,
                       &record.FitFraction2, &record.FitStartFraction3, &record.FitFraction3,
                       &record.FitStartTripletFraction, &record.FitTripletFraction, &record.FitStartTripletLifetime,
                       &record.FitTripletLifetime})
    *time = AsWritten(*time, kFitDecimals, kTimeScale);
  for (double* plain : {&record.FitStartNumberParticles, &record.FitNumberParticles, &record.FitStartStructureParam,
                        &record.FitStructureParam, &record.CountsPerMolecule})
    *plain = AsWritten(*plain, kFitDecimals, 1.0);
  record.Chi = AsWritten(record.Chi, kChiDecimals, 1.0);
}

// Uses the decimals and scale of the record's CountsPerMolecule, so a value rounded alone equals
// the one in a rounded record.
double CountsPerMoleculeAsFileHolds(double countsPerMolecule) {
  return AsWritten(countsPerMolecule, kFitDecimals, 1.0);
}

// Rounds the used points of one repeat's traces in place, for all channels. A repeat of -1, which
// selects the average elsewhere, is refused like any index out of range, without an error.
void CFcsDataSet::RoundCountRatesAsFileHolds(int position, int kinetics, int repeat) {
  if (!InCell(position, kinetics) || repeat < 0 || repeat >= m_repeats || !m_countRate.size ||
      !m_countRate.values.GetData() || !m_countRate.axis.GetData())
    return;
  for (int c = 0; c < m_channels; ++c) {
    const size_t cell = CellIndex(position, kinetics, repeat, c, m_repeats, m_channels);
    double* values = SectionElements<double>(m_countRate.values) + cell * m_countRate.size;
    double* times = SectionElements<double>(m_countRate.axis) + cell * m_countRate.size;
    const int n = Usage(m_countRate, position, kinetics, repeat, c, m_channels);
    for (int i = 0; i < n; ++i) {
      values[i] = AsWritten(values[i], kTraceRateDecimals, 1.0);
      times[i] = AsWritten(times[i], kTraceTimeDecimals, 1.0);
    }
  }
}

// Exchanges one curve as a usage count followed by a table of axis and value pairs, and returns
// the count. width is the number of curves per repeat, channels or correlations, and must match
// the layout of the kind's arrays, since CellIndex builds on it.
int CFcsDataSet::ExchangeCurve(CParameterArchive& archive, CurveKind& kind, int width, int position, int kinetics,
                               int repeat, int inner, BOOL save, const char* usageName, const char* tableName,
                               int axisPrecision, double axisScale, int valuePrecision, double valueScale,
                               const char* context) {
  const size_t cell = CellIndex(position, kinetics, repeat, inner, m_repeats, width);
  double* axis = kind.size ? SectionElements<double>(kind.axis) + cell * kind.size : nullptr;
  double* values = kind.size ? SectionElements<double>(kind.values) + cell * kind.size : nullptr;
  LONG used = 0;
  if (archive.IsWriting()) {
    // A curve left out of the save still gets a count, 0, and an empty table, so the block keeps
    // its layout; the usage in memory is not changed.
    used = save ? Usage(kind, position, kinetics, repeat, inner, width) : 0;
    Require(archive.ExchangeLong(usageName, used), context);
  } else {
    Require(archive.ExchangeLong(usageName, used), context);
    // This has to precede the table: the count comes from the file and says how many points go
    // into the arrays. With size 500 a count of 500 fills the curve, while 501 would run into the
    // next one.
    if (used < 0 || used > kind.size) FailSection(context);
  }
  Require(archive.ExchangeTable(tableName, 2, static_cast<int>(used), axis, axisPrecision, axisScale, values,
                                valuePrecision, valueScale),
          context);
  if (!archive.IsWriting() && kind.usage.GetData()) SectionElements<LONG>(kind.usage)[cell] = used;
  return static_cast<int>(used);
}

// One sequence of calls serves both directions: the archive fills the fields on reading and takes
// them on writing. n is the number of points just exchanged for the curve and serves to bring
// SkipEnd into its range.
void CFcsDataSet::ExchangeFitParameters(CParameterArchive& archive, const char* name, FcsFitParameters& record,
                                        int n, const char* context) {
  LONG version = kFitBlockVersion;
  Require(archive.BeginBlock(name, version), context);
  auto time = [&](const char* key, double& value) {
    Require(archive.ExchangeDouble(key, value, kFitDecimals, kTimeScale, kMicroseconds), context);
  };
  auto plain = [&](const char* key, double& value) {
    Require(archive.ExchangeDouble(key, value, kFitDecimals, 1.0, nullptr), context);
  };
  auto integer = [&](const char* key, LONG& value) { Require(archive.ExchangeLong(key, value), context); };
  integer("CorrelationChannelA", record.CorrelationChannelA);
  integer("CorrelationChannelB", record.CorrelationChannelB);
  integer("FitNumberComponents", record.FitNumberComponents);
  integer("UseTriplet", record.UseTriplet);
  time("FitStartDiffusionTime1", record.FitStartDiffusionTime1);
  time("FitDiffusionTime1", record.FitDiffusionTime1);
  integer("FitDiffusionTime1Type", record.FitDiffusionTime1Type);
  time("FitStartDiffusionTime2", record.FitStartDiffusionTime2);
  time("FitDiffusionTime2", record.FitDiffusionTime2);
  integer("FitDiffusionTime2Type", record.FitDiffusionTime2Type);
  time("FitStartDiffusionTime3", record.FitStartDiffusionTime3);
  time("FitDiffusionTime3", record.FitDiffusionTime3);
  integer("FitDiffusionTime3Type", record.FitDiffusionTime3Type);
  // The fractions are stored like the times (scaled and labelled "µs").
  time("FitStartFraction1", record.FitStartFraction1);
  time("FitFraction1", record.FitFraction1);
  integer("FitFraction1Type", record.FitFraction1Type);
  time("FitStartFraction2", record.FitStartFraction2);
  time("FitFraction2", record.FitFraction2);
  integer("FitFraction2Type", record.FitFraction2Type);
  time("FitStartFraction3", record.FitStartFraction3);
  time("FitFraction3", record.FitFraction3);
  integer("FitFraction3Type", record.FitFraction3Type);
  plain("FitStartNumberParticles", record.FitStartNumberParticles);
  plain("FitNumberParticles", record.FitNumberParticles);
  integer("FitNumberParticlesType", record.FitNumberParticlesType);
  plain("FitStartStructureParam", record.FitStartStructureParam);
  plain("FitStructureParam", record.FitStructureParam);
  integer("FitStructureParamType", record.FitStructureParamType);
  time("FitStartTripletFraction", record.FitStartTripletFraction);
  time("FitTripletFraction", record.FitTripletFraction);
  integer("FitTripletFractionType", record.FitTripletFractionType);
  time("FitStartTripletLifetime", record.FitStartTripletLifetime);
  time("FitTripletLifetime", record.FitTripletLifetime);
  integer("FitTripletLifetimeType", record.FitTripletLifetimeType);
  integer("SkipStart", record.SkipStart);
  integer("SkipEnd", record.SkipEnd);
  // A curve without points leaves the range as it is: there is nothing to
  // measure it against yet.
  if (n > 0) {
    // Where the skip end is not absolute, the file's number counts from the curve's end: with n =
    // 200 a stored 10 becomes index 190.
    if (!archive.IsWriting() && !m_skipEndAbsolute) record.SkipEnd = n - record.SkipEnd;
    // An end not beyond the start is taken as a count from the curve's end: n = 200, start 6 and
    // end 4 give 196. It also undoes the step above for kSkipEndAll: 200 - 2147483647 is negative,
    // and subtracting that from 200 gives 2147483647 again, which the next step cuts to 199.
    if (record.SkipStart >= record.SkipEnd) record.SkipEnd = n - record.SkipEnd;
    // SkipEnd has already passed the archive, so on writing this changes the record in memory and
    // not the file.
    if (record.SkipEnd >= n) record.SkipEnd = n - 1;
  }
  integer("FitState", record.FitState);
  Require(archive.ExchangeString("FitStateString", record.FitStateString), context);
  Require(archive.ExchangeDouble("CountsPerMolecule", record.CountsPerMolecule, kFitDecimals, 1.0, "Hz"), context);
  Require(ExchangeReserved(archive, 4), context);
  // Blocks of a lower version do not hold these two, and the record keeps the values it had. The
  // test uses the constant itself, so raising kFitBlockVersion would make blocks of 0x10001 skip
  // them as well.
  if (version >= kFitBlockVersion) {
    Require(archive.ExchangeDouble("Chi", record.Chi, kChiDecimals, 1.0, nullptr), context);
    integer("NumberCutSections", record.NumberCutSections);
  }
  Require(archive.EndBlock(), context);
}

// Cell 0, 0, 0 must come first, because it opens the FcsDataSet block and, on reading, sizes the
// arrays; the cell with the highest indices must come last, because it closes the block. A data
// set of one cell does both in one call. Mind the arguments: repeat stands before kinetics here
// but after it in the helpers, and all are int.
void CFcsDataSet::ExchangeCell(CParameterArchive& archive, const FcsSaveContent& save, int position, int repeat,
                               int kinetics, int dataSetIndex, IFcsExchangeProgress* progress, const char* context) {
  const bool writing = archive.IsWriting();
  if (!context) {
    throw new CInternalError(writing ? IDS_FCS_INVALID_WRITE_PARAMETER : IDS_FCS_INVALID_READ_PARAMETER);
  }
  if (!m_fit || position < 0 || position >= m_positions || repeat < 0 || repeat >= m_repeats || kinetics < 0 ||
      kinetics >= m_kinetics) {
    FailSection(context);
  }
  if (position == 0 && repeat == 0 && kinetics == 0) {
    LONG version = kCellBlockVersion;
    Require(archive.BeginBlock("FcsDataSet", version), context);
    IFcsRunParameters* parameters = GetMeasureParameters();
    if (!parameters) throw new CLowOnMemoryError();
    Require(parameters->Exchange(archive), context);
    LONG sizes[4] = {m_countRate.size, m_countRateHistogram.size, m_pulseDensity.size, m_correlation.size};
    Require(archive.ExchangeLong("CountRateArraySize", sizes[0]), context);
    Require(archive.ExchangeLong("CountRateHistogramArraySize", sizes[1]), context);
    Require(archive.ExchangeLong("PulseDensityHistogramArraySize", sizes[2]), context);
    Require(archive.ExchangeLong("CorrelationArraySize", sizes[3]), context);
    if (!writing) {
      for (LONG size : sizes) {
        // Negative sizes are refused first, since in the sum of ArrayBytes one could cancel out a
        // large positive size.
        if (size < 0) FailSection(context);
      }
      // The cast makes the whole product run in floating point. A trace size of 1000000 with two
      // channels and no other curves takes 48000000 bytes a cell, so 22 cells stay within the
      // limit of 1073741824 bytes and 23 do not.
      const double cells = double(m_kinetics) * m_positions * m_repeats;
      if (ArrayBytes(sizes, 1, m_channels, m_correlations) * cells > kMaxFileArrayBytes) FailSection(context);
      // SetArraySizes takes the correlation size first, while the file has it last. The call must
      // precede the curves, whose counts are checked against the new sizes.
      if (!SetArraySizes(sizes[3], sizes[0], sizes[1], sizes[2])) throw new CLowOnMemoryError();
    }
    Require(ExchangeReserved(archive, 4), context);
  }
  if (progress) {
    if (progress->IsExchangeStopRequested()) throw new CFcsException();
    progress->OnExchangeCell(position, kinetics, repeat, dataSetIndex);
  }
  char name[32];
  for (int c = 0; c < m_channels; ++c) {
    std::snprintf(name, sizeof name, "Channel%d", c);
    LONG version = kChannelBlockVersion;
    Require(archive.BeginBlock(name, version), context);
    // The count is kept because the cut marks run parallel to the trace: when the trace is left
    // out of the save, both tables are empty.
    const int traced = ExchangeCurve(archive, m_countRate, m_channels, position, kinetics, repeat, c, save.countRate,
                                     "CountRateArrayUsage", "CountRateArray", kTraceTimeDecimals, 1.0,
                                     kTraceRateDecimals, 1.0, context);
    ExchangeCurve(archive, m_countRateHistogram, m_channels, position, kinetics, repeat, c, save.countRateHistogram,
                  "CountRateHistogramArrayUsage", "CountRateHistogramArray", 3, 1000000.0, -7, 1.0, context);
    ExchangeCurve(archive, m_pulseDensity, m_channels, position, kinetics, repeat, c, save.pulseDensityHistogram,
                  "PulseDensityHistogramArrayUsage", "PulseDensityHistogramArray", 0, 1.0, -7, 1.0, context);
    Require(ExchangeReserved(archive, 4), context);
    // Channel blocks of version 0x10000 hold no cut marks; those in memory then stay as they are.
    if (version > 0x10000) {
      const size_t cell = CellIndex(position, kinetics, repeat, c, m_repeats, m_channels);
      double* marks = m_countRate.size ? SectionElements<double>(m_countRate.cutMarks) + cell * m_countRate.size
                                       : nullptr;
      Require(archive.ExchangeTable("AutoCutArray", 1, traced, marks, 0, 1.0), context);
    }
    Require(archive.EndBlock(), context);
  }
  for (int j = 0; j < m_correlations; ++j) {
    std::snprintf(name, sizeof name, "Correlation%d", j);
    LONG version = kChannelBlockVersion;
    Require(archive.BeginBlock(name, version), context);
    // When correlations are left out of the save this is 0, and ExchangeFitParameters then leaves
    // SkipEnd as it is.
    const int points = ExchangeCurve(archive, m_correlation, m_correlations, position, kinetics, repeat, j,
                                     save.correlation, "CorrelationArrayUasge", "CorrelationArray", 3, 100000.0, 7,
                                     1.0, context);
    FcsFitParameters* fit = GetFitRecord(position, kinetics, repeat, j);
    FcsFitParameters* design = GetDesignRecord(position, kinetics, repeat, j);
    if (!fit || !design) FailSection(context);
    ExchangeFitParameters(archive, "FitParameters", *fit, points, context);
    ExchangeFitParameters(archive, "DesignFitParameters", *design, points, context);
    if (!writing) SetNumberCutSections(position, kinetics, repeat, j, fit->NumberCutSections);
    // The average's records, reached with repeat -1, exist once for all repeats and go with the
    // last one: of 5 repeats, with index 4. With a single repeat the file has none.
    if (m_repeats > 1 && repeat == m_repeats - 1) {
      FcsFitParameters* averageFit = GetFitRecord(position, kinetics, -1, j);
      FcsFitParameters* averageDesign = GetDesignRecord(position, kinetics, -1, j);
      if (!averageFit || !averageDesign) FailSection(context);
      ExchangeFitParameters(archive, "FitParametersForAverage", *averageFit, points, context);
      ExchangeFitParameters(archive, "DesignFitParametersForAverage", *averageDesign, points, context);
    }
    // These two belong to the correlation and not to a repeat, so they travel with the first
    // repeat, which is there even when it is the only one.
    if (repeat == 0) {
      LONG averageType = GetAverageType(position, kinetics, j);
      LONG outliers = GetNumberOutliers(position, kinetics, j);
      Require(archive.ExchangeLong("AverageType", averageType), context);
      Require(archive.ExchangeLong("NumberOutliers", outliers), context);
      if (!writing) {
        SetAverageType(position, kinetics, j, averageType);
        SetNumberOutliers(position, kinetics, j, outliers);
      }
    }
    double date = GetMeasureDate(position, kinetics, repeat, j);
    LONG flags = GetMeasureFlags(position, kinetics, repeat, j);
    Require(archive.ExchangeDateTime("MeasureDate", date), context);
    Require(archive.ExchangeLong("MeasureFlags", flags), context);
    if (!writing) {
      SetMeasureDate(position, kinetics, repeat, j, date);
      SetMeasureFlags(position, kinetics, repeat, j, flags);
    }
    Require(ExchangeReserved(archive, 4), context);
    Require(archive.EndBlock(), context);
    // Reported after the block is closed and the values are set, so on reading the element is
    // complete when the job hears of it.
    if (progress && !progress->OnExchangeCorrelation(FcsElement{position, kinetics, repeat, j, dataSetIndex})) {
      throw new CLowOnMemoryError();
    }
  }
  if (position == m_positions - 1 && repeat == m_repeats - 1 && kinetics == m_kinetics - 1) {
    Require(archive.EndBlock(), context);
  }
}
