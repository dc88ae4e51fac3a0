/*
 * Holds the curves, fit records and flags of a run in flat arrays ordered by kinetics, position,
 * repeat and then channel or correlation. Create fixes the dimensions and SetArraySizes then adds
 * room for points, which CopyIn needs before it can store a curve. Curve reads pass through
 * PointsOut and ReadOut; a negative repeat asks for the average over the repeats that are not
 * excluded. The run parameters live beside the arrays, survive FreeAll, and supply the numbering
 * of correlations, channels and positions. Mean count rates and counts per molecule are computed
 * on demand and kept in the fit records.
 */
#include "fcs/display/data/FcsDataSet.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "fcs/display/CorvistoResource.h"
#include "interfaces/hardware/FcsResultLayout.h"


// The fit parameter records of every cell: an array of record pointers whose
// allocation makes one default record per element and whose release
// destroys them.
class CFcsDataSet::CRecordTable : public CMultiDimArray {
 public:
  // Free has to run in this destructor. Once the base destructor is running, a virtual call no
  // longer reaches the FreeBlock below, and the records behind the pointers would leak.
  ~CRecordTable() override { Free(); }

  // Every slot is set to null before the first allocation. If a record cannot be made, the method
  // returns 0 and the block holds only valid or null pointers, so FreeBlock can delete all of them
  // without knowing how far the loop came.
  int ZeroBlock(void* block, size_t count, size_t) override {
    auto** records = static_cast<FcsFitParameters**>(block);
    std::fill(records, records + count, nullptr);
    for (size_t i = 0; i < count; ++i) {
      records[i] = new (std::nothrow) FcsFitParameters;
      if (!records[i]) return 0;
    }
    return 1;
  }

  // The records go first, while the block with their addresses still exists; the base class then
  // gives up the block. A null block is passed over, and deleting a null slot does nothing.
  void FreeBlock(void* block, size_t count, size_t elementSize) override {
    auto** records = static_cast<FcsFitParameters**>(block);
    for (size_t i = 0; records && i < count; ++i) delete records[i];
    CMultiDimArray::FreeBlock(block, count, elementSize);
  }

  // An index at or past the element count gives null, so callers test the pointer before they
  // touch a record.
  FcsFitParameters* At(size_t index) const {
    return index < GetElementCount() ? static_cast<FcsFitParameters**>(GetData())[index] : nullptr;
  }
};

namespace {

// Views the array's block as elements of type T. Nothing checks the type, so T must match the
// element size given to Create: LONG for counts and flags, double for curves and dates.
template <class T>
T* Elements(const CMultiDimArray& array) {
  return static_cast<T*>(array.GetData());
}

// Nulls an optional output, so that a caller can pass the pointer to delete[] whatever the read
// returned.
void Clear(double** out) {
  if (out) *out = nullptr;
}

}  // namespace

// The curve arrays, their usage counts and the cut section counts are marked as mapped before any
// of them is created. These are the arrays whose mapping names the buffer name methods give out.
// Flags, dates and fit records stay in plain arrays.
CFcsDataSet::CFcsDataSet(BOOL skipEndAbsolute, FcsRunParametersFactory factory)
    : m_skipEndAbsolute(skipEndAbsolute), m_factory(factory) {
  for (CurveKind* kind : {&m_countRate, &m_countRateHistogram, &m_pulseDensity, &m_correlation}) {
    kind->usage.SetMapped(TRUE);
    kind->values.SetMapped(TRUE);
    kind->axis.SetMapped(TRUE);
    kind->cutMarks.SetMapped(TRUE);
  }
  m_cutSections.SetMapped(TRUE);
}

CFcsDataSet::~CFcsDataSet() { FreeAll(); }

// Returns the set to its empty state. Create uses it both to drop old contents and to clean up
// after a failed allocation, so it has to work on a half-built set. Once m_fit is null, InCell and
// SetArraySizes refuse further work.
void CFcsDataSet::FreeAll() {
  for (CurveKind* kind : {&m_countRate, &m_countRateHistogram, &m_pulseDensity, &m_correlation}) {
    ReleaseKind(*kind, kind == &m_countRate);
    // ReleaseKind leaves the usage counts in place, so they are freed separately here.
    kind->usage.Free();
  }
  for (CMultiDimArray* array : {static_cast<CMultiDimArray*>(&m_selected), static_cast<CMultiDimArray*>(&m_excluded),
                                static_cast<CMultiDimArray*>(&m_measureFlags),
                                static_cast<CMultiDimArray*>(&m_measureDates),
                                static_cast<CMultiDimArray*>(&m_averageType), static_cast<CMultiDimArray*>(&m_outliers)})
    array->Free();
  m_fit.reset();
  m_design.reset();
  m_positions = m_kinetics = m_repeats = m_correlations = m_channels = 0;
}

// Allocates everything except the points of the curves. Old contents are gone even when the new
// dimensions are refused. Arrays with R + 1 places in the repeat dimension keep a separate entry
// for the average: with 3 repeats, places 0 to 2 are the repeats and place 3 is the average. Usage
// counts and measure flags have R places, as no average entry is stored for them.
BOOL CFcsDataSet::Create(int positions, int kinetics, int repeats, int correlations, int channels) {
  FreeAll();
  if (positions < 1 || kinetics < 1 || repeats < 1 || correlations < 1 || channels < 1) return FALSE;
  const int P = positions, K = kinetics, R = repeats, C = correlations;
  // The tables stay local until every allocation has succeeded, so a non-null m_fit means that the
  // set is complete.
  std::unique_ptr<CRecordTable> fit(new (std::nothrow) CRecordTable), design(new (std::nothrow) CRecordTable);
  bool ok = fit && design;
  // The dimension order K, P, R, then channel or correlation is the one CellIndex computes with;
  // changing it here alone would mix up the cells. After one failure the remaining calls are
  // skipped.
  ok = ok && m_countRate.usage.Create(sizeof(LONG), 4, K, P, R, channels);
  ok = ok && m_countRateHistogram.usage.Create(sizeof(LONG), 4, K, P, R, channels);
  ok = ok && m_pulseDensity.usage.Create(sizeof(LONG), 4, K, P, R, channels);
  ok = ok && m_correlation.usage.Create(sizeof(LONG), 4, K, P, R, C);
  ok = ok && m_selected.Create(sizeof(LONG), 4, K, P, R + 1, C);
  ok = ok && m_averageType.Create(sizeof(LONG), 3, K, P, C);
  ok = ok && m_outliers.Create(sizeof(LONG), 3, K, P, C);
  ok = ok && m_excluded.Create(sizeof(LONG), 4, K, P, R + 1, C);
  ok = ok && m_measureFlags.Create(sizeof(LONG), 4, K, P, R, C);
  ok = ok && m_measureDates.Create(sizeof(double), 4, K, P, R + 1, C);
  ok = ok && fit->Create(sizeof(FcsFitParameters*), 4, K, P, R + 1, C);
  ok = ok && design->Create(sizeof(FcsFitParameters*), 4, K, P, R + 1, C);
  if (!ok) {
    FreeAll();
    return FALSE;
  }
  // Committed memory and new mappings read as zeros; the plain arrays are
  // cleared here.
  for (CMultiDimArray* array : {static_cast<CMultiDimArray*>(&m_selected), static_cast<CMultiDimArray*>(&m_excluded),
                                static_cast<CMultiDimArray*>(&m_measureFlags),
                                static_cast<CMultiDimArray*>(&m_measureDates),
                                static_cast<CMultiDimArray*>(&m_averageType), static_cast<CMultiDimArray*>(&m_outliers)})
    std::memset(array->GetData(), 0, array->GetElementCount() * array->GetElementSize());
  m_fit = std::move(fit);
  m_design = std::move(design);
  m_positions = P;
  m_kinetics = K;
  m_repeats = R;
  m_correlations = C;
  m_channels = channels;
  return TRUE;
}

// Drops the points of one kind but keeps its usage counts, whose shape does not depend on the
// curve length. With size 0 the kind reads as empty and takes no points. The cut section counts go
// together with the count rate traces.
void CFcsDataSet::ReleaseKind(CurveKind& kind, bool countRate) {
  kind.values.Free();
  kind.axis.Free();
  kind.cutMarks.Free();
  if (countRate) m_cutSections.Free();
  kind.size = 0;
}

// Makes room for size points in each curve of one kind. On FALSE some arrays may already exist
// while kind.size is still 0; the caller has to release them, as SetArraySizes does.
BOOL CFcsDataSet::AllocateKind(CurveKind& kind, int width, int size, bool countRate) {
  const int K = m_kinetics, P = m_positions, R = m_repeats;
  if (!kind.values.Create(sizeof(double), 5, K, P, R, width, size) ||
      !kind.axis.Create(sizeof(double), 5, K, P, R, width, size))
    return FALSE;
  if (countRate) {
    if (!kind.cutMarks.Create(sizeof(double), 5, K, P, R, width, size)) return FALSE;
    // The mark is written to every point, so that a trace with no marks stored yet reads as uncut
    // instead of depending on what a new array holds.
    std::fill_n(Elements<double>(kind.cutMarks), kind.cutMarks.GetElementCount(), kFcsPointNotCut);
    const int cells = std::max(m_channels, m_correlations);
    if (!m_cutSections.Create(sizeof(LONG), 4, K, P, R, cells)) return FALSE;
  }
  // Set last, so a size other than 0 tells the other methods that all arrays of the kind exist.
  kind.size = size;
  return TRUE;
}

// Each size is a number of points per curve. A negative size leaves the kind as it is, 0 releases
// it, and a positive size replaces its arrays and loses the old points. For example, sizes of 200,
// 0, -1 and -1 give correlations of 200 points, drop the count rate traces and leave both
// histograms alone.
BOOL CFcsDataSet::SetArraySizes(int correlationSize, int countRateSize, int countRateHistogramSize,
                                int pulseDensityHistogramSize) {
  // Without a successful Create there are no dimensions to allocate with.
  if (!m_fit) return FALSE;
  struct Request {
    CurveKind* kind;
    int size, width;
    bool countRate;
  } requests[] = {{&m_correlation, correlationSize, m_correlations, false},
                  {&m_countRate, countRateSize, m_channels, true},
                  {&m_countRateHistogram, countRateHistogramSize, m_channels, false},
                  {&m_pulseDensity, pulseDensityHistogramSize, m_channels, false}};
  // All kinds to be changed are released before the first new one is allocated, so the old and new
  // arrays need not fit into memory together.
  for (const Request& r : requests)
    if (r.size >= 0) ReleaseKind(*r.kind, r.countRate);
  for (const Request& r : requests) {
    if (r.size > 0 && !AllocateKind(*r.kind, r.width, r.size, r.countRate)) {
      // One failure undoes every kind this call was asked to change, including those already
      // allocated. Kinds with a negative size keep their curves.
      for (const Request& undo : requests)
        if (undo.size >= 0) ReleaseKind(*undo.kind, undo.countRate);
      return FALSE;
    }
  }
  return TRUE;
}

// ---- indices ----

bool CFcsDataSet::InCell(int position, int kinetics) const {
  // A null m_fit fails the test for every cell. Callers that pass it may therefore dereference
  // m_fit and index the arrays made by Create, once they have checked repeat and correlation too.
  return m_fit && position >= 0 && position < m_positions && kinetics >= 0 && kinetics < m_kinetics;
}

// Maps a repeat to its place in the arrays with R + 1 repeats. With 4 repeats, 3 gives 3, -1 gives
// 4 for the average, and 4 gives -1 as invalid. With a single repeat the average is that repeat,
// so -1 gives 0.
int CFcsDataSet::Slot(int repeat) const {
  if (repeat >= 0) return repeat < m_repeats ? repeat : -1;
  return m_repeats >= 2 ? m_repeats : 0;
}

// Checks nothing; the caller does. The repeats argument is m_repeats + 1 for arrays with an
// average entry and m_repeats for the others. With 3 positions, 5 repeats and width 2, kinetics 1,
// position 2, repeat 4, inner 1 gives (1 * 3 + 2) * 5 + 4 = 29, then 29 * 2 + 1 = 59. The cast
// makes the product run in size_t instead of int.
size_t CFcsDataSet::CellIndex(int position, int kinetics, int repeat, int inner, int repeats, int width) const {
  return ((static_cast<size_t>(kinetics) * m_positions + position) * repeats + repeat) * width + inner;
}

const FcsFitParameters* CFcsDataSet::Record(const CRecordTable& table, int position, int kinetics, int repeat,
                                            int correlation) const {
  // Slot turns a negative repeat into the average entry and an excessive one into -1, which the
  // next line rejects along with a bad cell or correlation.
  const int slot = Slot(repeat);
  if (!InCell(position, kinetics) || slot < 0 || correlation < 0 || correlation >= m_correlations) return nullptr;
  return table.At(CellIndex(position, kinetics, slot, correlation, m_repeats + 1, m_correlations));
}

FcsFitParameters* CFcsDataSet::Record(CRecordTable& table, int position, int kinetics, int repeat,
                                      int correlation) {
  // Uses the const overload so that the checks exist once. The cast to const selects it; without
  // the cast this method would call itself without end. Taking const off the result is allowed
  // because the table came in as non-const.
  return const_cast<FcsFitParameters*>(
      static_cast<const CFcsDataSet*>(this)->Record(table, position, kinetics, repeat, correlation));
}

// Null before Create has succeeded or when an index is out of range. The record stays owned by the
// table and dies with the next Create or FreeAll.
FcsFitParameters* CFcsDataSet::GetFitRecord(int position, int kinetics, int repeat, int correlation) {
  return m_fit ? Record(*m_fit, position, kinetics, repeat, correlation) : nullptr;
}

FcsFitParameters* CFcsDataSet::GetDesignRecord(int position, int kinetics, int repeat, int correlation) {
  return m_design ? Record(*m_design, position, kinetics, repeat, correlation) : nullptr;
}

// ---- measure parameters ----

// Made once, under the lock: a job filling the set and a view reading it may
// both come first, and neither may replace what the other already holds.
IFcsRunParameters* CFcsDataSet::GetMeasureParameters() {
  // The set keeps ownership, and the caller uses the pointer after the lock is released. The
  // result is null when nothing has been stored and there is no factory.
  std::lock_guard<std::mutex> hold(m_parametersLock);
  if (!m_parameters && m_factory) m_parameters.reset(m_factory());
  return m_parameters.get();
}

// Runs use on the parameters, making them first if needed, and holds the lock until use returns.
// The mutex is not recursive, so use must not call a method that takes it again, such as
// GetMeasureParameters.
template <class Use>
BOOL CFcsDataSet::WithParameters(Use use) {
  std::lock_guard<std::mutex> hold(m_parametersLock);
  if (!m_parameters && m_factory) m_parameters.reset(m_factory());
  return m_parameters && use(*m_parameters);
}

// Copies the source into the set's own object. An object that already exists is filled, not
// replaced, so pointers given out by GetMeasureParameters stay valid. Without a factory the source
// supplies the empty object to copy into.
BOOL CFcsDataSet::SetMeasureParameters(const IFcsRunParameters* source) {
  if (!source) return FALSE;
  std::lock_guard<std::mutex> hold(m_parametersLock);
  if (!m_parameters) m_parameters.reset(m_factory ? m_factory() : source->CreateEmpty());
  return m_parameters && m_parameters->CopyFrom(*source);
}

// Generates a getter and a setter for each text, both forwarded under the parameter lock. The
// getter empties its output first, so a missing parameter object gives FALSE and an empty text.
#define FCS_TEXT_ACCESSORS(Name)                                                                              \
  BOOL CFcsDataSet::Get##Name(CSafeString& text) {                                                         \
    text.Empty();                                                                                          \
    return WithParameters([&](IFcsRunParameters& parameters) { return parameters.Get##Name(text); });      \
  }                                                                                                        \
  BOOL CFcsDataSet::Set##Name(const char* text) {                                                          \
    return WithParameters([&](IFcsRunParameters& parameters) { return parameters.Set##Name(text); });      \
  }
FCS_TEXT_ACCESSORS(MeasureTask)
FCS_TEXT_ACCESSORS(MeasureSampleComment)
FCS_TEXT_ACCESSORS(AutoSaveDirectory)
FCS_TEXT_ACCESSORS(MethodName)
#undef FCS_TEXT_ACCESSORS

const FcsCorrelationRecord* CFcsDataSet::CorrelationEntry(int correlation) const {
  // Finds the entry for a correlation number. Entries without a channel A are skipped and take no
  // number: with channel A values of 1, 0 and 2, correlation 1 is the third entry.
  // ApplyMethodFitParameters counts by the same rule, and the two must agree. Null also marks the
  // end of the list for callers that loop until there is no entry.
  if (!m_parameters || correlation < 0) return nullptr;
  int rank = 0;
  for (LONG i = 0; i < m_parameters->GetCorrelationCount(); ++i) {
    const FcsCorrelationRecord* entry = m_parameters->GetCorrelation(i);
    if (!entry || entry->CorrelationChannelA <= 0) continue;
    if (rank++ == correlation) return entry;
  }
  return nullptr;
}

// Spreads the fit settings of each measured correlation over all its cells, in both the fit and
// the design table. Entries beyond m_correlations are ignored, and correlations without an entry
// keep their records. The parameters passed in are only read; they do not become the set's own.
BOOL CFcsDataSet::ApplyMethodFitParameters(const IFcsRunParameters* parameters) {
  if (!parameters || !m_fit) return FALSE;
  int correlation = 0;
  for (LONG i = 0; i < parameters->GetCorrelationCount() && correlation < m_correlations; ++i) {
    const FcsCorrelationRecord* entry = parameters->GetCorrelation(i);
    // Only correlations with a channel A are measured and numbered.
    if (!entry || entry->CorrelationChannelA <= 0) continue;
    // An end that is 0 or not past the start would leave no points, so it becomes kSkipEndAll.
    // Start 10 with end 5 gives kSkipEndAll, while start 10 with end 200 keeps 200.
    const LONG skipEnd = entry->FitSkipEndChannels == 0 || entry->FitSkipEndChannels <= entry->FitSkipStartChannels
                             ? kSkipEndAll
                             : entry->FitSkipEndChannels;
    for (int k = 0; k < m_kinetics; ++k) {
      // Begins at -1 when there are several repeats, so that the average entry is filled as well.
      // With one repeat, -1 and 0 name the same record, and starting at 0 avoids filling it twice.
      for (int slotIndex = m_repeats >= 2 ? -1 : 0; slotIndex < m_repeats; ++slotIndex) {
        for (int p = 0; p < m_positions; ++p) {
          for (CRecordTable* table : {m_fit.get(), m_design.get()}) {
            FcsFitParameters* record = Record(*table, p, k, slotIndex, correlation);
            if (!record) return FALSE;
            record->FitNumberComponents = entry->FitNumberComponents;
            record->UseTriplet = 1;
            // Each fit value is stored both as the starting value and as the current value, so the
            // current value equals the start until something else is written.
            record->FitStartDiffusionTime1 = record->FitDiffusionTime1 = entry->FitDiffusionTime1;
            record->FitDiffusionTime1Type = entry->FitDiffusionTime1Type;
            record->FitStartDiffusionTime2 = record->FitDiffusionTime2 = entry->FitDiffusionTime2;
            record->FitDiffusionTime2Type = entry->FitDiffusionTime2Type;
            record->FitStartDiffusionTime3 = record->FitDiffusionTime3 = entry->FitDiffusionTime3;
            record->FitDiffusionTime3Type = entry->FitDiffusionTime3Type;
            record->FitStartFraction1 = record->FitFraction1 = entry->FitFraction1;
            record->FitFraction1Type = entry->FitFraction1Type;
            record->FitStartFraction2 = record->FitFraction2 = entry->FitFraction2;
            record->FitFraction2Type = entry->FitFraction2Type;
            record->FitStartFraction3 = record->FitFraction3 = entry->FitFraction3;
            record->FitFraction3Type = entry->FitFraction3Type;
            record->FitStartNumberParticles = record->FitNumberParticles = entry->FitNumberParticles;
            record->FitNumberParticlesType = entry->FitNumberParticlesType;
            record->FitStartStructureParam = record->FitStructureParam = entry->FitStructureParam;
            record->FitStructureParamType = entry->FitStructureParamType;
            record->FitStartTripletFraction = record->FitTripletFraction = entry->FitTripletFraction;
            record->FitTripletFractionType = entry->FitTripletFractionType;
            record->FitStartTripletLifetime = record->FitTripletLifetime = entry->FitTripletLifetime;
            record->FitTripletLifetimeType = entry->FitTripletLifetimeType;
            record->SkipStart = entry->FitSkipStartChannels;
            record->SkipEnd = skipEnd;
            // Has to follow the assignments, since it works on the values just stored in the
            // record.
            RoundAsFileHolds(*record);
          }
        }
      }
    }
    // Reached only for measured entries, which keeps this number in step with CorrelationEntry.
    ++correlation;
  }
  return TRUE;
}

// ---- curves ----

int CFcsDataSet::Usage(const CurveKind& kind, int position, int kinetics, int repeat, int inner, int width) const {
  // The indices must have been checked by the caller. Size 0 means that there are no point arrays,
  // so a usage count left from earlier does not matter.
  if (!kind.size || !kind.usage.GetData()) return 0;
  const LONG used = Elements<LONG>(kind.usage)[CellIndex(position, kinetics, repeat, inner, m_repeats, width)];
  // The controller writes the usage; it never reaches past the array here.
  return std::clamp<LONG>(used, 0, kind.size);
}

// Tells how many points a read will deliver, with 0 for bad indices or a kind without arrays. For
// an average it is the longest repeat, excluded ones included: repeats of 100, 80 and 120 points
// give 120.
int CFcsDataSet::PointsOut(const CurveKind& kind, int width, int position, int kinetics, int repeat,
                           int inner) const {
  if (!InCell(position, kinetics) || inner < 0 || inner >= width || !kind.size) return 0;
  if (repeat >= m_repeats) return 0;
  if (repeat >= 0 || m_repeats == 1) return Usage(kind, position, kinetics, repeat >= 0 ? repeat : 0, inner, width);
  int n = 0;
  for (int r = 0; r < m_repeats; ++r) n = std::max(n, Usage(kind, position, kinetics, r, inner, width));
  return n;
}

// Copies one curve into the caller's buffers and returns its number of points. 0 means that there
// is nothing to read. A negative result means that the buffers are too small and names the size
// needed: 120 points with a capacity of 100 return -120 and write nothing. The cut marks are
// optional.
int CFcsDataSet::ReadOut(const CurveKind& kind, int width, int position, int kinetics, int repeat, int inner,
                         int excludeCorrelation, double* values, double* axis, double* cutMarks,
                         int capacity) const {
  if (!values || !axis) return 0;
  const int n = PointsOut(kind, width, position, kinetics, repeat, inner);
  if (n <= 0) return 0;
  if (n > capacity) return -n;
  const bool withCuts = cutMarks != nullptr && kind.cutMarks.GetData();
  const double* valueData = Elements<double>(kind.values);
  const double* axisData = Elements<double>(kind.axis);
  // Start of a curve in the point arrays, which is its cell index times the points per curve. With
  // a size of 1000, cell 59 begins at element 59000.
  auto pointsOf = [&](int r) { return CellIndex(position, kinetics, r, inner, m_repeats, width) * kind.size; };
  const size_t bytes = sizeof(double) * static_cast<size_t>(n);
  if (repeat >= 0 || m_repeats == 1) {
    const int r = repeat >= 0 ? repeat : 0;
    std::memcpy(values, valueData + pointsOf(r), bytes);
    std::memcpy(axis, axisData + pointsOf(r), bytes);
    if (withCuts) std::memcpy(cutMarks, Elements<double>(kind.cutMarks) + pointsOf(r), bytes);
    return n;
  }
  // The average over the repeats that are not excluded; the caller's
  // buffers hold the sums, so nothing is allocated but the counts.
  std::unique_ptr<int[]> contributions(new (std::nothrow) int[n]());
  if (!contributions) return 0;
  std::fill_n(values, n, 0.0);
  std::fill_n(axis, n, 0.0);
  bool any = false;
  for (int r = 0; r < m_repeats; ++r) {
    // Callers pass -1 when no correlation decides about exclusion, and then every repeat is
    // averaged.
    if (excludeCorrelation >= 0 && GetExcluded(position, kinetics, r, excludeCorrelation)) continue;
    const int used = Usage(kind, position, kinetics, r, inner, width);
    const double* v = valueData + pointsOf(r);
    const double* a = axisData + pointsOf(r);
    // Repeats may differ in length, so contributions are counted per point. With repeats of 100
    // and 80 points, points 0 to 79 are divided by 2 and points 80 to 99 come from the first
    // repeat alone. The second bound is needed because the usage is read again here and may have
    // grown since n was taken; it keeps the sums inside the buffers.
    for (int i = 0; i < used && i < n; ++i) {
      values[i] += v[i];
      axis[i] += a[i];
      ++contributions[i];
      any = true;
    }
  }
  // If every repeat is excluded or empty, the result is no curve at all instead of a curve of
  // zeros.
  if (!any) return 0;
  for (int i = 0; i < n; ++i) {
    // A point reached only by excluded repeats has no contributions. It keeps the value 0, and its
    // cut mark is 0 as well.
    if (contributions[i] > 1) {
      values[i] /= contributions[i];
      axis[i] /= contributions[i];
    }
    if (withCuts) cutMarks[i] = contributions[i] > 0 ? kFcsPointNotCut : 0.0;
  }
  return n;
}

// Does the same as ReadOut but allocates the arrays, which the caller then owns and must release
// with delete[]. On any failure the return value is 0 and all outputs are null, since the buffers
// are handed over only at the end.
int CFcsDataSet::CopyOut(const CurveKind& kind, int width, int position, int kinetics, int repeat, int inner,
                         int excludeCorrelation, double** values, double** axis, double** cutMarks) const {
  Clear(values);
  Clear(axis);
  Clear(cutMarks);
  if (!values || !axis) return 0;
  const int n = PointsOut(kind, width, position, kinetics, repeat, inner);
  if (n <= 0) return 0;
  const bool withCuts = cutMarks != nullptr && kind.cutMarks.GetData();
  std::unique_ptr<double[]> v(new (std::nothrow) double[n]), a(new (std::nothrow) double[n]);
  std::unique_ptr<double[]> m(withCuts ? new (std::nothrow) double[n] : nullptr);
  if (!v || !a || (withCuts && !m)) return 0;
  // ReadOut counts the points again. Any answer other than n, be it an average without
  // contributions or a usage that has changed meanwhile, is treated as no data, and the smart
  // pointers free the buffers.
  if (ReadOut(kind, width, position, kinetics, repeat, inner, excludeCorrelation, v.get(), a.get(), m.get(), n) != n)
    return 0;
  *values = v.release();
  *axis = a.release();
  // For kinds without cut marks, such as histograms and correlations, the output stays null even
  // if the caller asked for it.
  if (withCuts) *cutMarks = m.release();
  return n;
}

// Overwrites the curve of one repeat and returns the number of points stored. A negative repeat is
// refused because averages are computed on reading and have no place of their own. Too many points
// are cut off: 1200 points into a size of 1000 store 1000. A negative n counts as 0 and leaves the
// curve empty.
int CFcsDataSet::CopyIn(CurveKind& kind, int width, int position, int kinetics, int repeat, int inner,
                        const double* values, const double* axis, const double* cutMarks, int n) {
  if (!values || !axis || !kind.size || !InCell(position, kinetics) || repeat < 0 || repeat >= m_repeats ||
      inner < 0 || inner >= width)
    return 0;
  // A kind that has cut marks must be given them, as otherwise the marks of an earlier curve would
  // remain beside the new points.
  if (kind.cutMarks.GetData() && !cutMarks) return 0;
  const int count = std::clamp(n, 0, kind.size);
  const size_t at = CellIndex(position, kinetics, repeat, inner, m_repeats, width) * kind.size;
  std::memcpy(Elements<double>(kind.values) + at, values, sizeof(double) * count);
  std::memcpy(Elements<double>(kind.axis) + at, axis, sizeof(double) * count);
  if (kind.cutMarks.GetData()) std::memcpy(Elements<double>(kind.cutMarks) + at, cutMarks, sizeof(double) * count);
  // The count is written after the points it covers, because readers take the usage as the length
  // of the curve.
  Elements<LONG>(kind.usage)[CellIndex(position, kinetics, repeat, inner, m_repeats, width)] = count;
  return count;
}

// Finds the correlation whose exclusion flags apply to a channel, or -1 if the channel has no
// auto-correlation. The test for channel >= 0 matters because GetChannelIndex returns -1 for a
// correlation without an entry, which channel -1 would otherwise match.
int CFcsDataSet::AutoCorrelationOfChannel(int channel) const {
  for (int c = 0; c < m_correlations; ++c)
    if (GetCorrelationChannelB(c) == 0 && GetChannelIndex(c, 0) == channel && channel >= 0) return c;
  return -1;
}

// Exclusion is stored per correlation and not per channel, so the flags of the channel's
// auto-correlation decide which repeats enter the average. The three arrays belong to the caller.
int CFcsDataSet::GetCountRate(int position, int kinetics, int repeat, int channel, double** values, double** times,
                              double** cutMarks) const {
  return CopyOut(m_countRate, m_channels, position, kinetics, repeat, channel, AutoCorrelationOfChannel(channel),
                 values, times, cutMarks);
}

// Same data as GetCountRate, but into buffers the caller already has. A negative result gives the
// capacity to try again with.
int CFcsDataSet::ReadCountRate(int position, int kinetics, int repeat, int channel, double* values, double* times,
                               double* cutMarks, int capacity) const {
  return ReadOut(m_countRate, m_channels, position, kinetics, repeat, channel, AutoCorrelationOfChannel(channel),
                 values, times, cutMarks, capacity);
}

int CFcsDataSet::GetCountRateHistogram(int position, int kinetics, int repeat, int channel, double** values,
                                       double** axis) const {
  return CopyOut(m_countRateHistogram, m_channels, position, kinetics, repeat, channel,
                 AutoCorrelationOfChannel(channel), values, axis, nullptr);
}

int CFcsDataSet::GetPulseDensityHistogram(int position, int kinetics, int repeat, int channel, double** values,
                                          double** axis) const {
  return CopyOut(m_pulseDensity, m_channels, position, kinetics, repeat, channel, AutoCorrelationOfChannel(channel),
                 values, axis, nullptr);
}

// The correlation number serves twice, as the index of the curve and as the owner of the exclusion
// flags.
int CFcsDataSet::GetCorrelation(int position, int kinetics, int repeat, int correlation, double** values,
                                double** lagTimes) const {
  return CopyOut(m_correlation, m_correlations, position, kinetics, repeat, correlation, correlation, values,
                 lagTimes, nullptr);
}

// The cut marks are required here, one for each point; without them CopyIn stores nothing and
// returns 0.
int CFcsDataSet::SetCountRate(int position, int kinetics, int repeat, int channel, const double* values,
                              const double* times, const double* cutMarks, int n) {
  return CopyIn(m_countRate, m_channels, position, kinetics, repeat, channel, values, times, cutMarks, n);
}

// The histograms have no cut mark array, so CopyIn accepts the null marks.
int CFcsDataSet::SetCountRateHistogram(int position, int kinetics, int repeat, int channel, const double* values,
                                       const double* axis, int n) {
  return CopyIn(m_countRateHistogram, m_channels, position, kinetics, repeat, channel, values, axis, nullptr, n);
}

int CFcsDataSet::SetPulseDensityHistogram(int position, int kinetics, int repeat, int channel, const double* values,
                                          const double* axis, int n) {
  return CopyIn(m_pulseDensity, m_channels, position, kinetics, repeat, channel, values, axis, nullptr, n);
}

int CFcsDataSet::SetCorrelation(int position, int kinetics, int repeat, int correlation, const double* values,
                                const double* lagTimes, int n) {
  return CopyIn(m_correlation, m_correlations, position, kinetics, repeat, correlation, values, lagTimes, nullptr, n);
}

// ---- per-correlation values ----

LONG CFcsDataSet::GetMeasureFlags(int position, int kinetics, int repeat, int correlation) const {
  // Measure flags have no average entry, so a negative repeat reads the flags of the last repeat.
  // With 3 repeats, -1 reads repeat 2.
  if (!InCell(position, kinetics) || correlation < 0 || correlation >= m_correlations || repeat >= m_repeats) return 0;
  const int r = repeat < 0 ? m_repeats - 1 : repeat;
  return Elements<LONG>(m_measureFlags)[CellIndex(position, kinetics, r, correlation, m_repeats, m_correlations)];
}

BOOL CFcsDataSet::SetMeasureFlags(int position, int kinetics, int repeat, int correlation, LONG value) {
  // Unlike the getter, this refuses a negative repeat, so a write names the repeat it changes.
  if (!InCell(position, kinetics) || correlation < 0 || correlation >= m_correlations || repeat < 0 ||
      repeat >= m_repeats)
    return FALSE;
  Elements<LONG>(m_measureFlags)[CellIndex(position, kinetics, repeat, correlation, m_repeats, m_correlations)] = value;
  return TRUE;
}

double CFcsDataSet::GetMeasureDate(int position, int kinetics, int repeat, int correlation) const {
  // With several repeats the average has a date of its own, which is stored and not derived from
  // the repeats. Indices out of range read as 0.
  const int slot = Slot(repeat);
  if (!InCell(position, kinetics) || slot < 0 || correlation < 0 || correlation >= m_correlations) return 0;
  return Elements<double>(m_measureDates)[CellIndex(position, kinetics, slot, correlation, m_repeats + 1,
                                                    m_correlations)];
}

BOOL CFcsDataSet::SetMeasureDate(int position, int kinetics, int repeat, int correlation, double date) {
  const int slot = Slot(repeat);
  if (!InCell(position, kinetics) || slot < 0 || correlation < 0 || correlation >= m_correlations) return FALSE;
  Elements<double>(m_measureDates)[CellIndex(position, kinetics, slot, correlation, m_repeats + 1, m_correlations)] =
      date;
  return TRUE;
}

BOOL CFcsDataSet::GetSelected(int position, int kinetics, int repeat, int correlation) const {
  const int slot = Slot(repeat);
  if (!InCell(position, kinetics) || slot < 0 || correlation < 0 || correlation >= m_correlations) return FALSE;
  return Elements<LONG>(m_selected)[CellIndex(position, kinetics, slot, correlation, m_repeats + 1, m_correlations)]
             ? TRUE
             : FALSE;
}

// A repeat of -1 marks the average entry and leaves the flags of the single repeats alone. The
// value is stored as given, and GetSelected reduces whatever is not zero to TRUE.
BOOL CFcsDataSet::SetSelected(int position, int kinetics, int repeat, int correlation, BOOL value) {
  const int slot = Slot(repeat);
  if (!InCell(position, kinetics) || slot < 0 || correlation < 0 || correlation >= m_correlations) return FALSE;
  Elements<LONG>(m_selected)[CellIndex(position, kinetics, slot, correlation, m_repeats + 1, m_correlations)] = value;
  return TRUE;
}

// ReadOut asks this for each repeat while it averages. The flag of the average entry is separate
// and has no effect on that sum.
BOOL CFcsDataSet::GetExcluded(int position, int kinetics, int repeat, int correlation) const {
  const int slot = Slot(repeat);
  if (!InCell(position, kinetics) || slot < 0 || correlation < 0 || correlation >= m_correlations) return FALSE;
  return Elements<LONG>(m_excluded)[CellIndex(position, kinetics, slot, correlation, m_repeats + 1, m_correlations)]
             ? TRUE
             : FALSE;
}

// Changes which repeats later averages include. Means already kept in the fit records are not
// reset here.
BOOL CFcsDataSet::SetExcluded(int position, int kinetics, int repeat, int correlation, BOOL value) {
  const int slot = Slot(repeat);
  if (!InCell(position, kinetics) || slot < 0 || correlation < 0 || correlation >= m_correlations) return FALSE;
  Elements<LONG>(m_excluded)[CellIndex(position, kinetics, slot, correlation, m_repeats + 1, m_correlations)] = value;
  return TRUE;
}

LONG CFcsDataSet::GetAverageType(int position, int kinetics, int correlation) const {
  // One value for all repeats of a cell, so the index has no repeat term. With 3 positions and 2
  // correlations, kinetics 1, position 2, correlation 1 gives (1 * 3 + 2) * 2 + 1 = 11.
  if (!InCell(position, kinetics) || correlation < 0 || correlation >= m_correlations) return 0;
  return Elements<LONG>(m_averageType)[(static_cast<size_t>(kinetics) * m_positions + position) * m_correlations +
                                       correlation];
}

BOOL CFcsDataSet::SetAverageType(int position, int kinetics, int correlation, LONG value) {
  if (!InCell(position, kinetics) || correlation < 0 || correlation >= m_correlations) return FALSE;
  Elements<LONG>(m_averageType)[(static_cast<size_t>(kinetics) * m_positions + position) * m_correlations +
                                correlation] = value;
  return TRUE;
}

LONG CFcsDataSet::GetNumberOutliers(int position, int kinetics, int correlation) const {
  if (!InCell(position, kinetics) || correlation < 0 || correlation >= m_correlations) return 0;
  return Elements<LONG>(m_outliers)[(static_cast<size_t>(kinetics) * m_positions + position) * m_correlations +
                                    correlation];
}

BOOL CFcsDataSet::SetNumberOutliers(int position, int kinetics, int correlation, LONG value) {
  if (!InCell(position, kinetics) || correlation < 0 || correlation >= m_correlations) return FALSE;
  Elements<LONG>(m_outliers)[(static_cast<size_t>(kinetics) * m_positions + position) * m_correlations +
                             correlation] = value;
  return TRUE;
}

// Generates four methods for each numeric field. The plain setter writes both the fit and the
// design record, while the design setter leaves the fit record alone, so the two differ only after
// a design write or a direct change to one record. Both records are looked up before either is
// written, and getters return zero for a missing record.
#define FCS_FIT_ACCESSOR_BODIES(type, name, initial)                                                       \
  type CFcsDataSet::Get##name(int position, int kinetics, int repeat, int correlation) const {             \
    const FcsFitParameters* record = m_fit ? Record(*m_fit, position, kinetics, repeat, correlation) : nullptr; \
    return record ? record->name : type{};                                                                 \
  }                                                                                                        \
  BOOL CFcsDataSet::Set##name(int position, int kinetics, int repeat, int correlation, type value) {       \
    FcsFitParameters* fit = GetFitRecord(position, kinetics, repeat, correlation);                         \
    FcsFitParameters* design = GetDesignRecord(position, kinetics, repeat, correlation);                   \
    if (!fit || !design) return FALSE;                                                                     \
    fit->name = value;                                                                                     \
    design->name = value;                                                                                  \
    return TRUE;                                                                                           \
  }                                                                                                        \
  type CFcsDataSet::GetDesign##name(int position, int kinetics, int repeat, int correlation) const {       \
    const FcsFitParameters* record =                                                                       \
        m_design ? Record(*m_design, position, kinetics, repeat, correlation) : nullptr;                   \
    return record ? record->name : type{};                                                                 \
  }                                                                                                        \
  BOOL CFcsDataSet::SetDesign##name(int position, int kinetics, int repeat, int correlation, type value) { \
    FcsFitParameters* design = GetDesignRecord(position, kinetics, repeat, correlation);                   \
    if (!design) return FALSE;                                                                             \
    design->name = value;                                                                                  \
    return TRUE;                                                                                           \
  }
// The field list names members of FcsFitParameters, and each name also becomes part of the method
// names.
FCS_FIT_NUMERIC_FIELDS(FCS_FIT_ACCESSOR_BODIES)
#undef FCS_FIT_ACCESSOR_BODIES

BOOL CFcsDataSet::GetFitStateString(int position, int kinetics, int repeat, int correlation,
                                    CSafeString& text) const {
  // Emptied first, so a missing record gives FALSE with an empty text and not the caller's old
  // one.
  text.Empty();
  const FcsFitParameters* record = m_fit ? Record(*m_fit, position, kinetics, repeat, correlation) : nullptr;
  return record && text.Assign(record->FitStateString);
}

// As with the numeric fields, the text goes to both records. The design record is assigned only
// after the fit record took the text.
BOOL CFcsDataSet::SetFitStateString(int position, int kinetics, int repeat, int correlation, const char* text) {
  FcsFitParameters* fit = GetFitRecord(position, kinetics, repeat, correlation);
  FcsFitParameters* design = GetDesignRecord(position, kinetics, repeat, correlation);
  return fit && design && fit->FitStateString.Assign(text) && design->FitStateString.Assign(text);
}

BOOL CFcsDataSet::GetDesignFitStateString(int position, int kinetics, int repeat, int correlation,
                                          CSafeString& text) const {
  text.Empty();
  const FcsFitParameters* record = m_design ? Record(*m_design, position, kinetics, repeat, correlation) : nullptr;
  return record && text.Assign(record->FitStateString);
}

BOOL CFcsDataSet::SetDesignFitStateString(int position, int kinetics, int repeat, int correlation,
                                          const char* text) {
  FcsFitParameters* design = GetDesignRecord(position, kinetics, repeat, correlation);
  return design && design->FitStateString.Assign(text);
}

bool CFcsDataSet::HasCutSectionCount(int position, int kinetics, int repeat, int channel) const {
  // Must be true before CutSectionCount is called. The counts exist only while the count rate has
  // arrays, and there is none for the average.
  return m_cutSections.GetData() && InCell(position, kinetics) && repeat >= 0 && repeat < m_repeats && channel >= 0 &&
         channel < m_channels;
}

// Returns a reference into the array, so that one method serves reading and writing. It checks
// nothing itself.
LONG& CFcsDataSet::CutSectionCount(int position, int kinetics, int repeat, int channel) const {
  return Elements<LONG>(m_cutSections)[CellIndex(position, kinetics, repeat, channel, m_repeats, m_channels)];
}

LONG CFcsDataSet::GetNumberCutSections(int position, int kinetics, int repeat, int correlation) const {
  // Reads the number held in the fit record. GetMeanCountRate brings that number up to date from
  // the counts per channel.
  const FcsFitParameters* record = m_fit ? Record(*m_fit, position, kinetics, repeat, correlation) : nullptr;
  return record ? record->NumberCutSections : 0;
}

BOOL CFcsDataSet::SetNumberCutSections(int position, int kinetics, int repeat, int correlation, LONG value) {
  FcsFitParameters* record = GetFitRecord(position, kinetics, repeat, correlation);
  if (!record) return FALSE;
  record->NumberCutSections = value;
  // The count belongs to the trace of channel A, which only an
  // auto-correlation names.
  const int channel = GetCorrelationChannelB(correlation) == 0 ? GetChannelIndex(correlation, 0) : -1;
  // For a cross-correlation, or a correlation without an entry, the channel is -1 and the check
  // fails, so the value stays in the record alone.
  if (repeat >= 0 && HasCutSectionCount(position, kinetics, repeat, channel))
    CutSectionCount(position, kinetics, repeat, channel) = value;
  return TRUE;
}

// ---- count rates ----

double CFcsDataSet::MeanOfUncut(int position, int kinetics, int readRepeat, int channel) const {
  // Averages the count rate over the points that are not cut. Values of 10, 20 and 90 with the
  // last one marked give 15. A failed read leaves null pointers and n = 0, so the loop is skipped,
  // the deletes do nothing and the result is 0.
  double *values = nullptr, *times = nullptr, *marks = nullptr;
  const int n = GetCountRate(position, kinetics, readRepeat, channel, &values, &times, &marks);
  double sum = 0;
  int counted = 0;
  for (int i = 0; i < n; ++i) {
    // Every marked point of a cut section counts as cut.
    if (marks && marks[i] > 0) continue;
    sum += values[i];
    ++counted;
  }
  delete[] values;
  delete[] times;
  delete[] marks;
  return counted > 0 ? sum / counted : 0.0;
}

// Refreshes the number of cut sections in the record and returns the mean count rate, or -1 for
// bad indices, cross-correlations and cells that are not complete. The refresh comes before those
// last two checks, so it takes place even when the result is -1.
double CFcsDataSet::GetMeanCountRate(int position, int kinetics, int repeat, int correlation) {
  if (!InCell(position, kinetics) || correlation < 0 || correlation >= m_correlations) return -1;
  // Every repeat outside the range, negative or too large, selects the entry after the last
  // repeat.
  const int slot = repeat >= 0 && repeat < m_repeats ? repeat : m_repeats;
  FcsFitParameters* record = m_fit->At(CellIndex(position, kinetics, slot, correlation, m_repeats + 1, m_correlations));
  if (!record) return -1;
  const bool cross = GetCorrelationChannelB(correlation) > 0;
  const int channel = GetChannelIndex(correlation, 0);
  if (slot == m_repeats) {
    record->NumberCutSections = 0;
  } else if (cross) {
    // A cross-correlation has no trace of its own, so it takes the sum over correlations 0 and 1,
    // leaving itself out. With 2 and 3 cut sections there, it gets 5.
    LONG sum = 0;
    for (int c = 0; c < 2 && c < m_correlations; ++c)
      if (c != correlation) sum += GetNumberCutSections(position, kinetics, slot, c);
    record->NumberCutSections = sum;
  } else if (HasCutSectionCount(position, kinetics, slot, channel)) {
    record->NumberCutSections = CutSectionCount(position, kinetics, slot, channel);
  }
  // Flags have no average entry, so the average counts as complete when the last repeat is.
  const int flagRepeat = slot == m_repeats ? m_repeats - 1 : slot;
  if (cross || GetMeasureFlags(position, kinetics, flagRepeat, correlation) != kCellComplete) return -1;
  // A value of 0 or more is a result kept from an earlier call. New points or cut marks therefore
  // show up only after the field has been set to a negative value.
  if (record->MeanCountRate >= 0) return record->MeanCountRate;
  record->MeanCountRate = MeanOfUncut(position, kinetics, slot == m_repeats ? -1 : slot, channel);
  return record->MeanCountRate;
}

// Returns the mean count rate times the correlation amplitude above 1, or -1 if it cannot be
// computed. The conditions for cross-correlations, incomplete cells and kept results are those of
// GetMeanCountRate.
double CFcsDataSet::GetCountsPerMolecule(int position, int kinetics, int repeat, int correlation) {
  if (!InCell(position, kinetics) || correlation < 0 || correlation >= m_correlations) return -1;
  const int slot = repeat >= 0 && repeat < m_repeats ? repeat : m_repeats;
  FcsFitParameters* record = m_fit->At(CellIndex(position, kinetics, slot, correlation, m_repeats + 1, m_correlations));
  if (!record) return -1;
  const bool cross = GetCorrelationChannelB(correlation) > 0;
  const int flagRepeat = slot == m_repeats ? m_repeats - 1 : slot;
  if (cross || GetMeasureFlags(position, kinetics, flagRepeat, correlation) != kCellComplete) return -1;
  if (record->CountsPerMolecule >= 0) return record->CountsPerMolecule;
  const int readRepeat = slot == m_repeats ? -1 : slot;
  const int channel = GetChannelIndex(correlation, 0);
  double *values = nullptr, *times = nullptr, *marks = nullptr;
  // Only the number of points matters here. It shows that a trace can be read, which the mean
  // alone cannot tell because it is 0 for a missing trace too.
  const int n = GetCountRate(position, kinetics, readRepeat, channel, &values, &times, &marks);
  delete[] values;
  delete[] times;
  delete[] marks;
  double *g = nullptr, *lags = nullptr;
  const int m = GetCorrelation(position, kinetics, readRepeat, correlation, &g, &lags);
  double result = -1;
  // The amplitude is the mean of points 4 to 15, or fewer if the curve ends earlier, so at least 5
  // points are needed. With 10 points, last is 9 and the sum has 9 - 3 = 6 terms. A mean rate of
  // 100 and an average of 1.02 give 100 * 0.02 = 2.
  if (n > 0 && m > 4) {
    const double mean = MeanOfUncut(position, kinetics, readRepeat, channel);
    const int last = std::min(15, m - 1);
    double sum = 0;
    for (int i = 4; i <= last; ++i) sum += g[i];
    result = mean * (sum / (last - 3) - 1);
  }
  delete[] g;
  delete[] lags;
  // The rounded value is both stored and returned, so the first call and later ones give the same
  // number.
  record->CountsPerMolecule = CountsPerMoleculeAsFileHolds(result);
  return record->CountsPerMolecule;
}

// ---- selection ----

BOOL CFcsDataSet::AnySelected() const {
  // Looks at the whole array, including the entries of the averages. Before Create there is no
  // data, and nothing is selected.
  const LONG* flags = Elements<LONG>(m_selected);
  if (!flags) return FALSE;
  return std::any_of(flags, flags + m_selected.GetElementCount(), [](LONG f) { return f != 0; }) ? TRUE : FALSE;
}

void CFcsDataSet::ClearSelection() {
  if (m_selected.GetData()) std::memset(m_selected.GetData(), 0, m_selected.GetElementCount() * sizeof(LONG));
}

// ---- channels, names and positions ----

LONG CFcsDataSet::GetCorrelationChannelA(int correlation) const {
  const FcsCorrelationRecord* entry = CorrelationEntry(correlation);
  return entry ? entry->CorrelationChannelA : 0;
}

// 0 stands for an auto-correlation but is also returned for a correlation without an entry;
// channel A, which is above 0 for every entry found, tells the two apart.
LONG CFcsDataSet::GetCorrelationChannelB(int correlation) const {
  const FcsCorrelationRecord* entry = CorrelationEntry(correlation);
  return entry ? entry->CorrelationChannelB : 0;
}

int CFcsDataSet::GetChannelIndex(int correlation, int side) const {
  // Turns the detector of one side into the channel index used by the count rate arrays. Detectors
  // count from 1, and those that no correlation uses take no index: if only detectors 1 and 3 are
  // in use, detector 3 has index 1. Side 1 of an auto-correlation has no detector and gives -1.
  if (side != 0 && side != 1) return -1;
  const LONG detector = side == 0 ? GetCorrelationChannelA(correlation) : GetCorrelationChannelB(correlation);
  if (detector <= 0) return -1;
  int count = 0;
  for (LONG d = 1; d <= detector; ++d) {
    bool used = false;
    for (int c = 0; !used; ++c) {
      const FcsCorrelationRecord* entry = CorrelationEntry(c);
      if (!entry) break;
      used = entry->CorrelationChannelA == d || entry->CorrelationChannelB == d;
    }
    if (used) ++count;
  }
  return count - 1;
}

namespace {

// The name of an auto-correlation of a detector: the beam path's name of
// the detection channel, else "Channel 1" or "Channel 2"; none without a
// beam path.
BOOL AutoCorrelationName(const IFcsRunParameters* parameters, LONG detector, CSafeString& text) {
  text.Empty();
  if (!parameters || !parameters->HasBeamPath()) return FALSE;
  CSafeString name;
  // Detectors count from 1 and the names in the beam path from 0.
  parameters->GetDetectionChannelName(detector - 1, name);
  // A name made of a single space counts as no name, so that the numbered text is used instead.
  if (!name.IsEmpty() && name.Compare(" ") != 0) return text.Assign(name) ? TRUE : FALSE;
  if (detector == 1) return text.LoadString(IDS_FCS_CHANNEL_1) ? TRUE : FALSE;
  if (detector == 2) return text.LoadString(IDS_FCS_CHANNEL_2) ? TRUE : FALSE;
  return FALSE;
}

}  // namespace

BOOL CFcsDataSet::GetCorrelationName(int correlation, CSafeString& text) const {
  text.Empty();
  const FcsCorrelationRecord* entry = CorrelationEntry(correlation);
  // Entries beyond m_correlations have no data in this set and get no name.
  if (!entry || correlation >= m_correlations) return FALSE;
  // All cross-correlations share one text; the detectors are not part of it.
  if (entry->CorrelationChannelB > 0) return text.LoadString(IDS_FCS_CROSS_CORRELATION) ? TRUE : FALSE;
  return AutoCorrelationName(m_parameters.get(), entry->CorrelationChannelA, text);
}

BOOL CFcsDataSet::GetChannelName(int channel, CSafeString& text) const {
  text.Empty();
  // Reverses the numbering of GetChannelIndex: it walks up the detectors and counts those in use
  // until the count reaches the channel. With detectors 1 and 3 in use, channel 1 is detector 3.
  // The two methods must keep the same rule.
  if (channel < 0) return FALSE;
  LONG highest = 0;
  for (int c = 0;; ++c) {
    const FcsCorrelationRecord* entry = CorrelationEntry(c);
    if (!entry) break;
    highest = std::max({highest, entry->CorrelationChannelA, entry->CorrelationChannelB});
  }
  int rank = 0;
  for (LONG d = 1; d <= highest; ++d) {
    bool used = false;
    for (int c = 0; !used; ++c) {
      const FcsCorrelationRecord* entry = CorrelationEntry(c);
      if (!entry) break;
      used = entry->CorrelationChannelA == d || entry->CorrelationChannelB == d;
    }
    if (used && rank++ == channel) return AutoCorrelationName(m_parameters.get(), d, text);
  }
  return FALSE;
}

// Null until run parameters exist. The position methods call it again without a test once they
// have found an index, since that search already needed a carrier.
IFcsCarrierLayout* CFcsDataSet::Carrier() const {
  return m_parameters ? m_parameters->GetCarrierLayout() : nullptr;
}

bool CFcsDataSet::ChamberOf(int position, int& row, int& column) const {
  // Finds the chamber of a measured position by walking the carrier in working order and counting
  // the chambers that hold a sample. Directions 1 and 3 go column by column, others row by row;
  // from 2 up, every second line runs backwards. On a full carrier of 2 rows and 3 columns with
  // direction 2, position 3 is the first step of row 1, taken from the right: row 1, column 2. On
  // false, row and column are left unchanged.
  IFcsCarrierLayout* carrier = Carrier();
  if (!carrier || carrier->UsesFreePositions() || position < 0) return false;
  const LONG rows = carrier->GetRows(), columns = carrier->GetColumns();
  const LONG direction = m_parameters->GetWorkingDirection();
  const bool byColumns = direction == 1 || direction == 3;
  const LONG outer = byColumns ? columns : rows, inner = byColumns ? rows : columns;
  int found = 0;
  for (LONG o = 0; o < outer; ++o) {
    for (LONG step = 0; step < inner; ++step) {
      // The direction depends on the number of the line, so a line without samples still counts
      // for the turn.
      const bool reversed = direction >= 2 && (o % 2) == 1;
      const LONG i = reversed ? inner - 1 - step : step;
      const LONG r = byColumns ? i : o, c = byColumns ? o : i;
      // Chambers are numbered row by row whatever the working direction; row 1, column 2 with 3
      // columns is chamber 5.
      if (!carrier->GetSampleInChamber(c + columns * r)) continue;
      if (found++ == position) {
        row = static_cast<int>(r);
        column = static_cast<int>(c);
        return true;
      }
    }
  }
  return false;
}

// Gives -1 for a carrier with free positions, where GetSamplePositionIndex applies instead.
int CFcsDataSet::GetChamberIndex(int position) const {
  int row = 0, column = 0;
  if (!ChamberOf(position, row, column)) return -1;
  return column + static_cast<int>(Carrier()->GetColumns()) * row;
}

int CFcsDataSet::GetChamberRow(int position) const {
  int row = 0, column = 0;
  return ChamberOf(position, row, column) ? row : -1;
}

int CFcsDataSet::GetChamberColumn(int position) const {
  int row = 0, column = 0;
  return ChamberOf(position, row, column) ? column : -1;
}

// Finds the list index of a measured free position by counting the entries in use. With usage 1,
// 0, 1, position 1 is list index 2. Carriers with chambers give -1.
int CFcsDataSet::GetSamplePositionIndex(int position) const {
  IFcsCarrierLayout* carrier = Carrier();
  if (!carrier || !carrier->UsesFreePositions() || position < 0) return -1;
  int found = 0;
  for (LONG i = 0; i < carrier->GetFreePositionCount(); ++i)
    if (carrier->GetPositionUsage(i) && found++ == position) return static_cast<int>(i);
  return -1;
}

// 0 is also a possible coordinate, so a caller that must tell a missing position apart has to ask
// GetSamplePositionIndex.
double CFcsDataSet::GetSamplePositionX(int position) const {
  const int index = GetSamplePositionIndex(position);
  return index >= 0 ? Carrier()->GetSamplePositionX(index) : 0.0;
}

double CFcsDataSet::GetSamplePositionY(int position) const {
  const int index = GetSamplePositionIndex(position);
  return index >= 0 ? Carrier()->GetSamplePositionY(index) : 0.0;
}

// Leaves one position of the carrier in use and switches the others off. The argument is the index
// in the list of free positions or the chamber number, not a count of the used ones as in the
// methods above. Afterwards the chosen one is measured position 0.
BOOL CFcsDataSet::SelectSamplePosition(int position) {
  IFcsCarrierLayout* carrier = Carrier();
  if (!carrier) return FALSE;
  if (carrier->UsesFreePositions()) {
    for (LONG i = 0; i < carrier->GetFreePositionCount(); ++i)
      if (!carrier->SetPositionUsage(i, i == position ? 1 : 0)) return FALSE;
    return TRUE;
  }
  const LONG chambers = carrier->GetRows() * carrier->GetColumns();
  // Checked before the loop, so a bad chamber number changes nothing on the carrier.
  if (position < 0 || position >= chambers) return FALSE;
  for (LONG i = 0; i < chambers; ++i)
    if (!carrier->SetSampleInChamber(i, i == position)) return FALSE;
  return TRUE;
}

// ---- buffer names ----

namespace {

// Goes on after a failure, so every name that can be had is filled in, and returns FALSE if at
// least one array has none.
BOOL NamesOf(std::initializer_list<std::pair<const CMappedMultiDimArray*, CSafeString*>> arrays) {
  BOOL all = TRUE;
  for (const auto& [array, name] : arrays)
    if (!array->GetMappingName(*name)) all = FALSE;
  return all;
}

}  // namespace

// To be called after SetArraySizes, which creates the arrays for values, times and cut marks anew.
BOOL CFcsDataSet::GetCountRateBufferNames(CSafeString& usage, CSafeString& values, CSafeString& times,
                                          CSafeString& cutMarks, CSafeString& cutSections) const {
  return NamesOf({{&m_countRate.usage, &usage},
                  {&m_countRate.values, &values},
                  {&m_countRate.axis, &times},
                  {&m_countRate.cutMarks, &cutMarks},
                  {&m_cutSections, &cutSections}});
}

// The cut section counts exist once for the whole set, so this name is the same one the count rate
// buffers report. The two histogram methods below pass it on as well.
BOOL CFcsDataSet::GetCorrelationBufferNames(CSafeString& usage, CSafeString& values, CSafeString& lagTimes,
                                            CSafeString& cutSections) const {
  return NamesOf({{&m_correlation.usage, &usage},
                  {&m_correlation.values, &values},
                  {&m_correlation.axis, &lagTimes},
                  {&m_cutSections, &cutSections}});
}

BOOL CFcsDataSet::GetCountRateHistogramBufferNames(CSafeString& usage, CSafeString& values, CSafeString& axis,
                                                   CSafeString& cutSections) const {
  return NamesOf({{&m_countRateHistogram.usage, &usage},
                  {&m_countRateHistogram.values, &values},
                  {&m_countRateHistogram.axis, &axis},
                  {&m_cutSections, &cutSections}});
}

BOOL CFcsDataSet::GetPulseDensityHistogramBufferNames(CSafeString& usage, CSafeString& values, CSafeString& axis,
                                                      CSafeString& cutSections) const {
  return NamesOf({{&m_pulseDensity.usage, &usage},
                  {&m_pulseDensity.values, &values},
                  {&m_pulseDensity.axis, &axis},
                  {&m_cutSections, &cutSections}});
}
