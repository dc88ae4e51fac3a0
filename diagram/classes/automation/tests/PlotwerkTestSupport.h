#pragma once
// Helpers of the diagram class tests: message draining, the colour of a
// shown window's pixel, and a data callback stand-in without the interface.
#include "platform/com/UnknownImpl.h"
#include "platform/win/WinUser.h"

// Runs every posted and pending message of the calling thread.
void DrainMessages();
// The colour the window shows at (x, y) of its client area.
COLORREF ShownPixel(HWND hwnd, int x, int y);

// An object that answers only IUnknown.
class CPlainObject final : public IUnknown {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    *object = riid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  ULONG refs = 1;
};
