#pragma once
// A sample carrier drawn as a grid of cells inside a frame of a dialog: the
// layout from the carrier's rows, columns and gaps, selection by click or
// rubber band, position names ("A - 1"), stage coordinates of a cell and the
// cell nearest to a stage point (millimetres).
//
// Ownership: a member of its dialog; it owns a copy of the dialog's font.
// Threads: the host's main thread.
#include <vector>

#include "fcs/methodui/link/FcsServerLink.h"
#include "platform/afx/String.h"
#include "platform/win/WinUser.h"

class CCarrierGrid {
 public:
  CCarrierGrid() = default;
  ~CCarrierGrid();
  CCarrierGrid(const CCarrierGrid&) = delete;
  CCarrierGrid& operator=(const CCarrierGrid&) = delete;

  void Attach(HWND dialog, int frameId, int originId = 0);
  // The geometry of the method database's current sample carrier.
  void Load(CFcsServerLink* link);
  // The same from numbers (rows, columns; gaps and reference in metres).
  void Layout(LONG rows, LONG columns, double rowGap, double columnGap, double referenceX, double referenceY);
  void Reset();

  // Marks the module as oriented and takes the reference point (metres).
  void SetOrientation(double referenceX, double referenceY);
  static BOOL IsModuleOriented();
  BOOL IsOriented() const;

  RECT CellRect(int index) const;
  int HitTest(int x, int y) const;
  // A point of the origin control inside the drawing rectangle, on a cell or
  // between cells.
  BOOL Contains(int x, int y) const;
  CString PositionName(int row, int column) const;
  CString IndexName(int index) const;
  CString NameAt(int x, int y) const;
  BYTE IsSelected(int index) const;
  void Select(int index, BYTE state);
  void SetCurrent(int index, BOOL marked);
  void SelectAll(BYTE state);
  // Stage coordinates of a cell in millimetres.
  void StagePosition(int index, double& x, double& y) const;
  int NearestPosition(double x, double y, double* distance = nullptr) const;

  void BeginBand(int x, int y);
  void TrackBand(HDC dc, int x, int y);
  void EndBand(HDC dc, int x, int y);
  void Paint(HDC dc) const;

  int CellSize() const { return m_cellSize; }
  int ColumnLabelStep() const { return m_columnStep; }
  int RowLabelStep() const { return m_rowStep; }
  int CellCount() const { return m_cellCount; }
  POINT CellCentre(int index) const { return m_centres[static_cast<size_t>(index)]; }
  const RECT& DrawingRect() const { return m_rect; }
  int Current() const { return m_current; }

 private:
  void Invalidate(const RECT& r) const;
  void ToggleCell(int index);

  int m_cellSize = 0;
  int m_columnStep = 1, m_rowStep = 1;
  int m_rowLabelLeft = 0, m_rowLabelRight = 0, m_columnLabelTop = 0, m_columnLabelBottom = 0;
  LONG m_rows = 0, m_columns = 0;
  double m_columnDistance = 0, m_rowDistance = 0;
  double m_referenceX = -1000.0, m_referenceY = -1000.0;
  RECT m_rect{};
  int m_cellCount = 0;
  std::vector<POINT> m_centres;
  std::vector<BYTE> m_states;
  HFONT m_font = nullptr;
  POINT m_origin{};
  POINT m_bandStart{}, m_bandEnd{-1, -1};
  int m_current = -1;
  HWND m_owner = nullptr;
};
