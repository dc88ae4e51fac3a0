#pragma once
// CDataTable: a table whose columns may carry a data set each. A data
// column shows its values as numbers, with decimals chosen from its
// resolution and converted to one of its display units, and its heading
// carries the unit's name. Cells may keep their own text instead.
//
// Owner and threads as CTable. When columns go, their data set, scale,
// decimals, unit and cell-text flags go with them.
#include <memory>
#include <vector>

#include "diagram/model/DataSet.h"
#include "diagram/render/DiagramScale.h"
#include "diagram/table/Table.h"

class CDataTable : public CTable {
 public:
  CDataTable() = default;

  HRESULT SetSize(LONG rows, LONG columns) override;
  HRESULT MeasureColumn(CDrawContext& dc, LONG column, LONG* width, LONG* height) override;
  HRESULT GetHeadingText(LONG column, CSafeString* text) override;
  HRESULT GetCellText(LONG row, LONG column, CSafeString* text) override;

  HRESULT SetDataDouble(LONG column, const double* values, LONG startRow, LONG count);
  HRESULT SetDataLong(LONG column, const LONG* values, LONG startRow, LONG count);
  HRESULT SetDataByte(LONG column, const BYTE* values, LONG startRow, LONG count);
  HRESULT SetDataEquidistant(LONG column, double firstValue, double distance, LONG startRow, LONG size);
  HRESULT SetDataCallback(LONG column, IUnknown* callback, LONG startRow, LONG size);
  HRESULT SetResolution(LONG column, double resolution);
  HRESULT SetUnitFactor(LONG column, LONG index, double factor);
  HRESULT SetUnitString(LONG column, LONG index, const char* unit);
  HRESULT SetUseCellTextInsteadOfData(LONG row, LONG column, BOOL useCellText);
  // Chooses the decimals and display unit of a data column.
  HRESULT ChooseUnit(LONG column);

  // -1 while not chosen (or outside).
  LONG Decimals(LONG column) const;
  LONG UnitIndex(LONG column) const;
  const CDataSet* DataSet(LONG column) const;

 protected:
  void ColumnsRemoved(LONG count) override;

 private:
  template <class F>
  HRESULT StoreData(LONG column, LONG startRow, LONG size, F store);
  HRESULT GrowToColumn(LONG column);
  bool UsesCellText(LONG row, LONG column) const;
  HRESULT FormatValue(LONG column, double value, CSafeString* text);

  std::vector<std::unique_ptr<CDiagramScale>> m_scales;
  std::vector<std::unique_ptr<CDataSet>> m_dataSets;
  std::vector<LONG> m_decimals;
  std::vector<LONG> m_unitIndex;
  std::vector<std::vector<LONG>> m_useCellText;
};
