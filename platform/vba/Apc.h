#pragma once
// The macro engine's host kit as a host program uses it: the engine is
// created for a host window with the host's name and its application object;
// the host hands its messages and idle turns to the engine's message
// component, registers its picture and its project-item class, shows the
// engine's editor and properties windows, and asks whether a macro runs or
// stops every running macro.
//
// The engine runs macro projects (IApcProject): the modules of a project are
// Basic source, interpreted by engine/ and basic/, calling the host's objects
// by late binding. The host names its constants, classes and global objects
// (DefineConstant, DefineClass, SetGlobalMembers); message boxes go through
// the UI service; Debug.Print and run-time errors go to the engine's log.
//
// Threads: the engine, its component and its projects belong to the thread
// that created them; get_MacroRunning and StopAllMacros may be called from
// any thread.
#include "platform/com/Dispatch.h"
#include "platform/com/Storage.h"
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

// Kinds of project items and of their members, as the macro walk reads them.
#define APC_ITEM_DOCUMENT 0      // the document's own module (its events' procedures)
#define APC_ITEM_MODULE 3        // a standard module
#define APC_MEMBER_PROCEDURE 4   // a Sub or Function
#define APC_MODE_DESIGN 0
#define APC_MODE_RUN 1
// A project storage of another layout than the engine's.
#define APC_E_STORAGE_LAYOUT ((HRESULT)0x80040551L)
// A module that does not compile (ParseLine, RunProcedure): the text and line in GetLastError.
#define APC_E_COMPILE ((HRESULT)0x800A03ECL)
// A run that ended with a run-time error (the number and text in GetLastError).
#define APC_E_RUNTIME ((HRESULT)0x800A0000L)

// The host's answers about project files of the older layout, asked while
// a project is loaded or saved with the sink connected: whether the older
// layout is written (slot 2) and the name of the document's item (slot 3),
// under whose sub-storage the older layout keeps the project; the other
// slots are the kit's further questions, which this engine does not ask.
struct IApcLegacyEvents : IUnknown {
  STDMETHOD(GetLayoutVersion)(LONG* version) PURE;
  STDMETHOD(GetSaveInOlderLayout)(VARIANT_BOOL* older) PURE;
  STDMETHOD(GetItemName)(LONG item, BSTR* name) PURE;
  STDMETHOD(GetItemKind)(LONG item, LONG* kind) PURE;
  STDMETHOD(GetItemFlags)(LONG item, LONG* flags) PURE;
  STDMETHOD(CreateItem)(LONG item, LONG kind, LONG flags) PURE;
  STDMETHOD(ItemLoaded)(LONG item, LONG kind) PURE;
  STDMETHOD(GetTypeLibrary)(LONG item, BSTR* library, SHORT* major, SHORT* minor, LONG* locale) PURE;
  STDMETHOD(GetLibraryFlags)(LONG item, LONG kind, SHORT* flags) PURE;
  STDMETHOD(ConvertItem)(LONG item, LONG kind, LONG flags) PURE;
  STDMETHOD(ConvertModule)(LONG item, LONG kind, LONG flags) PURE;
  STDMETHOD(ConvertReference)(LONG item, LONG kind, LONG flags) PURE;

 protected:
  ~IApcLegacyEvents() = default;
};
YREL_DECLARE_IID(IApcLegacyEvents, 0x8F0D9A02, 0x14DB, 0x48B0, 0x86, 0x74, 0x12, 0x99, 0x66, 0x27, 0x49, 0x6E);

// One macro project: items (the document's module, standard modules) with
// their Basic source, stored in a structured storage under "VBA_Project"
// (a manifest stream "PROJECT" and one source stream per module).
// Design mode (0) resets the modules' state; run mode (1) keeps it between runs.
struct IApcProject : IUnknown {
  // A new, empty project kept in this storage / read from it / written to it.
  STDMETHOD(InitNew)(IStorage* storage) PURE;
  STDMETHOD(Load)(IStorage* storage) PURE;
  STDMETHOD(Save)(IStorage* storage) PURE;
  STDMETHOD(get_Name)(BSTR* name) PURE;
  STDMETHOD(put_Name)(LPCOLESTR name) PURE;
  STDMETHOD(get_Mode)(LONG* mode) PURE;
  STDMETHOD(put_Mode)(LONG mode) PURE;
  // Adds an item (kind APC_ITEM_DOCUMENT with the object whose events its
  // procedures handle, or APC_ITEM_MODULE); an existing item of the name
  // keeps its source and takes the object.
  STDMETHOD(AddItem)(LPCOLESTR name, LONG kind, IDispatch* object) PURE;
  STDMETHOD(get_ItemCount)(LONG* count) PURE;
  // Items and members from 1.
  STDMETHOD(GetItem)(LONG index, BSTR* name, LONG* kind) PURE;
  STDMETHOD(get_MemberCount)(LONG item, LONG* count) PURE;
  // A member: kind APC_MEMBER_PROCEDURE; attributes 0 for a public Sub
  // without parameters (a macro), 1 otherwise; its start line (from 1), -1 for none.
  STDMETHOD(GetMember)(LONG item, LONG member, BSTR* name, LONG* kind, LONG* attributes, LONG* startLine) PURE;
  STDMETHOD(GetSource)(LPCOLESTR item, BSTR* source) PURE;
  // Replaces a module's source (the editor's text); compile errors show at the next run.
  STDMETHOD(PutSource)(LPCOLESTR item, LPCOLESTR source) PURE;
  STDMETHOD(RunProcedure)(LPCOLESTR item, LPCOLESTR procedure) PURE;
  STDMETHOD(ShowProcedure)(LPCOLESTR item, LPCOLESTR procedure) PURE;
  STDMETHOD(DeleteMember)(LPCOLESTR item, LPCOLESTR member) PURE;
  // One line of statements outside any procedure: parsed, then executed.
  STDMETHOD(ParseLine)(LPCOLESTR line) PURE;
  STDMETHOD(ExecuteLine)(LPCOLESTR line) PURE;
  // The last failure: its number (a run-time error number, or -1 for a
  // compile error), text, module and line.
  STDMETHOD(GetLastError)(LONG* number, BSTR* text, BSTR* module, LONG* line) PURE;
  // The host's legacy sink while a file of the older layout is read or written
  // (one at a time; null disconnects). With it, Load and Save use the older
  // layout: the project storage under the sub-storage of the sink's item name.
  STDMETHOD(ConnectLegacyEvents)(IApcLegacyEvents* sink) PURE;
  // The project becomes the active one: the one the editor shows.
  STDMETHOD(Activate)() PURE;
  // Whether its modules changed (edited, added, recorded into, a member
  // deleted) since it was made, loaded or saved; the editor's text counts.
  STDMETHOD(get_Changed)(VARIANT_BOOL* changed) PURE;

 protected:
  ~IApcProject() = default;
};
YREL_DECLARE_IID(IApcProject, 0x6B2E7C05, 0x4F1A, 0x4D6E, 0x9B, 0x30, 0x52, 0x1C, 0x7E, 0x08, 0x3D, 0x41);

// What the engine asks of the host of a project, through the object of the
// project's document item (APC_ITEM_DOCUMENT): to show the project (its
// window to the top; the editor's "View Project") and to save it (the
// editor's "Save"). A failure answer is the host's: the engine reports it.
struct IApcProjectHost : IUnknown {
  STDMETHOD(ShowProject)() PURE;
  STDMETHOD(SaveProject)() PURE;

 protected:
  ~IApcProjectHost() = default;
};
YREL_DECLARE_IID(IApcProjectHost, 0x6B2E7C06, 0x4F1A, 0x4D6E, 0x9B, 0x30, 0x52, 0x1C, 0x7E, 0x08, 0x3D, 0x41);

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
  // A new project (not yet initialised) and a new recorder.
  STDMETHOD(CreateProject)(IApcProject** project) PURE;
  STDMETHOD(CreateRecorder)(IApcRecorder** recorder) PURE;
  // The host's named constants and classes ("As <class>" checks its default
  // interface at Set; a null iid checks nothing).
  STDMETHOD(DefineConstant)(LPCOLESTR name, VARIANT value) PURE;
  STDMETHOD(DefineClass)(LPCOLESTR name, const IID* defaultInterface) PURE;
  // A property of the application object whose members are global names
  // too (after the application's own).
  STDMETHOD(SetGlobalMembers)(LPCOLESTR applicationProperty) PURE;
  // The editor's extensibility object: none (E_FAIL).
  STDMETHOD(get_VBE)(IDispatch** vbe) PURE;

 protected:
  ~IApc() = default;
};
YREL_DECLARE_IID(IApc, 0x6B2E7C02, 0x4F1A, 0x4D6E, 0x9B, 0x30, 0x52, 0x1C, 0x7E, 0x08, 0x3D, 0x41);

// Creates the engine for the host window `frame` (the owner of its windows)
// with the host's name and application object (the engine keeps a
// reference). E_INVALIDARG for a null name or application; E_FAIL when the
// engine cannot start (ApcControl.h).
HRESULT ApcCreateEngine(HWND frame, LPCOLESTR hostName, IDispatch* application, IApc** engine);
