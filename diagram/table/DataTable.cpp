/*
 * Binds numeric data sets to table columns and turns their values into cell and heading text on
 * request. The Set methods for data go through StoreData, which grows the table, fills the
 * column's data set, passes its extremes to the column's scale and adds rows as needed. Reading
 * runs through FormatValue, which calls ChooseUnit first if the column has no decimals yet; a
 * decimals entry of -1 is the mark for that, and changing the resolution or a unit factor sets it
 * back. Scales, data sets and cell-text flags are held for each column of the table, whereas
 * decimals and unit indexes grow when first chosen.
 */
#include "diagram/table/DataTable.h"

#include <algorithm>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/render/DrawContext.h"

// The per-column vectors grow before the base class takes the new count, so a column that passes
// ColumnOutside has its scale, data set and flag list. If the base call then fails, the surplus
// entries stay until a later call succeeds.
HRESULT CDataTable::SetSize(LONG rows, LONG columns) {
  if (rows < 0 || columns < 0 || rows > kLargest || columns > kLargest) return RecordError(E_INVALIDARG);
  try {
    while (static_cast<LONG>(m_scales.size()) < columns) m_scales.push_back(std::make_unique<CDiagramScale>());
    while (static_cast<LONG>(m_dataSets.size()) < columns) m_dataSets.push_back(std::make_unique<CDataSet>());
    if (static_cast<LONG>(m_useCellText.size()) < columns) m_useCellText.resize(static_cast<size_t>(columns));
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  if (HRESULT hr = CTable::SetSize(rows, columns); FAILED(hr)) return hr;
  // Cuts entries that an earlier failed call may have left beyond the count. When columns go, the
  // base class has already called this, and a second call with the same count changes nothing.
  ColumnsRemoved(columns);
  return S_OK;
}

// Each vector is tested on its own because their lengths differ: decimals and unit indexes may be
// shorter than the column count, and a plain resize would lengthen them with zeros, which would
// read as a chosen 0 decimals.
void CDataTable::ColumnsRemoved(LONG count) {
  const size_t kept = static_cast<size_t>(count);
  if (m_scales.size() > kept) m_scales.resize(kept);
  if (m_dataSets.size() > kept) m_dataSets.resize(kept);
  if (m_useCellText.size() > kept) m_useCellText.resize(kept);
  if (m_decimals.size() > kept) m_decimals.resize(kept);
  if (m_unitIndex.size() > kept) m_unitIndex.resize(kept);
}

LONG CDataTable::Decimals(LONG column) const {
  return column >= 0 && static_cast<size_t>(column) < m_decimals.size() ? m_decimals[static_cast<size_t>(column)]
                                                                         : -1;
}

LONG CDataTable::UnitIndex(LONG column) const {
  return column >= 0 && static_cast<size_t>(column) < m_unitIndex.size() ? m_unitIndex[static_cast<size_t>(column)]
                                                                          : 0;
}

const CDataSet* CDataTable::DataSet(LONG column) const {
  return column >= 0 && static_cast<size_t>(column) < m_dataSets.size() ? m_dataSets[static_cast<size_t>(column)].get()
                                                                         : nullptr;
}

// Keeps the row count and only widens the table. The limit is tested before 1 is added to the
// column, and a negative column counts as present, so callers reject it first.
HRESULT CDataTable::GrowToColumn(LONG column) {
  if (column > kLargest) return RecordError(E_INVALIDARG);
  if (column < GetColumnCount()) return S_OK;
  return SetSize(GetRowCount(), column + 1);
}

// Shared path of the data setters; store fills the set and returns its result. A failure after the
// table has grown leaves the new columns in place.
template <class F>
HRESULT CDataTable::StoreData(LONG column, LONG startRow, LONG size, F store) {
  // The sum is formed in 64 bits so that a large start row plus a large size cannot wrap round and
  // pass the test. A negative size counts as zero here.
  if (column < 0 || size > kLargest || static_cast<long long>(startRow) + std::max<LONG>(size, 0) > kLargest)
    return RecordError(E_INVALIDARG);
  // A negative start moves the data to row 0 without dropping values: start -3 with 10 values
  // fills rows 0 to 9.
  if (startRow < 0) startRow = 0;
  if (HRESULT hr = GrowToColumn(column); FAILED(hr)) return hr;
  CDataSet& set = *m_dataSets[static_cast<size_t>(column)];
  if (HRESULT hr = store(set); FAILED(hr)) return hr;
  set.SetStart(startRow);
  double maximum = 0, minimum = 0;
  if (HRESULT hr = set.GetMaximum(&maximum); FAILED(hr)) return hr;
  if (HRESULT hr = set.GetMinimum(&minimum); FAILED(hr)) return hr;
  CDiagramScale& scale = *m_scales[static_cast<size_t>(column)];
  scale.SetDataMaximum(maximum);
  scale.SetDataMinimum(minimum);
  // Rows are added but not taken away: data at start 5 with 10 values needs 15 rows, so a table of
  // 8 grows to 15 and one of 20 stays.
  const long long rows = static_cast<long long>(set.GetStart()) + set.GetSize();
  if (rows > GetRowCount()) return SetSize(static_cast<LONG>(rows), GetColumnCount());
  return S_OK;
}

// Unlike the other data setters, this one refuses a negative start row instead of moving it to 0.
HRESULT CDataTable::SetDataDouble(LONG column, const double* values, LONG startRow, LONG count) {
  if (startRow < 0) return RecordError(E_INVALIDARG);
  return StoreData(column, startRow, count, [&](CDataSet& set) { return set.SetDoubleValues(values, count); });
}

HRESULT CDataTable::SetDataLong(LONG column, const LONG* values, LONG startRow, LONG count) {
  return StoreData(column, startRow, count, [&](CDataSet& set) { return set.SetLongValues(values, count); });
}

HRESULT CDataTable::SetDataByte(LONG column, const BYTE* values, LONG startRow, LONG count) {
  return StoreData(column, startRow, count, [&](CDataSet& set) { return set.SetByteValues(values, count); });
}

HRESULT CDataTable::SetDataEquidistant(LONG column, double firstValue, double distance, LONG startRow, LONG size) {
  return StoreData(column, startRow, size, [&](CDataSet& set) {
    set.SetEquidistant(firstValue, distance, std::max<LONG>(size, 0));
    return S_OK;
  });
}

HRESULT CDataTable::SetDataCallback(LONG column, IUnknown* callback, LONG startRow, LONG size) {
  return StoreData(column, startRow, size,
                   [&](CDataSet& set) { return set.SetCallback(callback, std::max<LONG>(size, 0)); });
}

// Creates the column if it does not exist yet, so a resolution can be given before the data. The
// decimals go back to -1 because they derive from the resolution.
HRESULT CDataTable::SetResolution(LONG column, double resolution) {
  if (column < 0) return RecordError(E_INVALIDARG);
  if (HRESULT hr = GrowToColumn(column); FAILED(hr)) return hr;
  if (static_cast<size_t>(column) < m_decimals.size()) m_decimals[static_cast<size_t>(column)] = -1;
  m_dataSets[static_cast<size_t>(column)]->SetResolution(resolution);
  return S_OK;
}

// The column must exist already. Only the decimals are marked as not chosen; the unit index keeps
// its old value until ChooseUnit runs, so readers must look at Decimals first.
HRESULT CDataTable::SetUnitFactor(LONG column, LONG index, double factor) {
  if (ColumnOutside(column)) return RecordError(E_INVALIDARG);
  if (static_cast<size_t>(column) < m_decimals.size()) m_decimals[static_cast<size_t>(column)] = -1;
  return m_scales[static_cast<size_t>(column)]->SetUnitFactor(index, factor);
}

// The name plays no part in choosing a unit, so the decimals stay valid.
HRESULT CDataTable::SetUnitString(LONG column, LONG index, const char* unit) {
  if (ColumnOutside(column) || index < 0 || index > kLargest) return RecordError(E_INVALIDARG);
  return m_scales[static_cast<size_t>(column)]->SetUnitName(index, unit);
}

// The row need not exist yet, only lie within kLargest. Rows skipped while the list grows get 0
// and go on showing data.
HRESULT CDataTable::SetUseCellTextInsteadOfData(LONG row, LONG column, BOOL useCellText) {
  if (row < 0 || row > kLargest || ColumnOutside(column)) return RecordError(E_INVALIDARG);
  try {
    auto& flags = m_useCellText[static_cast<size_t>(column)];
    if (flags.size() <= static_cast<size_t>(row)) flags.resize(static_cast<size_t>(row) + 1, 0);
    flags[static_cast<size_t>(row)] = useCellText ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  return S_OK;
}

bool CDataTable::UsesCellText(LONG row, LONG column) const {
  if (column < 0 || static_cast<size_t>(column) >= m_useCellText.size() || row < 0) return false;
  const auto& flags = m_useCellText[static_cast<size_t>(column)];
  return static_cast<size_t>(row) < flags.size() && flags[static_cast<size_t>(row)] != 0;
}

// Picks the unit in which one step of the resolution is largest while still below 1, then counts
// the decimals needed to show that step. With resolution 0.001 and factors 1, 100 and 1000 the
// steps are 0.001, 0.1 and 1; the second wins and gives one decimal. If no step is below 1, unit 0
// stays chosen.
HRESULT CDataTable::ChooseUnit(LONG column) {
  if (ColumnOutside(column)) return RecordError(E_INVALIDARG);
  const CDiagramScale& scale = *m_scales[static_cast<size_t>(column)];
  // The lower bounds here and on the factors keep the product above zero; with zero, the loop that
  // multiplies by 10 until it reaches 1 would not end.
  const double resolution = std::max(m_dataSets[static_cast<size_t>(column)]->GetResolution(), 1e-50);
  int chosen = 0;
  double best = -1.0;
  for (int unit = 0; unit < scale.GetUnitCount(); ++unit) {
    double factor = 1.0;
    if (HRESULT hr = scale.GetUnitFactor(unit, &factor); FAILED(hr)) return hr;
    const double b = std::max(factor, 1e-50) * resolution;
    if (b < 1.0 && b > best) best = b, chosen = unit;
  }
  double factor = 1.0;
  if (HRESULT hr = scale.GetUnitFactor(chosen, &factor); FAILED(hr)) return hr;
  double v = std::max(factor, 1e-50) * resolution;
  LONG decimals = 0;
  while (v < 1.0) v *= 10.0, ++decimals;
  try {
    // New entries start as -1, so if the second vector cannot grow the column still counts as not
    // chosen and the next reader tries again.
    if (m_decimals.size() <= static_cast<size_t>(column)) m_decimals.resize(static_cast<size_t>(column) + 1, -1);
    if (m_unitIndex.size() <= static_cast<size_t>(column)) m_unitIndex.resize(static_cast<size_t>(column) + 1, 0);
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  m_unitIndex[static_cast<size_t>(column)] = chosen;
  m_decimals[static_cast<size_t>(column)] = decimals;
  return S_OK;
}

// Decimals is also -1 for a column outside the table, which ChooseUnit then refuses, so m_scales
// is not indexed out of range. With factor 1000 and one decimal, 0.0123 becomes 12.3.
HRESULT CDataTable::FormatValue(LONG column, double value, CSafeString* text) {
  if (Decimals(column) == -1)
    if (HRESULT hr = ChooseUnit(column); FAILED(hr)) return hr;
  double factor = 1.0;
  if (HRESULT hr = m_scales[static_cast<size_t>(column)]->GetUnitFactor(UnitIndex(column), &factor); FAILED(hr))
    return hr;
  if (!text->Format("%.*lf", static_cast<int>(Decimals(column)), value * factor)) return RecordOutOfMemory();
  text->TrimRight();
  return S_OK;
}

// A column without values, or a cell flagged for it, falls back to the stored text. In a data
// column, rows before or after the values are empty even if text was stored: with start 5, row 3
// gives k = -2 and row 5 gives the first value.
HRESULT CDataTable::GetCellText(LONG row, LONG column, CSafeString* text) {
  const CDataSet* set = DataSet(column);
  if (!set || set->GetSize() == 0 || UsesCellText(row, column)) return CTable::GetCellText(row, column, text);
  const long long k = static_cast<long long>(row) - set->GetStart();
  if (k < 0 || k >= set->GetSize()) {
    text->Empty();
    return S_OK;
  }
  double value = 0;
  if (HRESULT hr = set->GetValue(static_cast<int>(k), &value); FAILED(hr)) return hr;
  return FormatValue(column, value, text);
}

// The unit goes on a line of its own below the heading, and a unit without a name adds nothing.
// GetTabbedText later turns that line break into a space.
HRESULT CDataTable::GetHeadingText(LONG column, CSafeString* text) {
  if (HRESULT hr = CTable::GetHeadingText(column, text); FAILED(hr)) return hr;
  const CDataSet* set = DataSet(column);
  if (!set || set->GetSize() < 1) return S_OK;
  if (Decimals(column) == -1)
    if (HRESULT hr = ChooseUnit(column); FAILED(hr)) return hr;
  CSafeString unit;
  if (HRESULT hr = m_scales[static_cast<size_t>(column)]->GetUnitName(UnitIndex(column), &unit); FAILED(hr)) return hr;
  if (unit.IsEmpty()) return S_OK;
  if (!text->Append("\n[ ") || !text->Append(unit) || !text->Append("]")) return RecordOutOfMemory();
  return S_OK;
}

// Measures the cells that keep their own text, then just the two extremes of the data, so that
// long columns need not format every value. The minimum counts too, because its minus sign can
// make it the longer text: -100 against 50.
HRESULT CDataTable::MeasureColumn(CDrawContext& dc, LONG column, LONG* width, LONG* height) {
  const CDataSet* set = DataSet(column);
  if (!set || set->GetSize() == 0) return CTable::MeasureColumn(dc, column, width, height);
  *width = *height = 0;
  for (LONG row = 0; row < GetRowCount(); ++row) {
    if (!UsesCellText(row, column)) continue;
    CSafeString text;
    if (HRESULT hr = CTable::GetCellText(row, column, &text); FAILED(hr)) return hr;
    if (HRESULT hr = MeasureText(dc, text, width, height); FAILED(hr)) return hr;
  }
  double extremes[2] = {};
  if (HRESULT hr = set->GetMaximum(&extremes[0]); FAILED(hr)) return hr;
  if (HRESULT hr = set->GetMinimum(&extremes[1]); FAILED(hr)) return hr;
  for (double value : extremes) {
    CSafeString text;
    if (HRESULT hr = FormatValue(column, value, &text); FAILED(hr)) return hr;
    if (HRESULT hr = MeasureText(dc, text, width, height); FAILED(hr)) return hr;
  }
  return S_OK;
}
