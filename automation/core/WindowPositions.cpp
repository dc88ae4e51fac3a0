/*
 * Saves a window's top-left corner as two registry numbers and puts the window back there later.
 * Both directions share one section per key name, and restoring fits the corner to the current
 * screen before the move.
 */
#include "automation/core/WindowPositions.h"

#include <algorithm>
#include <string>

#include "automation/core/SettingsRegistry.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

std::string Section(LPCSTR key) { return std::string("UI\\WindowPositions\\") + (key ? key : ""); }

}  // namespace

void RestoreWindowPosition(HWND window, LPCSTR key) {
  if (!window) return;
  LONG top = 0, left = 0;
  KqvLoadWindowPlace(key, &top, &left);
  // A place never stored loads as 0, 0 and becomes 1, 1.
  top = std::max<LONG>(top, 1);
  left = std::max<LONG>(left, 1);
  int screenWidth = 100, screenHeight = 100;
  if (HDC dc = GetDC(window)) {
    screenWidth = GetDeviceCaps(dc, HORZRES);
    screenHeight = GetDeviceCaps(dc, VERTRES);
    ReleaseDC(window, dc);
  }
  RECT place{};
  GetWindowRect(window, &place);
  // Only the window's present size counts, since no size is stored.
  const LONG width = place.right - place.left, height = place.bottom - place.top;
  // With a screen 1920 wide and a window 400 wide, a stored left of 1800 would end at 2200, so it
  // becomes 1520.
  if (left + width > screenWidth) left = screenWidth - width;
  if (top + height > screenHeight) top = screenHeight - height;
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void SaveWindowPosition(HWND window, LPCSTR key) {
  if (!window) return;
  RECT place{};
  if (!GetWindowRect(window, &place)) return;
  KqvStoreWindowPlace(key, place.top, place.left);
}

void KqvStoreWindowPlace(LPCSTR key, LONG top, LONG left) {
  const std::string section = Section(key);
  // The cast keeps the bit pattern, so a negative coordinate comes back negative when loaded.
  KqvSetRegistryDword(section.c_str(), "Top", static_cast<DWORD>(top));
  KqvSetRegistryDword(section.c_str(), "Left", static_cast<DWORD>(left));
}

void KqvLoadWindowPlace(LPCSTR key, LONG* top, LONG* left) {
  const std::string section = Section(key);
  *top = static_cast<LONG>(KqvGetRegistryDword(section.c_str(), "Top"));
  *left = static_cast<LONG>(KqvGetRegistryDword(section.c_str(), "Left"));
}
