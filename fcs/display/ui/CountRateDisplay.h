#pragma once
// CCountRateDisplay: the modeless, resizable "Count rate" window: the live
// count rate, correlation amplitude or counts per molecule of channel 1,
// channel 2 (and their cross correlation) as large numbers and logarithmic
// level bars with their decade ranges, the unit, averaging and display
// type choices. A worker (CCountRateWorker) polls the controller every
// 100 ms and posts; the window thread copies the values and paints.
//
// Owner: the controller session, which makes the object once and deletes
// it after closing the window; the window is made by the first shown
// channel and destroyed when both are hidden or by "Close", and can be
// made again. Threads: the window thread; the worker shares only
// CountRateState with it.
#include <memory>

#include "dataserver/dialogs/ExtendedDialog.h"
#include "fcs/display/ui/CountRateWorker.h"
#include "platform/atl/CComPtr.h"

class CCountRateDisplay : public CExtendedDialog {
 public:
  explicit CCountRateDisplay(IDispatch* controller = nullptr);
  ~CCountRateDisplay() override;

  void SetController(IDispatch* controller);
  // Shows or hides channel 0 or 1: hiding the last closes the window (1);
  // the first shown makes it (0 on failure); with activate, the result of
  // bringing it to the top, else 0. Channels outside 0..1 give 0.
  BOOL ShowChannel(LONG channel, BOOL show, BOOL activate);
  // 0 without a window; the channel's shown flag.
  BOOL IsChannelShown(LONG channel) const;
  void Close();

  // What the window shows now: the value of panel 0 (channel 1), 1
  // (channel 2) or 2 (cross correlation) and the settings.
  double GetShownValue(int panel) const { return panel >= 0 && panel < 3 ? m_shownValues[panel] : 0.0; }
  int GetDisplayType() const { return m_state->displayType; }
  int GetUnit() const { return m_unit; }
  int GetAveraging() const { return m_state->averaging; }
  int GetStartDecade(int panel) const { return m_startDecade[panel]; }
  int GetEndDecade(int panel) const { return m_endDecade[panel]; }
  // Lays the window out for a wanted size (-1: the current one); the size
  // accepted (at least 440 x 480).
  SIZE Layout(int width, int height);

  BOOL OnInitDialog() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnBoundValueChanged(int editId) override;

 private:
  void PlaceWindow();
  void ReadProfile();
  void WritePlacement(const RECT& window) const;
  void OnChoice(int id);
  void OnValues();
  void OnDestroy();
  BOOL DrawItem(const DRAWITEMSTRUCT& item);
  void DrawValue(HDC dc, const RECT& area, int panel);
  void DrawBar(HDC dc, const RECT& area, int panel);
  void DrawLabels(HDC dc, const RECT& area, int panel);
  void RedrawChoices();
  int PanelOfControl(int id, int kind) const;

  CComPtr<IDispatch> m_controller;
  std::shared_ptr<CountRateState> m_state = std::make_shared<CountRateState>();
  CCountRateWorker* m_worker = nullptr;  // one reference while the window lives
  int m_startDecade[3] = {0, 0, 0}, m_endDecade[3] = {7, 7, 7};
  int m_unit = 1;
  double m_shownValues[3] = {};
  int m_shownType = 0;
};
