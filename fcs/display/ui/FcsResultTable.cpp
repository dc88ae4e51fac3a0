/*
 * Turns a document's results into table rows and fills a row's cells when it is formatted.
 * WalkRows alone defines the row order; counting, the row map and the searches all go through it
 * and therefore agree. SetSize allocates and builds the map from row to measurement and
 * repetition, FormatRow looks a row up there, and FillRow writes its texts, column widths and
 * colours. The source must be set before SetSize, or the map stays unassigned, and the map must be
 * rebuilt when the order or number of results changes.
 */
#include "fcs/display/ui/FcsResultTable.h"

#include <algorithm>
#include <cstdarg>
#include <new>
#include <unordered_map>

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/data/FcsMessages.h"
#include "platform/com/OleDate.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

struct ColumnFormat {
  int alignment;  // the grid's: 0 left, 2 right
  int width;
};

// Columns 0 to 22; 23 and 24 keep the left alignment and their measured width.
constexpr ColumnFormat kColumnFormats[23] = {
    {2, 50}, {0, 75}, {0, 80}, {2, 50}, {0, 60}, {2, 50}, {0, 100}, {0, 80}, {2, 80}, {2, 80}, {2, 80}, {2, 70},
    {2, 70}, {2, 70}, {2, 70}, {2, 70}, {2, 70}, {2, 70}, {2, 70},  {2, 70}, {2, 70},  {2, 70}, {2, 70}};

// A formatted cell text; a failed format is a shortage of memory.
CSafeString Text(const char* format, ...) {
  CSafeString text;
  va_list args;
  va_start(args, format);
  const int ok = text.FormatV(format, args);
  va_end(args);
  if (!ok) throw new CLowOnMemoryError;
  return text;
}

}  // namespace

// Two correlations at one position with two repetitions each give, ordered by correlation, (0,0)
// (0,1) (0,-1) (1,0) (1,1) (1,-1), and ordered by group (0,0) (1,0) (0,1) (1,1) (0,-1) (1,-1). The
// walk ends quietly without a source or with a limit of 0 or less.
template <class F>
void CFcsResultTable::WalkRows(int limit, F f) const {
  if (!m_source || limit <= 0) return;
  IFcsData& data = *m_source;
  const int total = data.GetTotalNumberCorrelations();
  int rows = 0;
  // The limit is tested before f is called, so f never sees a row beyond it; a false result means
  // either that the limit is reached or that f wants no more.
  auto emit = [&](int m, int r) { return rows < limit && (++rows, f(m, r)); };
  if (m_orderByCorrelation) {
    for (int m = 0; m < total; ++m) {
      const int k = data.GetRepeatCount(m);
      // With fewer than two repetitions there is nothing to average: the measurement gets one row,
      // as repetition 0, and no -1 row.
      if (k < 2) {
        if (!emit(m, 0)) return;
        continue;
      }
      for (int r = 0; r < k; ++r)
        if (!emit(m, r)) return;
      if (!emit(m, -1)) return;
    }
    return;
  }
  for (int first = 0; first < total;) {
    const int count = data.GetNumberCorrelations(first);
    // A count of 0 would leave `first` where it is and the loop would never end.
    if (count <= 0) return;  // no further measurement
    const int end = std::min(first + count, total);
    // The repetition count of the group's first correlation is applied to the whole group.
    const int k = data.GetRepeatCount(first);
    if (k < 2) {
      for (int m = first; m < end; ++m)
        if (!emit(m, 0)) return;
    } else {
      for (int r = 0; r < k; ++r)
        for (int m = first; m < end; ++m)
          if (!emit(m, r)) return;
      for (int m = first; m < end; ++m)
        if (!emit(m, -1)) return;
    }
    first = end;
  }
}

int CFcsResultTable::CountResultRows() const {
  int rows = 0;
  // The count runs without a practical limit, not up to m_rows, because it is independent of the
  // table's present size.
  WalkRows(0x7fffffff, [&](int, int) { return ++rows, true; });
  return rows;
}

// All entries are cleared first, so rows beyond the document's results keep -1 and are treated as
// having no measurement. The limit m_rows keeps the row index inside the vectors that SetSize
// made.
void CFcsResultTable::BuildRowMap() {
  std::fill(m_measurement.begin(), m_measurement.end(), -1);
  std::fill(m_repetition.begin(), m_repetition.end(), -1);
  int row = 0;
  WalkRows(m_rows, [&](int m, int r) {
    m_measurement[row] = m;
    m_repetition[row] = r;
    ++row;
    return true;
  });
}

int CFcsResultTable::SetSize(int rows, int columns) {
  // Read before the base class changes m_columns: the default formats belong only to the step from
  // no columns to some, so a later resize keeps the widths in use.
  const bool hadColumns = m_columns > 0;
  try {
    // The map is allocated before the base table grows. If that fails, the table is reduced to 0
    // by 0, so that no row exists without a map entry.
    m_measurement.assign(static_cast<size_t>(std::max(rows, 0)) + 1, -1);
    m_repetition.assign(static_cast<size_t>(std::max(rows, 0)) + 1, -1);
  } catch (...) {
    m_measurement.clear();
    m_repetition.clear();
    CFcsTable::SetSize(0, 0);
    return 0;
  }
  if (!CFcsTable::SetSize(rows, columns)) return 0;
  if (!hadColumns && m_columns > 0) {
    for (int c = 0; c < std::min(m_columns, 23); ++c) {
      SetAlignment(c, kColumnFormats[c].alignment);
      SetColumnWidths(c, kColumnFormats[c].width);
    }
    // Loaded after the defaults, so that a stored layout replaces them and not the other way
    // round.
    if (!LoadColumnLayout()) return 0;
  }
  InvalidateFormatting();
  // Must follow the base SetSize, since the walk is limited by the new m_rows.
  BuildRowMap();
  return 1;
}

// Either out pointer may be null. A row outside the table yields -1 for both values, and the
// result is 0 both for such a row and for one without a measurement.
int CFcsResultTable::GetRowMeasurement(int row, int* measurement, int* repetition) const {
  const bool inside = row >= 0 && row < m_rows && static_cast<size_t>(row) < m_measurement.size();
  if (measurement) *measurement = inside ? m_measurement[row] : -1;
  if (repetition) *repetition = inside ? m_repetition[row] : -1;
  return inside && m_measurement[row] >= 0;
}

int CFcsResultTable::RowOfMeasurement(int measurement, int repetition) const {
  // The result has one entry per requested pair, so front() exists even when the pair is not
  // found; it is then -1.
  return RowsOfMeasurements({{measurement, repetition}}).front();
}

std::vector<int> CFcsResultTable::RowsOfMeasurements(const std::vector<std::pair<int, int>>& entries) const {
  std::vector<int> rows(entries.size(), -1);
  if (entries.empty()) return rows;
  if (entries.size() <= 8) {
    // A few: compared directly, without a map.
    size_t left = entries.size();
    int row = 0;
    WalkRows(m_rows, [&](int m, int r) {
      for (size_t i = 0; i < entries.size(); ++i)
        if (rows[i] < 0 && entries[i].first == m && entries[i].second == r) rows[i] = row, --left;
      ++row;
      return left > 0;
    });
    return rows;
  }
  std::unordered_map<long long, std::vector<size_t>> wanted;
  // The key holds the measurement in the upper 32 bits and the repetition in the lower ones: (5,
  // -1) becomes 0x5FFFFFFFF. Without the cast to unsigned, the sign of -1 would spread into the
  // upper half and spoil the measurement.
  for (size_t i = 0; i < entries.size(); ++i)
    wanted[(static_cast<long long>(entries[i].first) << 32) ^ static_cast<unsigned>(entries[i].second)].push_back(i);
  // Counts distinct pairs, unlike the direct search above, because duplicates share one key and
  // are resolved together.
  size_t left = wanted.size();
  int row = 0;
  WalkRows(m_rows, [&](int m, int r) {
    const auto found = wanted.find((static_cast<long long>(m) << 32) ^ static_cast<unsigned>(r));
    // All indices under a key are set at the same time, so the first one tells whether the pair
    // was already found.
    if (found != wanted.end() && rows[found->second.front()] < 0) {
      for (size_t i : found->second) rows[i] = row;
      --left;
    }
    ++row;
    return left > 0;
  });
  return rows;
}

// The selection belongs to the document and is kept per measurement and repetition, so the display
// row is translated to a data row and then through the map.
int CFcsResultTable::IsRowSelected(int displayRow) {
  const int row = GetDataRow(displayRow);
  int m = -1, r = -1;
  if (!m_source || !GetRowMeasurement(row, &m, &r)) return 0;
  return m_source->GetSelected(m, r) ? 1 : 0;
}

int CFcsResultTable::IsMultiSelect() { return m_source && m_source->HasSelection() ? 1 : 0; }

// Both sides are reduced to true or false, so any nonzero flag counts as the same setting. A real
// change gives the rows other measurements: the formatted cells become invalid and the map is
// built anew.
void CFcsResultTable::SetOrderByCorrelation(BOOL flag) {
  if ((flag != 0) == (m_orderByCorrelation != 0)) return;
  m_orderByCorrelation = flag ? TRUE : FALSE;
  InvalidateFormatting();
  RebuildDisplayList();
  BuildRowMap();
}

void CFcsResultTable::SetHideUnusedRows(BOOL flag) {
  if ((flag != 0) == (m_hideUnusedRows != 0)) return;
  m_hideUnusedRows = flag ? TRUE : FALSE;
  InvalidateFormatting();
  RebuildDisplayList();
  BuildRowMap();
}

void CFcsResultTable::SetOutlierColour(COLORREF colour) {
  if (colour == m_outlierColour) return;
  m_outlierColour = colour;
  // A colour does not move any row, so the cells are formatted again but the map stays.
  InvalidateFormatting();
}

void CFcsResultTable::SetFailedFitColour(COLORREF colour) {
  if (colour == m_failedFitColour) return;
  m_failedFitColour = colour;
  InvalidateFormatting();
}

void CFcsResultTable::SetFixedParameterColour(COLORREF colour) {
  if (colour == m_fixedColour) return;
  m_fixedColour = colour;
  InvalidateFormatting();
}

// All texts are composed in a local array before the first cell is stored, so an exception while
// composing leaves the row's old texts in place. A value that is not available leaves its text
// empty. The caller must have checked the source and that m_records covers the columns.
void CFcsResultTable::FillRow(int row, int m, int r) {
  IFcsData& data = *m_source;
  const LONG state = data.GetFitState(m, r);
  const bool fitted = state != 0;
  const LONG components = data.GetFitNumberComponents(m, r);
  const bool triplet = fitted && data.GetUseTriplet(m, r) != 0;
  const int repeats = data.GetRepeatCount(m);
  // The average is recognised as repetition -1 and also as the index just past the last
  // repetition, such as 3 of 3.
  const bool average = r < 0 || (repeats > 1 && r == repeats);
  CSafeString cells[kResultColumnCount];
  cells[kResultNumber] = Text("%ld", static_cast<long>(row) + 1);
  // A date of 0.0 is taken as not recorded, so date and time stay empty instead of showing the
  // epoch of the OLE date.
  if (const double date = data.GetMeasureDate(m, r); date != 0.0) {
    SYSTEMTIME time{};
    if (VariantTimeToSystemTime(date, &time)) {
      cells[kResultDate] = Text("%d/%d/%d", time.wMonth, time.wDay, time.wYear);
      // Twelve-hour clock: hour 0 gives 12 AM, 12 gives 12 PM and 13 gives 1 PM.
      const int hour = time.wHour % 12 == 0 ? 12 : time.wHour % 12;
      cells[kResultTime] = Text("%d:%02d:%02d %s", hour, time.wMinute, time.wSecond, time.wHour < 12 ? "AM" : "PM");
    }
  }
  // Each data set is one carrier's measurement: its number is the carrier's.
  if (const int set = data.GetDataSetIndex(m); set >= 0) cells[kResultCarrier] = Text("%ld", static_cast<long>(set) + 1);
  const int chamber = data.GetChamberIndex(m), chamberRow = data.GetChamberRow(m), chamberColumn = data.GetChamberColumn(m);
  if (chamber >= 0 && chamberRow >= 0 && chamberColumn >= 0) {
    // Rows 0 to 25 have letters: row 2, column 4 shows "C / 5". From row 26 on the letters run
    // out, and row 26 shows "27 / 5".
    cells[kResultChamber] = chamberRow <= 25 ? Text("%c / %ld", 'A' + chamberRow, static_cast<long>(chamberColumn) + 1)
                                             : Text("%ld / %ld", static_cast<long>(chamberRow) + 1,
                                                    static_cast<long>(chamberColumn) + 1);
  } else if (const int position = data.GetSamplePositionIndex(m); position >= 0) {
    cells[kResultChamber] = Text("%ld", static_cast<long>(position) + 1);
  }
  if (const int kinetics = data.GetKineticsIndex(m); kinetics >= 0)
    cells[kResultKinetics] = Text("%ld", static_cast<long>(kinetics) + 1);
  data.GetCorrelationName(m, cells[kResultChannel]);
  if (average && !cells[kResultType].LoadString(IDS_FCS_AVERAGE_RESULT)) throw new CLowOnMemoryError;
  if (const double cpm = data.GetCountsPerMolecule(m, r); cpm > 0)
    cells[kResultCountsPerMolecule] = Text("%.3lf", cpm * 0.001);
  if (const double rate = data.GetMeanCountRate(m, r); rate > 0) cells[kResultCountRate] = Text("%.3lf", rate * 0.001);
  if (components >= 0) cells[kResultComponents] = Text("%ld", static_cast<long>(components));
  const double times[3] = {data.GetFitDiffusionTime1(m, r), data.GetFitDiffusionTime2(m, r),
                           data.GetFitDiffusionTime3(m, r)};
  const double fractions[3] = {data.GetFitFraction1(m, r), data.GetFitFraction2(m, r), data.GetFitFraction3(m, r)};
  // Component i is shown only if the fit used that many. The index is added to the first column of
  // each kind, so the three enumerators must stay consecutive. A time of 0.00012 shows as 120 and
  // a fraction of 0.25 as 25.0.
  for (int i = 0; i < 3; ++i)
    if (fitted && components >= i + 1) {
      cells[kResultDiffusionTime1 + i] = Text("%.0lf", times[i] * 1000000.0);
      cells[kResultFraction1 + i] = Text("%.1lf", fractions[i] * 100.0);
    }
  const double n = data.GetFitNumberParticles(m, r);
  const LONG second = data.GetCorrelationChannelB(m);
  const bool autoCorrelation = second < 2;
  if (autoCorrelation) {
    if (fitted) cells[kResultNumberParticles] = Text("%.3lf", n);
  } else {
    // N1 and N2 of the auto-correlations of this position's two channels.
    const LONG first = data.GetCorrelationChannelA(m);
    // Stepping back by the correlation's place within its set finds the first one of the position:
    // with m = 6 at place 2 and a count of 4, the loop covers 4 to 7.
    const int start = m - std::max(0, data.GetCorrelationInDataSet(m));
    const int count = data.GetNumberCorrelations(m);
    int n1 = -1, n2 = -1;
    for (int g = start; g < start + count; ++g) {
      if (data.GetCorrelationChannelB(g) != 0) continue;
      if (data.GetCorrelationChannelA(g) == first) n1 = g;
      if (data.GetCorrelationChannelA(g) == second) n2 = g;
    }
    // Both auto-correlations must be found, and the lower bound on n prevents a division by zero;
    // otherwise the cell stays empty. With 4 and 6 particles and n = 8 the cell shows 3.000.
    if (n1 >= 0 && n2 >= 0 && n >= 1e-20)
      cells[kResultNumberParticles] =
          Text("%.3lf", data.GetFitNumberParticles(n1, r) * data.GetFitNumberParticles(n2, r) / n);
  }
  // The correlation amplitude follows from the particle number: n = 4 gives 1.250.
  if (n >= 1e-20) cells[kResultCorrelation] = Text("%.3lf", 1.0 / n + 1.0);
  if (fitted) cells[kResultStructureParameter] = Text("%.1lf", data.GetFitStructureParam(m, r));
  if (triplet) {
    cells[kResultTripletFraction] = Text("%.0lf", data.GetFitTripletFraction(m, r) * 100.0);
    cells[kResultTripletTime] = Text("%.2lf", data.GetFitTripletLifetime(m, r) * 1000000.0);
  }
  const LONG outliers = data.GetNumberOutliers(m);
  if (outliers >= 1) cells[kResultOutliers] = Text("%ld", static_cast<long>(outliers));
  if (fitted) cells[kResultChi] = Text("%.3E", data.GetChi(m, r) * 0.001);
  cells[kResultCutSections] = Text("%d", static_cast<int>(data.GetNumberCutSections(m, r)));

  // Texts, and the widths of the texts that changed, measured with the
  // cell font (a colour change formats the row again with its old texts).
  bool changed[kResultColumnCount] = {};
  bool anyChanged = false;
  const int columns = std::min<int>(m_columns, kResultColumnCount);
  for (int c = 0; c < columns; ++c) {
    // The comparison must come before SetCell overwrites the old text. A cell that became empty
    // does not count, as it needs no width.
    changed[c] = !cells[c].IsEmpty() && cells[c].Compare(GetCell(row, c)) != 0;
    anyChanged = anyChanged || changed[c];
    if (!SetCell(row, c, cells[c])) throw new CLowOnMemoryError;
  }
  if (anyChanged) {
    HDC dc = GetDC(nullptr);
    if (!dc) ThrowOutOfDrawingResources();
    HFONT font = CreateCellFont();
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    // Checks that the font really is selected, since measuring with another font would give wrong
    // widths. DC and font are released by hand before the throw.
    if (!font || GetCurrentObject(dc, OBJ_FONT) != font) {
      if (font) DeleteObject(font);
      ReleaseDC(nullptr, dc);
      ThrowOutOfDrawingResources();
    }
    bool measured = true;
    for (int c = 0; c < columns && measured; ++c) {
      if (!changed[c]) continue;
      SIZE size{0, 0};
      // A failure only ends the loop; the exception is thrown after the DC and the font have been
      // released.
      if (!GetTextExtentPoint32A(dc, cells[c], cells[c].GetLength(), &size)) {
        measured = false;
        break;
      }
      CFcsTableColumn& record = m_records[c];
      // Widths only grow. A text of 60 by 16 pixels asks for a default width of 84 and a content
      // width of 80.
      record.defaultWidth = std::max<int>(record.defaultWidth, size.cx + size.cy + 8);
      record.contentWidth = std::max<int>(record.contentWidth, size.cx + size.cy + 4);
      // A channel's name ("Cross correlation") is read whole: its column
      // widens to the default width its texts need.
      if (c == kResultChannel && !m_fixedWidths) record.width = std::max(record.width, record.defaultWidth);
    }
    // The old font goes back first, because a font still selected into a DC must not be deleted.
    if (old) SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    if (!measured) ThrowOutOfDrawingResources();
  }

  // Colours: the failed fit wins over outliers; fixed parameters show
  // where the row has no colour of its own.
  const bool failed = state == 2, outlier = outliers >= 1;
  const bool rowColoured = failed || outlier;
  const COLORREF rowColour = failed ? m_failedFitColour : m_outlierColour;
  auto parameterColour = [&](LONG fitType) { return rowColoured ? rowColour : fitType == 0 ? m_fixedColour : kCellWhite; };
  // Indexed by FcsResultColumn, so the order must follow the enumeration. The particle number's
  // type stands twice, because the correlation column is computed from that number. The zeros are
  // fillers for columns that are not looked up here, not marks of a fixed parameter.
  const LONG types[kResultColumnCount] = {
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      data.GetFitDiffusionTime1Type(m, r), data.GetFitDiffusionTime2Type(m, r), data.GetFitDiffusionTime3Type(m, r),
      data.GetFitFraction1Type(m, r), data.GetFitFraction2Type(m, r), data.GetFitFraction3Type(m, r),
      data.GetFitNumberParticlesType(m, r), data.GetFitNumberParticlesType(m, r), data.GetFitStructureParamType(m, r),
      data.GetFitTripletFractionType(m, r), data.GetFitTripletLifetimeType(m, r), 0, 0, 0};
  for (int c = 0; c < std::min<int>(m_columns, kResultColumnCount); ++c) {
    COLORREF colour = rowColoured ? rowColour : kCellWhite;
    // The particle number lies between these two ranges and has its own branch below.
    if ((c >= kResultDiffusionTime1 && c <= kResultFraction3) ||
        (c >= kResultCorrelation && c <= kResultTripletTime))
      colour = parameterColour(types[c]);
    else if (c == kResultNumberParticles)
      colour = rowColoured ? rowColour : second == 0 ? parameterColour(types[c]) : kCellWhite;
    SetCellColour(row, c, colour);
  }
}

// Exceptions from FillRow end here with a message, so a caller sees only 0 or 1.
int CFcsResultTable::FormatRow(int row) {
  if (row < 0 || row >= m_rows) return 0;
  int m = -1, r = -1;
  if (!m_source || !GetRowMeasurement(row, &m, &r)) return 0;
  try {
    // FillRow indexes m_records by column, so a shorter vector would be read past its end.
    if (static_cast<int>(m_records.size()) < m_columns) throw new CInternalError(IDS_FCS_INTERNAL_PROGRAM_ERROR);
    FillRow(row, m, r);
  } catch (CFcsException* e) {
    e->ShowMessage();
    e->Delete();
    return 0;
  } catch (...) {
    ReportOutOfMemory();
    return 0;
  }
  // Reached only when texts, widths and colours are all done; a row that failed is not marked as
  // formatted.
  SetRowFormatted(row, 1);
  return 1;
}
