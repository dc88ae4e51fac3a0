#include "main/configuration/HostedControls.h"

#include "interfaces/main/YrelControls.h"
#include "platform/atl/AtlHost.h"
#include "platform/win/WindowStyles.h"

namespace {

bool IsPopup(HWND window) { return (GetWindowLong(window, GWL_STYLE) & WS_POPUP) != 0; }

bool HostsContainer(HWND window) {
  IUnknown* control = HostedControl(window);
  if (!control) return false;
  IYrelControlContainer* container = nullptr;
  const bool answers =
      SUCCEEDED(control->QueryInterface(__uuidof(IYrelControlContainer), reinterpret_cast<void**>(&container)));
  if (container) container->Release();
  control->Release();
  return answers;
}

}  // namespace

IUnknown* HostedControl(HWND window) {
  IUnknown* control = nullptr;
  return SUCCEEDED(AtlAxGetControl(window, &control)) ? control : nullptr;
}

HWND FindContainerWindow(HWND window) {
  if (!window || !IsWindow(window)) return nullptr;
  for (HWND w = GetParent(window); w && IsWindow(w); w = GetParent(w)) {
    if (HostsContainer(w) || IsPopup(w)) return w;
  }
  return nullptr;
}

HWND FindHostWindow(HWND window) {
  for (HWND w = window; w && IsWindow(w); w = GetParent(w)) {
    if (IsPopup(w)) return nullptr;
    if (IUnknown* control = HostedControl(w)) {
      control->Release();
      return w;
    }
  }
  return nullptr;
}

HWND FindHostWindowUnder(HWND window, bool* container) {
  if (container) *container = false;
  for (HWND w = window; w && IsWindow(w); w = GetParent(w)) {
    if (IsPopup(w)) {
      if (container) *container = true;
      return w;
    }
    if (IUnknown* control = HostedControl(w)) {
      control->Release();
      if (container) *container = HostsContainer(w);
      return w;
    }
  }
  return nullptr;
}

bool IsInLockedContainer(HWND control) {
  HWND window = FindContainerWindow(control);
  IUnknown* hosted = window ? HostedControl(window) : nullptr;
  if (!hosted) return false;
  IYrelControlContainer* container = nullptr;
  VARIANT_BOOL locked = VARIANT_FALSE;
  if (SUCCEEDED(hosted->QueryInterface(__uuidof(IYrelControlContainer), reinterpret_cast<void**>(&container)))) {
    if (FAILED(container->GetLocked(&locked))) locked = VARIANT_FALSE;
    container->Release();
  }
  hosted->Release();
  return locked != VARIANT_FALSE;
}
