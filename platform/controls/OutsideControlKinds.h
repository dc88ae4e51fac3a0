#pragma once
// The kinds of the outside dialog control library: label, frame, push,
// option and radio buttons, slider, table and camera view.
#include <map>
#include <string>
#include <vector>

#include "platform/controls/OutsideControl.h"

class COutsideLabel final : public COutsideControl<COutsideLabel> {
 public:
  static const CLSID& ClassId() { return CLSID_OutsideLabel; }
  HRESULT Member(DISPID, WORD, DISPPARAMS*, VARIANT*) { return DISP_E_MEMBERNOTFOUND; }
  void Paint(HWND hwnd, HDC dc, RECT client);
};

// A framed area that tells where the mouse goes down, moves and comes up.
class COutsideFrame final : public COutsideControl<COutsideFrame> {
 public:
  static const CLSID& ClassId() { return CLSID_OutsideFrame; }
  // Only its edges and caption: the controls inside it stay visible when
  // it is painted after them.
  static constexpr bool kFillsClient = false;
  HRESULT Member(DISPID, WORD, DISPPARAMS*, VARIANT*) { return DISP_E_MEMBERNOTFOUND; }
  void Paint(HWND hwnd, HDC dc, RECT client);
  LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
};

// Push, option and radio buttons: Click when released over the button;
// option and radio buttons also show a pressed state (member 8).
template <const CLSID* Id, bool Toggles>
class COutsideButton final : public COutsideControl<COutsideButton<Id, Toggles>> {
 public:
  static const CLSID& ClassId() { return *Id; }
  HRESULT Member(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result);
  void Paint(HWND hwnd, HDC dc, RECT client);
  LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
  bool Pressed() const { return m_pressed; }

 private:
  bool m_pressed = false;
  bool m_tracking = false;
};
using COutsidePushButton = COutsideButton<&CLSID_OutsidePushButton, false>;
using COutsideOptionButton = COutsideButton<&CLSID_OutsideOptionButton, true>;
using COutsideRadioButton = COutsideButton<&CLSID_OutsideRadioButton, true>;

// A horizontal slider of double values: dragging or the arrow keys move it
// by its increment within its range.
class COutsideSlider final : public COutsideControl<COutsideSlider> {
 public:
  static const CLSID& ClassId() { return CLSID_OutsideSlider; }
  HRESULT Member(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result);
  void Paint(HWND hwnd, HDC dc, RECT client);
  LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
  double Value() const { return m_value; }

 private:
  void SetValue(double value);
  void MoveTo(HWND hwnd, int x, DISPID event);
  static RECT Track(RECT client);

  double m_value = 0, m_minimum = 0, m_maximum = 100, m_increment = 1;
  bool m_dragging = false;
};

// A grid of text cells with column headings, a selected row and cells that
// may offer a list of choices.
class COutsideTable final : public COutsideControl<COutsideTable> {
 public:
  static const CLSID& ClassId() { return CLSID_OutsideTable; }
  HRESULT Member(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result);
  void Paint(HWND hwnd, HDC dc, RECT client);
  LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);

  struct Cell {
    std::string text;
    long flags = 0;
    long kind = 0;
    std::vector<std::string> choices;
  };

 private:
  bool ValidCell(long row, long column) const;
  void Redraw();
  // Every row, heading and column flag follows the new count.
  void SetColumnCount(long columns);

  long m_columns = 0;
  std::vector<std::string> m_headings;
  std::vector<long> m_columnFlags;
  std::vector<std::vector<Cell>> m_rows;
  std::vector<long> m_rowFlags;
  long m_selected = -1;
  long m_currentRow = -1, m_currentColumn = -1;
};

// The camera view: the simulated camera's picture while the view holds the
// camera; each start (in any mode) shows the next picture. Starting fails
// while the camera is let go to another view: failure event, the reason in
// the COM error information.
class COutsideCamera final : public COutsideControl<COutsideCamera> {
 public:
  static constexpr int kWidth = 256, kHeight = 192;
  static const CLSID& ClassId() { return CLSID_OutsideCamera; }
  HRESULT Member(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result);
  void Paint(HWND hwnd, HDC dc, RECT client);

 private:
  void Fail(const char* reason);

  bool m_holding = true;
  int m_frame = 0;
};
