#pragma once
// A client of an automation object: holds its IDispatch and calls members
// by DISPID with the argument types given as a VTS_ string, as the
// framework's wrapper classes do. A failed call throws COleDispatchException
// (the member failed) or COleException (the call itself failed).
//
// Ownership: the driver holds one reference, released on destruction when
// m_bAutoRelease. Threads: the apartment the object was made in.
#include <cstdarg>

#include "platform/afx/Exception.h"
#include "platform/afx/String.h"
#include "platform/com/Com.h"

// Argument types of InvokeHelper, one character each.
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_DATE "\x07"
#define VTS_BSTR "\x08"  // passed as LPCSTR (UTF-8)
#define VTS_DISPATCH "\x09"
#define VTS_BOOL "\x0B"  // passed as BOOL
#define VTS_VARIANT "\x0C"  // passed as const VARIANT*
#define VTS_UNKNOWN "\x0D"
#define VTS_UI1 "\x11"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR8 "\x45"
#define VTS_PBSTR "\x48"  // BSTR*
#define VTS_PBOOL "\x4B"  // VARIANT_BOOL*
#define VTS_PVARIANT "\x4C"

class COleException : public CException {
  DECLARE_DYNAMIC(COleException)
 public:
  explicit COleException(SCODE sc = E_FAIL) : m_sc(sc) {}
  SCODE m_sc;

 protected:
  std::string Message() const override;
};

class COleDispatchException : public CException {
  DECLARE_DYNAMIC(COleDispatchException)
 public:
  WORD m_wCode = 0;
  SCODE m_scError = 0;
  CString m_strSource;
  CString m_strDescription;
  CString m_strHelpFile;
  DWORD m_dwHelpContext = 0;

 protected:
  std::string Message() const override { return m_strDescription.IsEmpty() ? "The automation call failed." : m_strDescription.str(); }
};

class COleDispatchDriver {
 public:
  COleDispatchDriver() = default;
  explicit COleDispatchDriver(LPDISPATCH dispatch, BOOL autoRelease = TRUE);
  COleDispatchDriver(const COleDispatchDriver& other);
  COleDispatchDriver& operator=(const COleDispatchDriver& other);
  ~COleDispatchDriver();

  BOOL CreateDispatch(LPCSTR progId, COleException* error = nullptr);
  BOOL CreateDispatch(REFCLSID clsid, COleException* error = nullptr);
  void AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease = TRUE);
  LPDISPATCH DetachDispatch();
  void ReleaseDispatch();

  // Calls a member: vtRet names what pvRet points to (VT_EMPTY: nothing;
  // VT_I2 SHORT*, VT_I4 LONG*, VT_R4 float*, VT_R8 double*, VT_DATE DATE*,
  // VT_BSTR CString*, VT_BOOL BOOL*, VT_DISPATCH LPDISPATCH*, VT_UNKNOWN
  // LPUNKNOWN*, VT_VARIANT VARIANT*); paramInfo lists the arguments that follow.
  void InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* paramInfo, ...);
  void GetProperty(DISPID dispid, VARTYPE vtProp, void* pvProp) const;
  void SetProperty(DISPID dispid, VARTYPE vtProp, ...);

  LPDISPATCH m_lpDispatch = nullptr;
  BOOL m_bAutoRelease = TRUE;
};

// Calls a member of `dispatch` as InvokeHelper does, with the arguments
// paramInfo lists taken from `args` (null when it lists none).
void AfxDispatchInvoke(LPDISPATCH dispatch, DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet,
                       const BYTE* paramInfo, va_list* args);

// Enters the calling thread into the COM apartment; a second call on the
// same thread enters nothing more. AfxOleTerm leaves what AfxOleInit
// entered on the thread (the application calls it as it ends).
BOOL AfxOleInit();
void AfxOleTerm();
