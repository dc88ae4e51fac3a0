/*
 * Measures a window and a monitor through Win32 and tests whether they overlap, turning failed
 * reads into a recorded error or a fallback.
 */
#include "dataserver/render3d/direct3d/BackEndWindow.h"

#include "dataserver/foundation/ErrorMessageTable.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

HRESULT BackEndClientRect(HWND window, RECT* rect) {
  if (!IsWindow(window)) *rect = RECT{};
  if (!::GetClientRect(window, rect)) return RecordOsError(kErrOsError);
  return S_OK;
}

HRESULT BackEndMonitorArea(HMONITOR monitor, bool workArea, RECT* rect) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor && GetMonitorInfoA(monitor, &info)) {
    *rect = workArea ? info.rcWork : info.rcMonitor;
    return S_OK;
  }
  // Reached for a null monitor and for a handle that GetMonitorInfoA rejects.
  if (!GetWindowRect(GetDesktopWindow(), rect)) return RecordOsError(kErrOsError);
  return S_OK;
}

BOOL BackEndAdapterVisible(HWND window, HMONITOR monitor, bool workArea) {
  RECT shown{}, area{}, common{};
  // Unknown counts as visible. IntersectRect gives zero when the rectangles share no area, so two
  // that only touch at an edge are apart.
  if (!window || !GetWindowRect(window, &shown) || FAILED(BackEndMonitorArea(monitor, workArea, &area))) return TRUE;
  return IntersectRect(&common, &area, &shown);
}
