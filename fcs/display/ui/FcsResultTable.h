#pragma once
// CFcsResultTable: the results of an FCS document as a table of 25
// columns: one row per recorded correlation and repetition, plus one
// average row per measurement with several repetitions. Its cells are
// filled lazily from the document's data access (IFcsData: a measurement
// is a global correlation index, a repetition of -1 its average), and rows
// and cells are coloured by fit state, outliers and fixed fit parameters.
//
// Row order: measurement by measurement (order by correlation), or group
// by group, a group being the correlations recorded at one position.
//
// Owner: the table view of a document window. Threads: the main thread.
#include <utility>
#include <vector>

#include "fcs/display/ui/FcsTable.h"

class IFcsData;

enum FcsResultColumn {
  kResultNumber = 0,
  kResultDate,
  kResultTime,
  kResultCarrier,
  kResultChamber,
  kResultKinetics,
  kResultChannel,
  kResultType,
  kResultCountsPerMolecule,
  kResultCountRate,
  kResultComponents,
  kResultDiffusionTime1,
  kResultDiffusionTime2,
  kResultDiffusionTime3,
  kResultFraction1,
  kResultFraction2,
  kResultFraction3,
  kResultNumberParticles,
  kResultCorrelation,
  kResultStructureParameter,
  kResultTripletFraction,
  kResultTripletTime,
  kResultOutliers,
  kResultChi,
  kResultCutSections,
  kResultColumnCount
};

class CFcsResultTable : public CFcsTable {
 public:
  CFcsResultTable() = default;

  // The document's data access the results are read from (not owned).
  void SetSource(IFcsData* source) { m_source = source; }
  IFcsData* GetSource() const { return m_source; }

  int SetSize(int rows, int columns) override;
  int FormatRow(int row) override;
  int IsRowSelected(int displayRow) override;
  int IsMultiSelect() override;

  // The number of rows the document's results fill.
  int CountResultRows() const;
  int GetRowMeasurement(int row, int* measurement, int* repetition) const;
  int RowOfMeasurement(int measurement, int repetition) const;
  // The row of each (measurement, repetition) pair, -1 for none, found in
  // one walk of the rows (a diagram's legend numbers all its curves).
  std::vector<int> RowsOfMeasurements(const std::vector<std::pair<int, int>>& entries) const;

  void SetOrderByCorrelation(BOOL flag);
  void SetHideUnusedRows(BOOL flag);
  BOOL IsOrderByCorrelation() const { return m_orderByCorrelation; }
  BOOL IsHidingUnusedRows() const { return m_hideUnusedRows; }
  void SetOutlierColour(COLORREF colour);
  void SetFailedFitColour(COLORREF colour);
  void SetFixedParameterColour(COLORREF colour);

 private:
  // Calls f(measurement, repetition) in row order until it returns false,
  // for at most `limit` rows.
  template <class F>
  void WalkRows(int limit, F f) const;
  void BuildRowMap();
  // The row's cells and colours; throws the display server's exceptions.
  void FillRow(int row, int m, int r);

  IFcsData* m_source = nullptr;
  std::vector<int> m_measurement, m_repetition;  // rows + 1 entries; -1 unassigned
  COLORREF m_outlierColour = RGB(255, 255, 255);
  COLORREF m_failedFitColour = RGB(255, 255, 255);
  COLORREF m_fixedColour = RGB(255, 255, 255);
  BOOL m_orderByCorrelation = FALSE;
  BOOL m_hideUnusedRows = FALSE;
};
