#pragma once
// CYrelDialog: one window of the main program's user interface. It is a
// top-level popup filled by one multi-page frame ("Yrel.MultiPageFrame.1"),
// the automation object behind IYrelDialog, a command server of its own
// command "Dialog.Advanced \"<name>\"", the owner of a menu bar with its
// shortcuts, and the site the frame's controls talk to. Every question that
// concerns more than one dialog goes up its host link.
//
// Owner: the configuration manager (one reference) sets the parent link
// right after making it; the dialog owns its frame (one reference), its menu
// and its command-server part. Threads: the main thread.
#include <vector>

#include "interfaces/main/IYrelDialog.h"
#include "interfaces/main/YrelControls.h"
#include "main/dialogs/DialogMenu.h"
#include "main/distributor/BuiltInCommandServer.h"
#include "main/host/HostLink.h"
#include "platform/atl/IDispatchImpl.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/PerPropertyBrowsing.h"
#include "platform/com/PropertyNotifySink.h"

// The program's icon: every dialog's and the application window's.
inline constexpr UINT kProgramIconId = 204;

class CYrelDialog : public IYrelControlSite,
                    public IDispatchImpl<IYrelDialog>,
                    public CDialogMenu,
                    public IPropertyNotifySink,
                    public IConnectionPointContainer,
                    public IPerPropertyBrowsing,
                    public CHostLink {
 public:
  static constexpr LONG kAdvancedCommandId = 1;

  static HRESULT Create(CYrelDialog** dialog);

  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  // IYrelControlSite.
  STDMETHOD(GetSelectedWindow)(HWND* window) override;
  STDMETHOD(SelectWindow)(HWND window) override;
  STDMETHOD(GetSiteDistributor)(IYrelCommandDistributor** distributor) override;
  STDMETHOD(GetFlagSlot6)(VARIANT_BOOL* flag) override;
  STDMETHOD(NotifySlot7)() override;

  YREL_DISP_OVERRIDES(IYRELDIALOG_MEMBERS)

  // IPropertyNotifySink: the frame's changes.
  STDMETHOD(OnChanged)(DISPID dispid) override;
  STDMETHOD(OnRequestEdit)(DISPID dispid) override;

  // IConnectionPointContainer: one point, for IPropertyNotifySink.
  STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** points) override;
  STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** point) override;

  // IPerPropertyBrowsing: AutoFrameArrange (10) as the frame's DISPID 11.
  STDMETHOD(GetDisplayString)(DISPID dispid, BSTR* text) override;
  STDMETHOD(MapPropertyToPage)(DISPID dispid, CLSID* page) override;
  STDMETHOD(GetPredefinedStrings)(DISPID dispid, CALPOLESTR* strings, CADWORD* cookies) override;
  STDMETHOD(GetPredefinedValue)(DISPID dispid, DWORD cookie, VARIANT* value) override;

  // The window, as the configuration manager makes it: a captioned, sizable
  // popup of 100 x 100 pixels at (0, 0) with an empty caption.
  HWND CreateDialogWindow(HWND owner);
  HWND GetMenuWindow() const override { return m_window; }
  HWND GetWindow() const { return m_window; }
  IYrelMultiPageFrame* GetFrame() const { return m_frame; }

  // The dialog record of a configuration stream: its length, a header
  // (length 12, format version 3, 1), the property section, the menu section
  // and the frame's own data, each behind a length; a reader skips what it
  // does not know inside each.
  HRESULT Save(IStream* stream);
  HRESULT Load(IStream* stream);
  HRESULT PeekRecordSize(IStream* stream, ULONGLONG* size);
  void SaveWindowPosition();
  void PlaceWindow();
  void FitWindowToFrame();
  void RefreshCaptionActivation();
  HWND GetSelectedControl() override;
  bool GetCaption(CSmallString& caption) const;
  // The registry key of the window position: "WindowPositions\" and the
  // caption as it stands; a backslash in it names a deeper key.
  static bool PositionKeyName(const char* caption, CSmallString& key);

  // The dialog's own command.
  int IsAdvancedChecked(LONG id);
  int ToggleAdvanced(LONG id);
  CBuiltInCommandServer& CommandServer() { return m_server; }

  // Window messages (the window procedure's targets).
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  CYrelDialog();
  ~CYrelDialog() override;
  void OnCreate();
  void OnDestroy();
  LRESULT OnSetText(LPARAM text);
  LRESULT OnNcActivate(WPARAM flag);
  void RegisterOwnCommand(const CSmallString& name);
  void Fire(DISPID dispid);
  void AdviseFrame(bool connect);
  IYrelControlSite* Site() { return static_cast<IYrelControlSite*>(this); }
  // The frame's container, one reference; null without a frame or when it answers none.
  IYrelControlContainer* FrameContainer() const;
  // The frame's IPerPropertyBrowsing for the dialog's AutoFrameArrange, one reference; null otherwise.
  IPerPropertyBrowsing* FrameBrowsing(DISPID dispid) const;

  // The editor sees the dialog as a container: the calls go to the frame's.
  // A part of the dialog (its identity), so its GetLocked stays apart from the menu's.
  class ContainerPart : public IYrelControlContainer {
   public:
    explicit ContainerPart(CYrelDialog* dialog) : m_dialog(dialog) {}
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override { return m_dialog->QueryInterface(iid, object); }
    STDMETHOD_(ULONG, AddRef)() override { return m_dialog->AddRef(); }
    STDMETHOD_(ULONG, Release)() override { return m_dialog->Release(); }
    STDMETHOD(Attach)(IYrelControlSite* site, HWND parent) override;
    STDMETHOD(FilterMessage)(HWND window, UINT message, WPARAM wParam, LPARAM lParam, VARIANT_BOOL* goOn,
                             VARIANT_BOOL* consumed) override;
    STDMETHOD(SetPropertyObject)(IDispatch* object) override;
    STDMETHOD(SetSelectedObject)(IDispatch* object) override;
    STDMETHOD(AddControl)(LPCOLESTR progId, LONG left, LONG top, LONG width, LONG height) override;
    STDMETHOD(DragControl)(HWND control, LONG x, LONG y) override;
    STDMETHOD(GetLocked)(VARIANT_BOOL* locked) override;

   private:
    CYrelDialog* m_dialog;
  };

  LONG m_refs = 1;
  HWND m_window = nullptr;
  IYrelMultiPageFrame* m_frame = nullptr;
  DWORD m_frameCookie = 0;
  // While the window hands its new client size to the frame: the frame's
  // extent notices then only echo that size and fit nothing.
  bool m_sizingFrame = false;
  BOOL m_captionActive = FALSE;
  BOOL m_rememberPosition = TRUE;
  CBuiltInCommandServer m_server;
  yrel::com::ConnectionPoint m_notify;
  ContainerPart m_container{this};
};
