#pragma once
// The macro engine's host kit as a host program uses it: the engine is
// created for a host window with the host's name and its application object;
// the host hands its messages and idle turns to the engine's message
// component, registers its picture and its project-item class, shows the
// engine's editor and properties windows, and asks whether a macro runs or
// stops every running macro.
//
// The engine behind this surface runs no macros yet: it keeps what the host
// tells it, shows its editor and properties windows and answers the message
// component's questions as ApcControl.h has it set.
//
// Threads: the engine and its component belong to the thread that created
// them; get_MacroRunning and StopAllMacros may be called from any thread.
#include "platform/com/Unknown.h"
#include "platform/win/OlePicture.h"
#include "platform/win/WinUser.h"

// Kinds of idle work of the message component.
#define APC_IDLE_PERIODIC 1
#define APC_IDLE_NONPERIODIC 2
#define APC_IDLE_PRIORITY 4

struct IApcMessageComponent : IUnknown {
  // Offers a message for pre-translation; *consumed VARIANT_TRUE when the
  // engine took it (the host then handles it no further).
  STDMETHOD(PreTranslateMessage)(MSG* msg, VARIANT_BOOL* consumed) PURE;
  // One turn of idle work of a kind; *more VARIANT_TRUE while it wants more time.
  STDMETHOD(DoIdle)(LONG kind, VARIANT_BOOL* more) PURE;
  // The host goes to wait for messages.
  STDMETHOD(AboutToWait)() PURE;
  // The host's main window became active (or inactive).
  STDMETHOD(OnActivateHost)(VARIANT_BOOL active) PURE;
  // Enables or disables the engine's modeless windows with the host's frame.
  STDMETHOD(EnableModeless)(VARIANT_BOOL enable) PURE;
  // Whether the host may close now (the engine may refuse while it works).
  STDMETHOD(QueryClose)(VARIANT_BOOL* mayClose) PURE;

 protected:
  ~IApcMessageComponent() = default;
};
YREL_DECLARE_IID(IApcMessageComponent, 0x6B2E7C01, 0x4F1A, 0x4D6E, 0x9B, 0x30, 0x52, 0x1C, 0x7E, 0x08, 0x3D, 0x41);

// The engine's recorder of a macro: started on a project under the macro's
// name, it records while it is neither paused nor ended; each recorded line
// is one line of macro source. Stop ends the macro with what was recorded,
// Cancel drops it; after either the recorder is done and records no more.
struct IApcRecorder : IUnknown {
  STDMETHOD(Start)(IUnknown* project, LPCOLESTR macroName) PURE;
  STDMETHOD(get_IsRecording)(VARIANT_BOOL* recording) PURE;
  STDMETHOD(RecordLine)(LPCOLESTR line) PURE;
  STDMETHOD(Pause)() PURE;
  STDMETHOD(Resume)() PURE;
  STDMETHOD(Stop)() PURE;
  STDMETHOD(Cancel)() PURE;

 protected:
  ~IApcRecorder() = default;
};
YREL_DECLARE_IID(IApcRecorder, 0x6B2E7C04, 0x4F1A, 0x4D6E, 0x9B, 0x30, 0x52, 0x1C, 0x7E, 0x08, 0x3D, 0x41);

// The engine, as its host holds it.
struct IApc : IUnknown {
  STDMETHOD(get_MessageComponent)(IApcMessageComponent** component) PURE;
  STDMETHOD(get_HostName)(BSTR* name) PURE;
  // The editor window.
  STDMETHOD(get_EditorVisible)(VARIANT_BOOL* visible) PURE;
  STDMETHOD(put_EditorVisible)(VARIANT_BOOL visible) PURE;
  STDMETHOD(ShowPropertiesWindow)() PURE;
  STDMETHOD(get_PropertiesWindowVisible)(VARIANT_BOOL* visible) PURE;
  // The host's picture (shown in the engine's windows); mask is the
  // transparent colour. The engine keeps a reference.
  STDMETHOD(SetHostPicture)(IPicture* picture, COLORREF mask) PURE;
  // A class of the host whose objects are the items of macro projects: its
  // CLSID in the "{...}" form, its picture and mask colour.
  STDMETHOD(RegisterProjectItemClass)(LPCOLESTR clsid, IPicture* picture, COLORREF mask) PURE;
  // Any thread: whether a macro runs; stop every running macro.
  STDMETHOD(get_MacroRunning)(VARIANT_BOOL* running) PURE;
  STDMETHOD(StopAllMacros)() PURE;
  // Ends the engine: its windows close, later calls answer E_UNEXPECTED.
  STDMETHOD(Close)() PURE;

 protected:
  ~IApc() = default;
};
YREL_DECLARE_IID(IApc, 0x6B2E7C02, 0x4F1A, 0x4D6E, 0x9B, 0x30, 0x52, 0x1C, 0x7E, 0x08, 0x3D, 0x41);

// Creates the engine for the host window `frame` (the owner of its windows)
// with the host's name and application object (the engine keeps a
// reference). E_INVALIDARG for a null name or application; E_FAIL when the
// engine cannot start (ApcControl.h).
HRESULT ApcCreateEngine(HWND frame, LPCOLESTR hostName, IDispatch* application, IApc** engine);
