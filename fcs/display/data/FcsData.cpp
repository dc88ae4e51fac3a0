/*
 * Keeps a growing list of data sets and answers questions about single correlations through one
 * running number g that counts across all sets. Translate turns g into data set, position,
 * kinetics step and correlation, and nearly every g-based method passes these on to the
 * CFcsDataSet found. Data sets are only ever appended: AddMadeDataSet fills a slot and then raises
 * m_count, so readers can look up sets without taking a lock. The file sections at the end write
 * or read the same sets as nested archive blocks, either in one call with ExchangeData or step by
 * step with ExchangeDataHead, ExchangeDataSet and ExchangeDataEnd.
 */
#include "fcs/display/data/FcsData.h"

#include <cstdio>
#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "fcs/display/data/FcsArchiveReserved.h"
#include "fcs/display/data/FcsExchangeProgress.h"
#include "fcs/display/data/FcsMessages.h"

CFcsData::CFcsData(FcsRunParametersFactory factory) : m_factory(factory) {}

// The blocks hold plain pointers, so each appended data set is deleted here by hand; the blocks
// themselves go with their unique_ptr. No other thread may still use the object at this point.
CFcsData::~CFcsData() {
  const int count = m_count.load();
  for (int i = 0; i < count; ++i) delete GetDataSet(i);
}

LONG CFcsData::AddRef() { return ++m_references; }

// The new count is kept in a local because the members are gone after delete this, and the caller
// still gets the 0.
LONG CFcsData::Release() {
  const LONG left = --m_references;
  if (left == 0) delete this;
  return left;
}

// Gives null for an index outside the list, which the callers turn into their fallback value. The
// acquire load pairs with the release store in AddMadeDataSet: a reader that sees the raised count
// also sees the block and the pointer written before it.
CFcsDataSet* CFcsData::GetDataSet(int dataSet) const {
  if (dataSet < 0 || dataSet >= m_count.load(std::memory_order_acquire)) return nullptr;
  // Index kBlockSize, for example, is slot 0 of block 1. Blocks never move once made, so a lookup
  // stays valid while another thread appends.
  return (*m_blocks[dataSet / kBlockSize])[dataSet % kBlockSize];
}

// Repeats are not part of this number: all repeats of one position, kinetics step and correlation
// share the same g, and the repeat is passed separately.
int CFcsData::CorrelationsOf(const CFcsDataSet* set) const {
  return set->GetNumberPositions() * set->GetKineticsCount() * set->GetNumberCorrelations();
}

// Finds the place of g by walking the data sets and subtracting their sizes, and remembers the
// answer in m_cache. A cached place stays right because a new data set gets its numbers after all
// existing ones. False means that g is negative or beyond the last correlation; where is then left
// as it was.
bool CFcsData::Translate(int g, Location& where) {
  const int count = m_count.load(std::memory_order_acquire);
  if (g < 0 || count == 0) return false;
  // Guards only m_cache, which may be resized under a reader's feet; the data sets themselves need
  // no lock here.
  std::lock_guard<std::mutex> guard(m_lock);
  // A dataSet of -1 marks an entry that no lookup has filled yet. The cast is valid since negative
  // g has already been turned away.
  if (static_cast<size_t>(g) < m_cache.size() && m_cache[g].dataSet != -1) {
    where = m_cache[g];
    return true;
  }
  int first = 0;
  for (int i = 0; i < count; ++i) {
    const CFcsDataSet* set = GetDataSet(i);
    const int inSet = CorrelationsOf(set);
    // A data set without correlations can never match, as g is at least first here, so the
    // divisions below do not meet a zero.
    if (g < first + inSet) {
      // The correlation runs fastest, then the kinetics step, then the position. With 3 kinetics
      // steps and 4 correlations perPosition is 12, so b = 17 gives position 1, kinetics (17 - 12)
      // / 4 = 1 and correlation 17 % 4 = 1. GetGlobalIndex does the reverse and must keep the same
      // order.
      const int b = g - first;
      const int perPosition = set->GetKineticsCount() * set->GetNumberCorrelations();
      where.dataSet = i;
      where.position = b / perPosition;
      where.kinetics = (b - where.position * perPosition) / set->GetNumberCorrelations();
      where.correlation = b % set->GetNumberCorrelations();
      // The resize may throw when memory is short. The place is already complete in where, so the
      // lookup still succeeds and is merely worked out again next time.
      try {
        // Looking up a high g first fills the gap below it with default Locations; these must
        // carry dataSet -1 or they would pass for real entries.
        if (m_cache.size() <= static_cast<size_t>(g)) m_cache.resize(static_cast<size_t>(g) + 1);
        m_cache[g] = where;
      } catch (...) {
        // The result without a cache entry.
      }
      return true;
    }
    first += inSet;
  }
  return false;
}

// The pointer still belongs to this object; callers must not delete it.
CFcsDataSet* CFcsData::Resolve(int g, Location& where) { return Translate(g, where) ? GetDataSet(where.dataSet) : nullptr; }

// ---- the operations ----

int CFcsData::GetTotalNumberCorrelations() {
  // Repeats are left out, so the valid values of g run from 0 to this total minus 1.
  int total = 0;
  const int count = m_count.load(std::memory_order_acquire);
  for (int i = 0; i < count; ++i) total += CorrelationsOf(GetDataSet(i));
  return total;
}

// Declares at and set in the method that uses it and leaves that method with the fallback if g is
// unknown. It can therefore stand only once in a scope, and output parameters have to be cleared
// before it.
#define FCS_RESOLVE(fallback)        \
  Location at;                       \
  CFcsDataSet* set = Resolve(g, at); \
  if (!set) return fallback

int CFcsData::GetRepeatCount(int g) {
  FCS_RESOLVE(0);
  return set->GetRepeatCount();
}

int CFcsData::GetNumberChannels(int g) {
  FCS_RESOLVE(0);
  return set->GetNumberChannels();
}

// Takes the data set and the correlation within it directly, so it needs no translation; -1 stands
// for no such data set, because 0 is a usable channel index.
int CFcsData::GetChannelIndexOfDataSet(int dataSet, int correlation, int side) {
  const CFcsDataSet* set = GetDataSet(dataSet);
  return set ? set->GetChannelIndex(correlation, side) : -1;
}

int CFcsData::GetChannelIndex(int g, int side) {
  FCS_RESOLVE(-1);
  return set->GetChannelIndex(at.correlation, side);
}

// Any state other than kCellNotMeasured counts, so a cell that is still being filled is measured
// but not yet complete.
BOOL CFcsData::IsMeasured(int g, int repeat) {
  FCS_RESOLVE(FALSE);
  return set->GetMeasureFlags(at.position, at.kinetics, repeat, at.correlation) != kCellNotMeasured;
}

BOOL CFcsData::IsComplete(int g, int repeat) {
  FCS_RESOLVE(FALSE);
  return set->GetMeasureFlags(at.position, at.kinetics, repeat, at.correlation) == kCellComplete;
}

// The fallback is -1.0 so that an unknown g can be told from a real value of 0.
double CFcsData::GetCountsPerMolecule(int g, int repeat) {
  FCS_RESOLVE(-1.0);
  return set->GetCountsPerMolecule(at.position, at.kinetics, repeat, at.correlation);
}

double CFcsData::GetMeanCountRate(int g, int repeat) {
  FCS_RESOLVE(-1.0);
  return set->GetMeanCountRate(at.position, at.kinetics, repeat, at.correlation);
}

int CFcsData::GetNumberCorrelations(int g) {
  FCS_RESOLVE(0);
  return set->GetNumberCorrelations();
}

// Count rates belong to a channel and not to a correlation: g only selects the position and the
// kinetics step, and at.correlation is not used. Two values of g that differ only in the
// correlation give the same curve for the same channel.
int CFcsData::GetCountRate(int g, int repeat, int channel, double** values, double** times, double** cutMarks) {
  // Cleared before the lookup, which may return early; otherwise the caller would be left with
  // stale pointers beside a count of 0. A null argument means that this array is not wanted.
  for (double** out : {values, times, cutMarks})
    if (out) *out = nullptr;
  FCS_RESOLVE(0);
  return set->GetCountRate(at.position, at.kinetics, repeat, channel, values, times, cutMarks);
}

// Unlike GetCountRate this works on arrays of the caller, with capacity as their length.
int CFcsData::ReadCountRate(int g, int repeat, int channel, double* values, double* times, double* cutMarks,
                            int capacity) {
  FCS_RESOLVE(0);
  return set->ReadCountRate(at.position, at.kinetics, repeat, channel, values, times, cutMarks, capacity);
}

int CFcsData::GetCountRateHistogram(int g, int repeat, int channel, double** values, double** axis) {
  for (double** out : {values, axis})
    if (out) *out = nullptr;
  FCS_RESOLVE(0);
  return set->GetCountRateHistogram(at.position, at.kinetics, repeat, channel, values, axis);
}

int CFcsData::GetPulseDensityHistogram(int g, int repeat, int channel, double** values, double** axis) {
  for (double** out : {values, axis})
    if (out) *out = nullptr;
  FCS_RESOLVE(0);
  return set->GetPulseDensityHistogram(at.position, at.kinetics, repeat, channel, values, axis);
}

// Here the correlation comes from g itself, so no channel is asked for; the outputs are cleared
// first for the same reason as in GetCountRate.
int CFcsData::GetCorrelation(int g, int repeat, double** values, double** lagTimes) {
  for (double** out : {values, lagTimes})
    if (out) *out = nullptr;
  FCS_RESOLVE(0);
  return set->GetCorrelation(at.position, at.kinetics, repeat, at.correlation, values, lagTimes);
}

// The setters for curves name the cell by its data set and its own indices instead of g, and so
// bypass Translate and its cache. A result of 0 also covers a data set that does not exist.
int CFcsData::SetCountRate(int dataSet, int position, int kinetics, int repeat, int channel, const double* values,
                           const double* times, const double* cutMarks, int n) {
  CFcsDataSet* set = GetDataSet(dataSet);
  return set ? set->SetCountRate(position, kinetics, repeat, channel, values, times, cutMarks, n) : 0;
}

int CFcsData::SetCountRateHistogram(int dataSet, int position, int kinetics, int repeat, int channel,
                                    const double* values, const double* axis, int n) {
  CFcsDataSet* set = GetDataSet(dataSet);
  return set ? set->SetCountRateHistogram(position, kinetics, repeat, channel, values, axis, n) : 0;
}

int CFcsData::SetPulseDensityHistogram(int dataSet, int position, int kinetics, int repeat, int channel,
                                       const double* values, const double* axis, int n) {
  CFcsDataSet* set = GetDataSet(dataSet);
  return set ? set->SetPulseDensityHistogram(position, kinetics, repeat, channel, values, axis, n) : 0;
}

int CFcsData::SetCorrelation(int dataSet, int position, int kinetics, int repeat, int correlation,
                             const double* values, const double* lagTimes, int n) {
  CFcsDataSet* set = GetDataSet(dataSet);
  return set ? set->SetCorrelation(position, kinetics, repeat, correlation, values, lagTimes, n) : 0;
}

// Average type and outlier number are kept per correlation and not per repeat, hence no repeat
// argument in these four methods.
LONG CFcsData::GetAverageType(int g) {
  FCS_RESOLVE(0);
  return set->GetAverageType(at.position, at.kinetics, at.correlation);
}

BOOL CFcsData::SetAverageType(int g, LONG value) {
  FCS_RESOLVE(FALSE);
  return set->SetAverageType(at.position, at.kinetics, at.correlation, value);
}

LONG CFcsData::GetNumberOutliers(int g) {
  FCS_RESOLVE(0);
  return set->GetNumberOutliers(at.position, at.kinetics, at.correlation);
}

BOOL CFcsData::SetNumberOutliers(int g, LONG value) {
  FCS_RESOLVE(FALSE);
  return set->SetNumberOutliers(at.position, at.kinetics, at.correlation, value);
}

// The average sits one past the last repeat, or is asked for with a negative repeat. With 5
// repeats the slots 0 to 4 are measurements and 5 is the average; with a single repeat slot 1 is
// not an average slot, while a negative repeat still is.
BOOL CFcsData::IsAverageSlot(int g, int repeat) {
  FCS_RESOLVE(FALSE);
  return repeat < 0 || (repeat == set->GetRepeatCount() && set->GetRepeatCount() > 1);
}

// The fit and design parameter sets, field by field.
#define FCS_DATA_FIELD(type, name, initial)                                   \
  type CFcsData::Get##name(int g, int repeat) {                               \
    FCS_RESOLVE(type{});                                                      \
    return set->Get##name(at.position, at.kinetics, repeat, at.correlation);  \
  }                                                                           \
  BOOL CFcsData::Set##name(int g, int repeat, type value) {                   \
    FCS_RESOLVE(FALSE);                                                       \
    return set->Set##name(at.position, at.kinetics, repeat, at.correlation, value); \
  }                                                                           \
  type CFcsData::GetDesign##name(int g, int repeat) {                         \
    FCS_RESOLVE(type{});                                                      \
    return set->GetDesign##name(at.position, at.kinetics, repeat, at.correlation); \
  }                                                                           \
  BOOL CFcsData::SetDesign##name(int g, int repeat, type value) {             \
    FCS_RESOLVE(FALSE);                                                       \
    return set->SetDesign##name(at.position, at.kinetics, repeat, at.correlation, value); \
  }
// Each entry of the field list becomes four methods: getter and setter for the fit value and the
// same pair for the design value. An unknown g reads as type{}, that is zero, so a caller who must
// tell it from a stored zero has to check g by other means.
FCS_FIT_NUMERIC_FIELDS(FCS_DATA_FIELD)
#undef FCS_DATA_FIELD

LONG CFcsData::GetNumberCutSections(int g, int repeat) {
  FCS_RESOLVE(0);
  return set->GetNumberCutSections(at.position, at.kinetics, repeat, at.correlation);
}

BOOL CFcsData::SetNumberCutSections(int g, int repeat, LONG value) {
  FCS_RESOLVE(FALSE);
  return set->SetNumberCutSections(at.position, at.kinetics, repeat, at.correlation, value);
}

// The text is emptied before the lookup so that a failure never leaves the caller's old text in
// place.
BOOL CFcsData::GetFitStateString(int g, int repeat, CSafeString& text) {
  text.Empty();
  FCS_RESOLVE(FALSE);
  return set->GetFitStateString(at.position, at.kinetics, repeat, at.correlation, text);
}

BOOL CFcsData::SetFitStateString(int g, int repeat, const char* text) {
  FCS_RESOLVE(FALSE);
  return set->SetFitStateString(at.position, at.kinetics, repeat, at.correlation, text);
}

BOOL CFcsData::GetDesignFitStateString(int g, int repeat, CSafeString& text) {
  text.Empty();
  FCS_RESOLVE(FALSE);
  return set->GetDesignFitStateString(at.position, at.kinetics, repeat, at.correlation, text);
}

BOOL CFcsData::SetDesignFitStateString(int g, int repeat, const char* text) {
  FCS_RESOLVE(FALSE);
  return set->SetDesignFitStateString(at.position, at.kinetics, repeat, at.correlation, text);
}

LONG CFcsData::GetCorrelationChannelA(int g) {
  FCS_RESOLVE(0);
  return set->GetCorrelationChannelA(at.correlation);
}

LONG CFcsData::GetCorrelationChannelB(int g) {
  FCS_RESOLVE(0);
  return set->GetCorrelationChannelB(at.correlation);
}

double CFcsData::GetMeasureDate(int g, int repeat) {
  FCS_RESOLVE(0.0);
  return set->GetMeasureDate(at.position, at.kinetics, repeat, at.correlation);
}

// Reports only whether the data set exists; the outcome of storing the date for the given cell is
// not passed back.
BOOL CFcsData::SetMeasureDateOfDataSet(int dataSet, int position, int kinetics, int repeat, int correlation,
                                       double date) {
  CFcsDataSet* set = GetDataSet(dataSet);
  if (!set) return FALSE;
  set->SetMeasureDate(position, kinetics, repeat, correlation, date);
  return TRUE;
}

BOOL CFcsData::SetMeasureDate(int g, int repeat, double date) {
  FCS_RESOLVE(FALSE);
  set->SetMeasureDate(at.position, at.kinetics, repeat, at.correlation, date);
  return TRUE;
}

BOOL CFcsData::GetSelectedOfDataSet(int dataSet, int position, int kinetics, int repeat, int correlation) {
  const CFcsDataSet* set = GetDataSet(dataSet);
  if (!set) return FALSE;
  // A negative position widens the question to the whole data set, and the remaining indices are
  // then ignored.
  if (position < 0) return set->AnySelected();
  return set->GetSelected(position, kinetics, repeat, correlation);
}

BOOL CFcsData::GetSelected(int g, int repeat) {
  // A negative g asks about all data sets. It looks into the sets themselves and does not use
  // m_selectedCount.
  if (g < 0) {
    const int count = m_count.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
      if (GetDataSet(i)->AnySelected()) return TRUE;
    return FALSE;
  }
  FCS_RESOLVE(FALSE);
  return set->GetSelected(at.position, at.kinetics, repeat, at.correlation);
}

// Keeps m_selectedCount in step with the flags in the data sets, which HasSelection relies on.
// Selection changes have to go through this method or ClearSelection, since a flag set directly in
// a data set would not be counted.
BOOL CFcsData::SetSelected(int g, int repeat, BOOL value) {
  FCS_RESOLVE(FALSE);
  const BOOL stored = set->GetSelected(at.position, at.kinetics, repeat, at.correlation);
  // Compares truth values, as a BOOL of 2 and one of 1 mean the same. Leaving early matters for
  // the count: selecting a selected cell again must not add a second 1.
  if ((stored != 0) == (value != 0)) return TRUE;
  if (!set->SetSelected(at.position, at.kinetics, repeat, at.correlation, value)) return FALSE;
  // Reached only after the data set has accepted the change, so a refused one leaves the count
  // alone.
  m_selectedCount += value ? 1 : -1;
  return TRUE;
}

BOOL CFcsData::GetExcluded(int g, int repeat) {
  FCS_RESOLVE(FALSE);
  return set->GetExcluded(at.position, at.kinetics, repeat, at.correlation);
}

BOOL CFcsData::SetExcluded(int g, int repeat, BOOL value) {
  FCS_RESOLVE(FALSE);
  return set->SetExcluded(at.position, at.kinetics, repeat, at.correlation, value);
}

int CFcsData::GetDataSetIndex(int g) {
  Location at;
  return Translate(g, at) ? at.dataSet : -1;
}

// The chamber and sample place depend on the position alone, so all kinetics steps and
// correlations of one position give the same answer.
int CFcsData::GetChamberIndex(int g) {
  FCS_RESOLVE(-1);
  return set->GetChamberIndex(at.position);
}

int CFcsData::GetChamberRow(int g) {
  FCS_RESOLVE(-1);
  return set->GetChamberRow(at.position);
}

int CFcsData::GetChamberColumn(int g) {
  FCS_RESOLVE(-1);
  return set->GetChamberColumn(at.position);
}

double CFcsData::GetSamplePositionX(int g) {
  FCS_RESOLVE(0.0);
  return set->GetSamplePositionX(at.position);
}

double CFcsData::GetSamplePositionY(int g) {
  FCS_RESOLVE(0.0);
  return set->GetSamplePositionY(at.position);
}

int CFcsData::GetSamplePositionIndex(int g) {
  FCS_RESOLVE(-1);
  return set->GetSamplePositionIndex(at.position);
}

int CFcsData::GetKineticsIndex(int g) {
  Location at;
  return Translate(g, at) ? at.kinetics : -1;
}

int CFcsData::GetCorrelationInDataSet(int g) {
  Location at;
  return Translate(g, at) ? at.correlation : -1;
}

BOOL CFcsData::GetCorrelationName(int g, CSafeString& text) {
  text.Empty();
  FCS_RESOLVE(FALSE);
  return set->GetCorrelationName(at.correlation, text);
}

// The channel is counted within the data set that g belongs to, and at.correlation plays no part.
BOOL CFcsData::GetChannelName(int g, int channel, CSafeString& text) {
  text.Empty();
  FCS_RESOLVE(FALSE);
  return set->GetChannelName(channel, text);
}

BOOL CFcsData::GetCurrentCorrelation(int& g, int& repeat) {
  g = m_currentCorrelation;
  repeat = m_currentRepeat;
  return TRUE;
}

// The pair is stored as given, without a check against the data sets.
BOOL CFcsData::SetCurrentCorrelation(int g, int repeat) {
  m_currentCorrelation = g;
  m_currentRepeat = repeat;
  return TRUE;
}

IFcsRunParameters* CFcsData::GetMeasureParameters(int g) {
  FCS_RESOLVE(nullptr);
  return set->GetMeasureParameters();
}

// Returns a finished data set or null, never one whose Create failed. The set is not yet in the
// list, so it can be filled before AddMadeDataSet makes it visible to readers.
std::unique_ptr<CFcsDataSet> CFcsData::MakeDataSet(int positions, int kinetics, int repeats, int correlations,
                                                    int channels) const {
  // The flag is handed over at construction, so it has to be set before the data sets it is meant
  // for are made.
  std::unique_ptr<CFcsDataSet> set(new (std::nothrow) CFcsDataSet(m_skipEndAbsolute.load(), m_factory));
  if (!set || !set->Create(positions, kinetics, repeats, correlations, channels)) return nullptr;
  return set;
}

BOOL CFcsData::AddDataSet(int positions, int kinetics, int repeats, int correlations, int channels) {
  // An early check that spares building a data set for a full list. It is not the deciding one:
  // another thread may append meanwhile, so AddMadeDataSet checks again under its lock.
  if (m_count.load() >= kBlockSize * kBlocks) return FALSE;
  return AddMadeDataSet(MakeDataSet(positions, kinetics, repeats, correlations, channels));
}

// Takes over the data set in any case: on success the list owns it, on failure the unique_ptr
// destroys it on return.
BOOL CFcsData::AddMadeDataSet(std::unique_ptr<CFcsDataSet> set) {
  if (!set) return FALSE;
  // Lets one appender at a time choose a slot; without it two threads could read the same count
  // and write to the same place. Readers do not take this lock.
  std::lock_guard<std::mutex> append(m_appendLock);
  const int count = m_count.load();
  if (count >= kBlockSize * kBlocks) return FALSE;
  // A block is made when its first slot is needed. If that fails nothing has changed yet, and a
  // later append can try again.
  std::unique_ptr<Block>& block = m_blocks[count / kBlockSize];
  if (!block) {
    block.reset(new (std::nothrow) Block{});
    if (!block) return FALSE;
  }
  (*block)[count % kBlockSize] = set.release();
  // Published only once the data set stands where readers look for it.
  m_count.store(count + 1, std::memory_order_release);
  return TRUE;
}

BOOL CFcsData::SetArraySizes(int dataSet, int correlationSize, int countRateSize, int countRateHistogramSize,
                             int pulseDensityHistogramSize) {
  CFcsDataSet* set = GetDataSet(dataSet);
  return set && set->SetArraySizes(correlationSize, countRateSize, countRateHistogramSize, pulseDensityHistogramSize);
}

BOOL CFcsData::SetMeasureFlags(int dataSet, int position, int kinetics, int repeat, int correlation, LONG value) {
  CFcsDataSet* set = GetDataSet(dataSet);
  return set && set->SetMeasureFlags(position, kinetics, repeat, correlation, value);
}

BOOL CFcsData::SetMeasureParameters(int dataSet, const IFcsRunParameters* source) {
  CFcsDataSet* set = GetDataSet(dataSet);
  return set && set->SetMeasureParameters(source);
}

BOOL CFcsData::SetMethodName(int dataSet, const char* text) {
  // A negative index means the last data set. With an empty list this becomes -1, which GetDataSet
  // answers with null, so the result is FALSE.
  CFcsDataSet* set = GetDataSet(dataSet < 0 ? m_count.load() - 1 : dataSet);
  return set && set->SetMethodName(text);
}

BOOL CFcsData::GetMethodName(int dataSet, CSafeString& text) {
  text.Empty();
  CFcsDataSet* set = GetDataSet(dataSet < 0 ? m_count.load() - 1 : dataSet);
  return set && set->GetMethodName(text);
}

BOOL CFcsData::SelectSamplePosition(int dataSet, int position) {
  CFcsDataSet* set = GetDataSet(dataSet);
  return set && set->SelectSamplePosition(position);
}

BOOL CFcsData::ApplyMethodFitParameters(int dataSet, const IFcsRunParameters* parameters) {
  CFcsDataSet* set = GetDataSet(dataSet);
  return set && set->ApplyMethodFitParameters(parameters);
}

int CFcsData::GetNumberDataSets() { return m_count.load(std::memory_order_acquire); }

BOOL CFcsData::GetCountRateBufferNames(int dataSet, CSafeString& usage, CSafeString& values, CSafeString& times,
                                       CSafeString& cutMarks, CSafeString& cutSections) {
  const CFcsDataSet* set = GetDataSet(dataSet);
  return set && set->GetCountRateBufferNames(usage, values, times, cutMarks, cutSections);
}

BOOL CFcsData::GetCorrelationBufferNames(int dataSet, CSafeString& usage, CSafeString& values, CSafeString& lagTimes,
                                         CSafeString& cutSections) {
  const CFcsDataSet* set = GetDataSet(dataSet);
  return set && set->GetCorrelationBufferNames(usage, values, lagTimes, cutSections);
}

BOOL CFcsData::GetCountRateHistogramBufferNames(int dataSet, CSafeString& usage, CSafeString& values,
                                                CSafeString& axis, CSafeString& cutSections) {
  const CFcsDataSet* set = GetDataSet(dataSet);
  return set && set->GetCountRateHistogramBufferNames(usage, values, axis, cutSections);
}

BOOL CFcsData::GetPulseDensityHistogramBufferNames(int dataSet, CSafeString& usage, CSafeString& values,
                                                   CSafeString& axis, CSafeString& cutSections) {
  const CFcsDataSet* set = GetDataSet(dataSet);
  return set && set->GetPulseDensityHistogramBufferNames(usage, values, axis, cutSections);
}

// The five outputs are written only on success; otherwise they keep the caller's values.
BOOL CFcsData::GetDataSetDimensions(int dataSet, int& channels, int& correlations, int& repeats, int& kinetics,
                                    int& positions) {
  const CFcsDataSet* set = GetDataSet(dataSet);
  if (!set) return FALSE;
  channels = set->GetNumberChannels();
  correlations = set->GetNumberCorrelations();
  repeats = set->GetRepeatCount();
  kinetics = set->GetKineticsCount();
  positions = set->GetNumberPositions();
  return TRUE;
}

BOOL CFcsData::GetMeasureTime(int dataSet, double& time) {
  CFcsDataSet* set = GetDataSet(dataSet);
  // A data set may have no run parameters, which is treated like a missing data set.
  IFcsRunParameters* parameters = set ? set->GetMeasureParameters() : nullptr;
  if (!parameters) return FALSE;
  time = parameters->GetMeasureTime();
  return TRUE;
}

// The reverse of Translate, worked out afresh without the cache. The ranges are checked first
// because an index that is too large would silently give the number of another cell.
BOOL CFcsData::GetGlobalIndex(int& g, int dataSet, int position, int kinetics, int correlation) {
  const CFcsDataSet* set = GetDataSet(dataSet);
  if (!set || position < 0 || position >= set->GetNumberPositions() || kinetics < 0 ||
      kinetics >= set->GetKineticsCount() || correlation < 0 || correlation >= set->GetNumberCorrelations())
    return FALSE;
  int first = 0;
  // GetDataSet cannot give null here, since all these indices lie below one that was just found.
  for (int i = 0; i < dataSet; ++i) first += CorrelationsOf(GetDataSet(i));
  // With 24 correlations in the sets before, 3 kinetics steps and 4 correlations, position 1,
  // kinetics 1 and correlation 1 give 24 + (1 * 3 + 1) * 4 + 1 = 41.
  g = first + (position * set->GetKineticsCount() + kinetics) * set->GetNumberCorrelations() + correlation;
  return TRUE;
}

BOOL CFcsData::GetCorrelationLocation(int g, int& dataSet, int& position, int& kinetics, int& correlation) {
  Location at;
  if (!Translate(g, at)) return FALSE;
  dataSet = at.dataSet;
  position = at.position;
  kinetics = at.kinetics;
  correlation = at.correlation;
  return TRUE;
}

// Reads the counter alone and so does not have to walk the data sets.
BOOL CFcsData::HasSelection() { return m_selectedCount.load() > 0; }

BOOL CFcsData::ClearSelection() {
  const int count = m_count.load(std::memory_order_acquire);
  for (int i = 0; i < count; ++i) GetDataSet(i)->ClearSelection();
  m_selectedCount = 0;
  return TRUE;
}

// Hands out the object without adding a reference; a caller who keeps the pointer has to call
// AddRef.
CFcsData* CFcsData::GetDataObject() { return this; }

// Makes a getter and a setter per text. Unlike the method name, a negative index does not mean the
// last data set here but gives FALSE.
#define FCS_DATA_TEXT(Name)                                  \
  BOOL CFcsData::Get##Name(int dataSet, CSafeString& text) { \
    text.Empty();                                            \
    CFcsDataSet* set = GetDataSet(dataSet);                  \
    return set && set->Get##Name(text);                      \
  }                                                          \
  BOOL CFcsData::Set##Name(int dataSet, const char* text) {  \
    CFcsDataSet* set = GetDataSet(dataSet);                  \
    return set && set->Set##Name(text);                      \
  }
FCS_DATA_TEXT(MeasureTask)
FCS_DATA_TEXT(MeasureSampleComment)
FCS_DATA_TEXT(AutoSaveDirectory)
#undef FCS_DATA_TEXT

BOOL CFcsData::SetSkipEndAbsolute(BOOL flag) {
  m_skipEndAbsolute = flag;
  return TRUE;
}

BOOL CFcsData::GetSkipEndAbsolute(BOOL& flag) {
  flag = m_skipEndAbsolute.load();
  return TRUE;
}

// ---- the file sections ----

namespace {

// The upper 16 bits carry the main version: 0x20000 >> 16 is 2, and a data set block with 1 there
// is read in the older cell order. A change of the cell order needs a new value here and a branch
// in ExchangeWholeDataSet.
constexpr LONG kFcsDataBlockVersion = 0x10000;
constexpr LONG kFcsDataSetBlockVersion = 0x20000;

// Runs one section exchange: a failure is shown once (a silent one not at
// all) and gives FALSE.
template <typename Body>
BOOL RunSection(Body body) {
  // The section code reports errors by throwing heap objects, so the handler has to free them with
  // Delete. Whatever else is thrown, such as a failed allocation, is reported as lack of memory.
  // No exception gets past this point to the callers.
  try {
    body();
    return TRUE;
  } catch (CFcsException* e) {
    e->ShowMessage();
    e->Delete();
  } catch (...) {
    ReportOutOfMemory();
  }
  return FALSE;
}

}  // namespace

// Opens the outer block and leaves it open, as the data set blocks are nested in it; ExchangeData
// or ExchangeDataEnd closes it. On writing numberDataSets is filled from the list, on reading from
// the file.
void CFcsData::ExchangeHead(CParameterArchive& archive, IFcsExchangeProgress* progress, LONG& numberDataSets,
                            const char* context) {
  // Checked first because the context is the text of every later error message in this section.
  if (!context) {
    throw new CInternalError(archive.IsWriting() ? IDS_FCS_INVALID_WRITE_PARAMETER : IDS_FCS_INVALID_READ_PARAMETER);
  }
  LONG version = kFcsDataBlockVersion;
  if (!archive.BeginBlock("FcsData", version)) throw new CUserInputError(IDS_FCS_FILE_CONTEXT, context);
  LONG total = 0;
  if (archive.IsWriting()) {
    const int count = GetNumberDataSets();
    for (int i = 0; i < count; ++i) {
      const CFcsDataSet* set = GetDataSet(i);
      // This total includes the repeats, unlike GetTotalNumberCorrelations: 2 correlations, 3
      // repeats, 4 kinetics steps and 5 positions count as 120.
      total += set->GetNumberCorrelations() * set->GetRepeatCount() * set->GetKineticsCount() *
               set->GetNumberPositions();
    }
    numberDataSets = count;
  }
  // The order of these entries and the number of reserved ones are the layout of the file;
  // changing either would make existing binary files unreadable.
  if (!archive.ExchangeLong("TotalNumberCorrelations", total) ||
      !archive.ExchangeLong("NumberDataSets", numberDataSets) || !ExchangeReserved(archive, 4)) {
    throw new CUserInputError(IDS_FCS_FILE_CONTEXT, context);
  }
  // The count comes from the file on reading and controls the loop in ExchangeData, so a negative
  // one is refused as damage.
  if (numberDataSets < 0) throw new CUserInputError(IDS_FCS_FILE_CONTEXT, context);
  // One step is the share of one correlation of one repeat, 1/120 for a total of 120. An empty
  // total sets no step, which also avoids a division by zero.
  if (progress && total > 0) progress->SetExchangeStep(1.0 / total);
}

// Opens the block of one data set and exchanges its dimensions. On writing the section is the
// index in the list; on reading a new data set is appended and its index returned, which differs
// from the section if the object already held data. Callers must go on with the returned index.
int CFcsData::OpenDataSetBlock(CParameterArchive& archive, int section, LONG& version, const char* context) {
  char name[32];
  // The longest int has 11 characters, so with the 10 of the prefix and the end mark the name
  // needs 22 of the 32 bytes.
  std::snprintf(name, sizeof name, "FcsDataSet%d", section);
  version = kFcsDataSetBlockVersion;
  if (!archive.BeginBlock(name, version)) throw new CUserInputError(IDS_FCS_FILE_CONTEXT, context);
  if (archive.IsWriting()) {
    const CFcsDataSet* set = GetDataSet(section);
    if (!set) throw new CUserInputError(IDS_FCS_FILE_CONTEXT, context);
    LONG channels = set->GetNumberChannels(), correlations = set->GetNumberCorrelations(),
         repeats = set->GetRepeatCount(), kinetics = set->GetKineticsCount(), positions = set->GetNumberPositions();
    if (!archive.ExchangeLong("NumberChannels", channels) || !archive.ExchangeLong("NumberCorrelations", correlations) ||
        !archive.ExchangeLong("RepeatCount", repeats) || !archive.ExchangeLong("KineticsCount", kinetics) ||
        !archive.ExchangeLong("NumberPositions", positions)) {
      throw new CUserInputError(IDS_FCS_FILE_CONTEXT, context);
    }
    return section;
  }
  // The same names in the same order as on writing; the two lists have to be changed together.
  LONG channels = 0, correlations = 0, repeats = 0, kinetics = 0, positions = 0;
  if (!archive.ExchangeLong("NumberChannels", channels) || !archive.ExchangeLong("NumberCorrelations", correlations) ||
      !archive.ExchangeLong("RepeatCount", repeats) || !archive.ExchangeLong("KineticsCount", kinetics) ||
      !archive.ExchangeLong("NumberPositions", positions)) {
    throw new CUserInputError(IDS_FCS_FILE_CONTEXT, context);
  }
  // Dimensions beyond what a measurement can hold are a damaged file, not
  // a request for gigabytes.
  const long long cells = static_cast<long long>(positions) * kinetics * repeats;
  if (channels < 1 || correlations < 1 || repeats < 1 || kinetics < 1 || positions < 1 || channels > 64 ||
      correlations > 64 || cells > 1000000) {
    throw new CUserInputError(IDS_FCS_FILE_CONTEXT, context);
  }
  if (!AddDataSet(positions, kinetics, repeats, correlations, channels)) throw new CLowOnMemoryError();
  // The set just added is the last one, provided that no other thread appends during reading.
  return GetNumberDataSets() - 1;
}

void CFcsData::ExchangeWholeDataSet(CParameterArchive& archive, const FcsSaveContent& save, int section,
                                    IFcsExchangeProgress* progress, const char* context) {
  LONG version = 0;
  // Names the place in this object, while section only names the block in the file.
  const int index = OpenDataSetBlock(archive, section, version, context);
  CFcsDataSet* set = GetDataSet(index);
  const int P = set->GetNumberPositions(), K = set->GetKineticsCount(), R = set->GetRepeatCount();
  // The loops decide which cell the next bytes belong to, so the order has to match the one used
  // when the file was written. With 2 repeats and 2 kinetics steps the older order at position 0
  // is r0k0, r0k1, r1k0, r1k1, the newer one r0k0, r1k0 and then the next position.
  if ((version >> 16) == 1) {
    // Older files: the kinetics step runs fastest.
    for (int p = 0; p < P; ++p)
      for (int r = 0; r < R; ++r)
        for (int k = 0; k < K; ++k) set->ExchangeCell(archive, save, p, r, k, index, progress, context);
  } else {
    for (int k = 0; k < K; ++k)
      for (int p = 0; p < P; ++p)
        for (int r = 0; r < R; ++r) set->ExchangeCell(archive, save, p, r, k, index, progress, context);
  }
  if (!archive.EndBlock()) throw new CUserInputError(IDS_FCS_FILE_CONTEXT, context);
}

BOOL CFcsData::ExchangeData(CParameterArchive& archive, BOOL saveCountRate, BOOL savePulseDensityHistogram,
                            BOOL saveCountRateHistogram, BOOL saveCorrelation, IFcsExchangeProgress* progress,
                            const char* contextText) {
  const FcsSaveContent save{saveCountRate, savePulseDensityHistogram, saveCountRateHistogram, saveCorrelation};
  // The first failure ends the whole run. Data sets that were appended before it stay in the list.
  return RunSection([&] {
    LONG count = 0;
    ExchangeHead(archive, progress, count, contextText);
    for (int i = 0; i < count; ++i) ExchangeWholeDataSet(archive, save, i, progress, contextText);
    if (!archive.EndBlock()) throw new CUserInputError(IDS_FCS_FILE_CONTEXT, contextText);
  });
}

BOOL CFcsData::ExchangeDataHead(CParameterArchive& archive, IFcsExchangeProgress* progress, LONG& numberDataSets,
                                const char* contextText) {
  return RunSection([&] { ExchangeHead(archive, progress, numberDataSets, contextText); });
}

// The counterpart of ExchangeDataHead, to be called after the last data set has been exchanged.
BOOL CFcsData::ExchangeDataEnd(CParameterArchive& archive, const char* contextText) {
  return RunSection([&] {
    if (!contextText) throw new CInternalError(IDS_FCS_INVALID_WRITE_PARAMETER);
    if (!archive.EndBlock()) throw new CUserInputError(IDS_FCS_FILE_CONTEXT, contextText);
  });
}

// Exchanges one data set as a whole or one cell per call. Cell by cell, the cell 0, 0, 0 has to
// come first and the highest one last, since these two open and close the block.
BOOL CFcsData::ExchangeDataSet(CParameterArchive& archive, BOOL saveCountRate, BOOL savePulseDensityHistogram,
                               BOOL saveCountRateHistogram, BOOL saveCorrelation, int dataSet, int position,
                               int repeat, int kinetics, IFcsExchangeProgress* progress, const char* contextText) {
  const FcsSaveContent save{saveCountRate, savePulseDensityHistogram, saveCountRateHistogram, saveCorrelation};
  return RunSection([&] {
    if (!contextText) {
      throw new CInternalError(archive.IsWriting() ? IDS_FCS_INVALID_WRITE_PARAMETER
                                                   : IDS_FCS_INVALID_READ_PARAMETER);
    }
    // Only -1 in all three places asks for the whole data set; a mixture of -1 and real indices is
    // refused below.
    if (position == -1 && repeat == -1 && kinetics == -1) {
      ExchangeWholeDataSet(archive, save, dataSet, progress, contextText);
      return;
    }
    if (position < 0 || repeat < 0 || kinetics < 0) throw new CUserInputError(IDS_FCS_FILE_CONTEXT, contextText);
    int index = dataSet;
    // Only the first cell opens the block and, on reading, creates the data set. Later cells find
    // it through dataSet.
    if (position == 0 && repeat == 0 && kinetics == 0) {
      LONG version = 0;
      index = OpenDataSetBlock(archive, dataSet, version, contextText);
    }
    CFcsDataSet* set = GetDataSet(index);
    if (!set) throw new CUserInputError(IDS_FCS_FILE_CONTEXT, contextText);
    set->ExchangeCell(archive, save, position, repeat, kinetics, index, progress, contextText);
    // With 2 positions, 3 repeats and 1 kinetics step the cell 1, 2, 0 closes the block. For a
    // data set of a single cell the same call opens and closes it.
    if (position == set->GetNumberPositions() - 1 && repeat == set->GetRepeatCount() - 1 &&
        kinetics == set->GetKineticsCount() - 1 && !archive.EndBlock()) {
      throw new CUserInputError(IDS_FCS_FILE_CONTEXT, contextText);
    }
  });
}
