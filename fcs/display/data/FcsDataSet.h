#pragma once
// CFcsDataSet: the results of one FCS measurement run: for every cell (one
// sample position, one kinetics step, one repeat) the count-rate trace,
// count-rate histogram and pulse-density histogram of every channel, and
// the correlation curve, fit parameters and bookkeeping of every
// correlation, with one extra repeat slot per correlation for the average
// over the repeats.
//
// The curve arrays lie in named file mappings laid out as the shared result
// buffers (interfaces/hardware/FcsResultLayout.h: element
// [k][p][r][channel or correlation][point]), so the hardware server's FCS
// controller writes a running measurement's results straight into them.
// Accessors take (position, kinetics, repeat, channel or correlation) and
// never throw: a bad index or missing data gives 0, 0.0, -1, FALSE or an
// empty text. Copy-out getters hand out new[] arrays that the caller frees
// with delete[], so views never read memory the controller may be writing.
//
// Repeat rule of the per-correlation values ("average rule"): a repeat from
// 0 to R - 1 is used directly; a negative repeat is the average slot R when
// R >= 2 and repeat 0 when R = 1; any other value fails.
//
// Channel index: the rank of a detector among the detectors used by the
// correlations. Correlation index: the rank among the measure parameters'
// correlations whose channel A is greater than 0. Times are seconds, count
// rates counts per second, dates days since 30 December 1899.
//
// Owner: the data container (CFcsData), which creates and destroys it.
// Threads: no lock; the container serialises changes of its list, and the
// controller writes the cell being measured while the display server reads
// a cell only after ActualizeBuffers has returned for it.
#include <memory>
#include <mutex>

#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/FcsFitParameters.h"
#include "fcs/display/data/FcsRunParameters.h"
#include "fcs/display/data/MappedMultiDimArray.h"

class CParameterArchive;
class IFcsExchangeProgress;

// Measure flags of a cell.
inline constexpr LONG kCellNotMeasured = 0;
inline constexpr LONG kCellStarted = 1;
inline constexpr LONG kCellComplete = 2;

// The accessor pairs of one fit field on both parameter sets.
#define FCS_DATASET_FIT_ACCESSORS(type, name, initial)                               \
  type Get##name(int position, int kinetics, int repeat, int correlation) const;       \
  BOOL Set##name(int position, int kinetics, int repeat, int correlation, type value); \
  type GetDesign##name(int position, int kinetics, int repeat, int correlation) const; \
  BOOL SetDesign##name(int position, int kinetics, int repeat, int correlation, type value);

class CFcsDataSet {
 public:
  CFcsDataSet(BOOL skipEndAbsolute, FcsRunParametersFactory factory = nullptr);
  ~CFcsDataSet();
  CFcsDataSet(const CFcsDataSet&) = delete;
  CFcsDataSet& operator=(const CFcsDataSet&) = delete;

  // (Re)allocates every per-cell array and the four usage arrays (every
  // dimension at least 1); the curve arrays are left empty (sizes 0).
  BOOL Create(int positions, int kinetics, int repeats, int correlations, int channels);
  // (Re)allocates the curve arrays of each kind whose size is not negative
  // (0 releases the kind). FALSE with the affected kinds released.
  BOOL SetArraySizes(int correlationSize, int countRateSize, int countRateHistogramSize,
                     int pulseDensityHistogramSize);

  int GetNumberPositions() const { return m_positions; }
  int GetKineticsCount() const { return m_kinetics; }
  int GetRepeatCount() const { return m_repeats; }
  int GetNumberChannels() const { return m_channels; }
  int GetNumberCorrelations() const { return m_correlations; }
  int GetCountRateArraySize() const { return m_countRate.size; }
  int GetCountRateHistogramArraySize() const { return m_countRateHistogram.size; }
  int GetPulseDensityHistogramArraySize() const { return m_pulseDensity.size; }
  int GetCorrelationArraySize() const { return m_correlation.size; }
  BOOL GetSkipEndAbsolute() const { return m_skipEndAbsolute; }

  // The run's measure parameters, made empty on first use (null without a
  // factory or when memory runs out).
  IFcsRunParameters* GetMeasureParameters();
  const IFcsRunParameters* FindMeasureParameters() const { return m_parameters.get(); }
  // Copies source into the data set's parameters (made when missing).
  BOOL SetMeasureParameters(const IFcsRunParameters* source);
  // Initialises both fit parameter sets of every cell from the method's
  // correlation list (Chi, fit state and cached values stay).
  BOOL ApplyMethodFitParameters(const IFcsRunParameters* parameters);
  BOOL GetMeasureTask(CSafeString& text);
  BOOL SetMeasureTask(const char* text);
  BOOL GetMeasureSampleComment(CSafeString& text);
  BOOL SetMeasureSampleComment(const char* text);
  BOOL GetAutoSaveDirectory(CSafeString& text);
  BOOL SetAutoSaveDirectory(const char* text);
  BOOL GetMethodName(CSafeString& text);
  BOOL SetMethodName(const char* text);

  // Copy-out getters: the number of points, 0 for no data (the outputs are
  // then null). A negative repeat asks for the average over the repeats.
  int GetCountRate(int position, int kinetics, int repeat, int channel, double** values, double** times,
                   double** cutMarks) const;
  // The count rate into the caller's buffers of `capacity` points each
  // (cutMarks may be null): the number of points, 0 for no data, or minus
  // the number needed when they do not fit, with nothing written.
  int ReadCountRate(int position, int kinetics, int repeat, int channel, double* values, double* times,
                    double* cutMarks, int capacity) const;
  int GetCountRateHistogram(int position, int kinetics, int repeat, int channel, double** values,
                            double** axis) const;
  int GetPulseDensityHistogram(int position, int kinetics, int repeat, int channel, double** values,
                               double** axis) const;
  int GetCorrelation(int position, int kinetics, int repeat, int correlation, double** values,
                     double** lagTimes) const;
  // Setters copy min(n, array size) points into the cell and make that its
  // usage; they return it, or 0 for a null source, no arrays or a bad index.
  int SetCountRate(int position, int kinetics, int repeat, int channel, const double* values, const double* times,
                   const double* cutMarks, int n);
  int SetCountRateHistogram(int position, int kinetics, int repeat, int channel, const double* values,
                            const double* axis, int n);
  int SetPulseDensityHistogram(int position, int kinetics, int repeat, int channel, const double* values,
                               const double* axis, int n);
  int SetCorrelation(int position, int kinetics, int repeat, int correlation, const double* values,
                     const double* lagTimes, int n);

  // Measure flags: a negative repeat reads the last repeat; the setter
  // needs a repeat in range.
  LONG GetMeasureFlags(int position, int kinetics, int repeat, int correlation) const;
  BOOL SetMeasureFlags(int position, int kinetics, int repeat, int correlation, LONG value);
  double GetMeasureDate(int position, int kinetics, int repeat, int correlation) const;
  BOOL SetMeasureDate(int position, int kinetics, int repeat, int correlation, double date);
  BOOL GetSelected(int position, int kinetics, int repeat, int correlation) const;
  BOOL SetSelected(int position, int kinetics, int repeat, int correlation, BOOL value);
  BOOL GetExcluded(int position, int kinetics, int repeat, int correlation) const;
  BOOL SetExcluded(int position, int kinetics, int repeat, int correlation, BOOL value);
  LONG GetAverageType(int position, int kinetics, int correlation) const;
  BOOL SetAverageType(int position, int kinetics, int correlation, LONG value);
  LONG GetNumberOutliers(int position, int kinetics, int correlation) const;
  BOOL SetNumberOutliers(int position, int kinetics, int correlation, LONG value);

  // Set writes the field of both records, SetDesign the design record;
  // Get reads the fit record, GetDesign the design record.
  FCS_FIT_NUMERIC_FIELDS(FCS_DATASET_FIT_ACCESSORS)
  BOOL GetFitStateString(int position, int kinetics, int repeat, int correlation, CSafeString& text) const;
  BOOL SetFitStateString(int position, int kinetics, int repeat, int correlation, const char* text);
  BOOL GetDesignFitStateString(int position, int kinetics, int repeat, int correlation, CSafeString& text) const;
  BOOL SetDesignFitStateString(int position, int kinetics, int repeat, int correlation, const char* text);
  // The fit record only, and the cut-section count of channel A's trace.
  LONG GetNumberCutSections(int position, int kinetics, int repeat, int correlation) const;
  BOOL SetNumberCutSections(int position, int kinetics, int repeat, int correlation, LONG value);

  // Mean count rate of the trace behind an auto-correlation over the points
  // outside the cut sections, and the counts per molecule; cached in the
  // fit record. -1 for a bad index, a cell not complete or a
  // cross-correlation; without data the mean count rate is 0 and the counts
  // per molecule -1. A repeat outside 0 ... R - 1 is the average slot.
  double GetMeanCountRate(int position, int kinetics, int repeat, int correlation);
  double GetCountsPerMolecule(int position, int kinetics, int repeat, int correlation);

  // Any selection flag set (every repeat slot), and clearing them all.
  BOOL AnySelected() const;
  void ClearSelection();

  // Detector numbers (1, 2) of a correlation's sides; 0 without parameters.
  LONG GetCorrelationChannelA(int correlation) const;
  LONG GetCorrelationChannelB(int correlation) const;
  // The channel index of side 0 (A) or 1 (B), or -1.
  int GetChannelIndex(int correlation, int side) const;
  BOOL GetCorrelationName(int correlation, CSafeString& text) const;
  BOOL GetChannelName(int channel, CSafeString& text) const;

  // Where a run position lies on the carrier: chamber index (column +
  // Columns x row), row and column, or -1; on a carrier with free sample
  // positions the index of the position and its coordinates (metres).
  int GetChamberIndex(int position) const;
  int GetChamberRow(int position) const;
  int GetChamberColumn(int position) const;
  int GetSamplePositionIndex(int position) const;
  double GetSamplePositionX(int position) const;
  double GetSamplePositionY(int position) const;
  // Makes the given carrier position the only used one.
  BOOL SelectSamplePosition(int position);

  // The mapping names of one result kind for the controller (the
  // cut-section counts are shared by all four kinds); FALSE when an array
  // has no mapping.
  BOOL GetCountRateBufferNames(CSafeString& usage, CSafeString& values, CSafeString& times, CSafeString& cutMarks,
                               CSafeString& cutSections) const;
  BOOL GetCorrelationBufferNames(CSafeString& usage, CSafeString& values, CSafeString& lagTimes,
                                 CSafeString& cutSections) const;
  BOOL GetCountRateHistogramBufferNames(CSafeString& usage, CSafeString& values, CSafeString& axis,
                                        CSafeString& cutSections) const;
  BOOL GetPulseDensityHistogramBufferNames(CSafeString& usage, CSafeString& values, CSafeString& axis,
                                           CSafeString& cutSections) const;

  // File sections of the FCS data file: one cell (position, kinetics step,
  // repeat), opening the data set's block with its head at the first cell
  // and closing it after the last. Failures are thrown as CFcsException
  // pointers whose text is the context message (silent after a stop).
  void ExchangeCell(CParameterArchive& archive, const FcsSaveContent& save, int position, int repeat, int kinetics,
                    int dataSetIndex, IFcsExchangeProgress* progress, const char* context);
  // A measured point's count-rate traces rounded as the file holds them, so
  // that the rates shown are those read back.
  void RoundCountRatesAsFileHolds(int position, int kinetics, int repeat);
  // The fit block of one record with n curve points.
  void ExchangeFitParameters(CParameterArchive& archive, const char* name, FcsFitParameters& record, int n,
                             const char* context);

  // The records themselves, for the file sections and the fit (null for a
  // bad index); the slot follows the average rule.
  FcsFitParameters* GetFitRecord(int position, int kinetics, int repeat, int correlation);
  FcsFitParameters* GetDesignRecord(int position, int kinetics, int repeat, int correlation);

 private:
  // The arrays of one curve kind: usage [K][P][R][n], values and axis
  // [K][P][R][n][size] (and for the count rate the cut marks).
  struct CurveKind {
    CMappedMultiDimArray usage, values, axis, cutMarks;
    int size = 0;
  };
  class CRecordTable;

  bool InCell(int position, int kinetics) const;
  // The repeat slot of the average rule, or -1.
  int Slot(int repeat) const;
  // Flat indices.
  size_t CellIndex(int position, int kinetics, int repeat, int inner, int repeats, int width) const;
  const FcsFitParameters* Record(const CRecordTable& table, int position, int kinetics, int repeat,
                                 int correlation) const;
  FcsFitParameters* Record(CRecordTable& table, int position, int kinetics, int repeat, int correlation);
  void ReleaseKind(CurveKind& kind, bool countRate);
  BOOL AllocateKind(CurveKind& kind, int width, int size, bool countRate);
  // Usage of a cell, clamped to the array size (0 without arrays).
  int Usage(const CurveKind& kind, int position, int kinetics, int repeat, int inner, int width) const;
  // One curve out: the repeat directly, or the average over the repeats
  // (exclusion flags of `excludeCorrelation`, none when -1).
  // The points one curve read gives: the repeat's usage, or for the
  // average the longest repeat.
  int PointsOut(const CurveKind& kind, int width, int position, int kinetics, int repeat, int inner) const;
  // CopyOut into caller buffers; minus the points needed when they do not fit.
  int ReadOut(const CurveKind& kind, int width, int position, int kinetics, int repeat, int inner,
              int excludeCorrelation, double* values, double* axis, double* cutMarks, int capacity) const;
  int CopyOut(const CurveKind& kind, int width, int position, int kinetics, int repeat, int inner,
              int excludeCorrelation, double** values, double** axis, double** cutMarks) const;
  int CopyIn(CurveKind& kind, int width, int position, int kinetics, int repeat, int inner, const double* values,
             const double* axis, const double* cutMarks, int n);
  // The correlation whose auto-correlation belongs to a channel, or -1.
  int AutoCorrelationOfChannel(int channel) const;
  // The n-th correlation entry with channel A > 0, or null.
  const FcsCorrelationRecord* CorrelationEntry(int correlation) const;
  // The n-th marked chamber in the walk order: its row and column.
  bool ChamberOf(int position, int& row, int& column) const;
  IFcsCarrierLayout* Carrier() const;
  LONG& CutSectionCount(int position, int kinetics, int repeat, int channel) const;
  bool HasCutSectionCount(int position, int kinetics, int repeat, int channel) const;
  // Mean over the points of a trace that are not cut; 0 for no points.
  double MeanOfUncut(int position, int kinetics, int readRepeat, int channel) const;
  void FreeAll();
  // One curve table of a cell: usage key, then a 2-column table (axis,
  // values); returns the usage written or read.
  int ExchangeCurve(CParameterArchive& archive, CurveKind& kind, int width, int position, int kinetics, int repeat,
                    int inner, BOOL save, const char* usageName, const char* tableName, int axisPrecision,
                    double axisScale, int valuePrecision, double valueScale, const char* context);

  const BOOL m_skipEndAbsolute;
  const FcsRunParametersFactory m_factory;
  std::unique_ptr<IFcsRunParameters> m_parameters;
  // Guards the making of m_parameters, the copy into them and the texts read
  // and written here: a job fills a set while a view shows it.
  std::mutex m_parametersLock;
  template <class Use>
  BOOL WithParameters(Use use);
  int m_positions = 0, m_kinetics = 0, m_repeats = 0, m_correlations = 0, m_channels = 0;

  CurveKind m_countRate, m_countRateHistogram, m_pulseDensity, m_correlation;
  // Cut-section counts [K][P][R][Ch], sized for the larger of channels and
  // correlations, since the correlation set's controller clears as many.
  CMappedMultiDimArray m_cutSections;

  CTypedArray32 m_selected, m_excluded;   // [K][P][R + 1][Corr]
  CTypedArray32 m_measureFlags;           // [K][P][R][Corr]
  CTypedArray64 m_measureDates;           // [K][P][R + 1][Corr] doubles
  CTypedArray32 m_averageType, m_outliers;  // [K][P][Corr]
  std::unique_ptr<CRecordTable> m_fit, m_design;  // [K][P][R + 1][Corr]
};

#undef FCS_DATASET_FIT_ACCESSORS
