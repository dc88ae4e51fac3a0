#pragma once
// The user-interface root as the main program uses it (ProgID
// "Frontis.YrelRoot.1"): it takes the program's command line and its command
// distributor (null withdraws it), names the start-up configuration, is asked
// around configuration loads and at shutdown, and hands messages, idle turns,
// the macro engine object and the main window on to the automation host.
// Truth values are VARIANT_BOOL; the slot order is a contract.
#include "interfaces/uiroot/YrelCommands.h"
#include "platform/win/WinUser.h"

inline constexpr const char* kYrelRootProgId = "Frontis.YrelRoot.1";

struct IYrelRoot : IUnknown {
  STDMETHOD(SetCommandDistributor)(IYrelCommandDistributor* pDistributor) PURE;
  STDMETHOD(SetCommandLine)(BSTR CommandLine) PURE;
  STDMETHOD(GetCommandLine)(BSTR* pCommandLine) PURE;
  STDMETHOD(GetStartupConfiguration)(BSTR* pName) PURE;
  STDMETHOD(PreConfigurationLoad)(VARIANT_BOOL* pbContinue) PURE;
  STDMETHOD(PostConfigurationLoad)() PURE;
  STDMETHOD(PreConfigurationUnload)(VARIANT_BOOL* pbContinue) PURE;
  STDMETHOD(PostConfigurationUnload)() PURE;
  STDMETHOD(Shutdown)(VARIANT_BOOL* pbDone) PURE;
  STDMETHOD(MessageFilter)(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, VARIANT_BOOL* pbHandled) PURE;
  STDMETHOD(DoIdle)(VARIANT_BOOL* pbMore) PURE;
  STDMETHOD(GetIApc)(IUnknown** ppApc) PURE;
  STDMETHOD(SetMainWindow)(HWND hWnd) PURE;

 protected:
  ~IYrelRoot() = default;
};
YREL_DECLARE_IID(IYrelRoot, 0x830FF776, 0x5C5B, 0x4BDF, 0x9D, 0x6D, 0x93, 0xD2, 0x5A, 0x38, 0xBA, 0xAB);
DEFINE_GUID(CLSID_YrelRoot, 0x67FEF10C, 0xB23D, 0x4FB0, 0xB4, 0x82, 0xD7, 0x96, 0x35, 0xB1, 0x80, 0x85);
