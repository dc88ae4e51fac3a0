#pragma once
// CStatusDialog: the scan and system information window ("Scan and System
// Information"): the settings of the next scan, the stage position, free
// memory and disk, the image memory choice, the microscope mode and the
// clock, refreshed every 100 ms while visible.
//
// Its polling thread (CStatusPoller) reads the hardware and posts a tick;
// on the UI thread each tick gathers the options and the recording's
// values, lays the cells out and paints only the cells that changed. It
// tells the session's client (event 11) when it is shown, hidden or closed.
//
// Owner: the session root, which keeps it for the session; it tracks
// positions from device events even before its window exists. UI thread.
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/toolbars/tools/StatusCells.h"
#include "dataserver/toolbars/tools/StatusOwner.h"
#include "dataserver/toolbars/tools/StatusPoller.h"

class CStatusDialog : public CExtendedDialog {
 public:
  static constexpr UINT kTemplate = 3131;
  static constexpr UINT kTickMessage = WM_APP + 0x311;
  static constexpr int kRam = 2061, kDisk = 2060, kReadMemoryOption = 2059;
  static constexpr char kPositionSection[] = "StatusDisplay";
  static constexpr char kBackgroundPicture[] = "DialogBackground";

  CStatusDialog();
  ~CStatusDialog() override;

  BOOL Show(IStatusOwner* owner);
  BOOL Hide();
  BOOL IsVisible() const;
  // A device event of the hardware server; works without a window.
  void OnHardwareEvent(LONG event, const char* name, LONG kind, const VARIANT& value);

  // The update pass; the number of cells painted (0 without window, owner or recording).
  int Update();
  // For tests: how the polling thread connects (default: "Ketra.Document").
  void SetConnection(CStatusPoller::Connect connect) { m_connect = std::move(connect); }
  CStatusPoller& Poller() { return m_poller; }
  const CStatusCells& Cells() const { return m_cells; }
  int GetMemoryType() const { return m_memoryType; }
  CKqvToolbarControl& Selector() { return m_selector; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override;

 private:
  void SetMemoryType(int type);
  void GatherSystemFigures(StatusFigures& figures) const;
  // Tiles "DialogBackground" over the client area; FALSE when it cannot be made.
  BOOL TileBackground(HDC dc);

  IStatusOwner* m_owner = nullptr;
  CStatusPoller m_poller;
  CStatusPoller::Connect m_connect;
  CStatusCells m_cells;
  RECT m_client{};
  RECT m_selectorRect{};
  CKqvToolbarControl m_selector;
  SIZE m_selectorSize{120, 20};
  StatusFigures m_figures;  // kept between ticks: the scan time stays when a read fails
  // The row options, read from the profile once a second (every tenth tick)
  // and at every full redraw: reading them all takes longer than the rest of
  // a tick. The memory option alone is read every tick.
  StatusOptions m_options;
  int m_memoryOption = 0;
  int m_ticksToOptions = 0;
  std::atomic<int> m_fullRedraw{1};
  int m_memoryType = 0;
};
