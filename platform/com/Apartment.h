#pragma once
// COM initialisation per thread. Each thread that uses COM calls
// CoInitialize(Ex) and balances every successful call with CoUninitialize.
// The first call fixes the thread's apartment kind; a later call that asks
// for the other kind gets RPC_E_CHANGED_MODE. Calls between apartments of one
// process are direct (there are no proxies): an object that several threads
// touch guards itself, and a thread that must reach the window thread posts
// a message.
#include "platform/com/HResult.h"

typedef enum tagCOINIT {
  COINIT_APARTMENTTHREADED = 0x2,
  COINIT_MULTITHREADED = 0x0,
  COINIT_DISABLE_OLE1DDE = 0x4,
  COINIT_SPEED_OVER_MEMORY = 0x8,
} COINIT;

// S_OK for the thread's first call, S_FALSE for a nested one.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
HRESULT CoInitialize(LPVOID reserved);
HRESULT OleInitialize(LPVOID reserved);
void CoUninitialize();
void OleUninitialize();

namespace yrel::com {
// True while the calling thread is inside a CoInitialize(Ex) ... CoUninitialize.
bool IsComInitialized();
}  // namespace yrel::com
