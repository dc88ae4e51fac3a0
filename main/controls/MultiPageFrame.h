#pragma once
// CMultiPageFrame: the stand-in of the outside control library's multi-page
// frame ("Yrel.MultiPageFrame.1"). It fills its dialog with a child window
// and holds the dialog's controls: buttons that execute their command and
// displays that show their command's string value, each a client of the
// command distributor the dialog's site hands out. The frame's data (its
// controls with their kind, command, caption and place) is saved and loaded
// in its own length-prefixed layout.
//
// Owner: the dialog (one reference). Threads: the main thread.
#include <memory>
#include <string>
#include <vector>

#include "interfaces/main/YrelControls.h"
#include "platform/atl/IDispatchImpl.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/PerPropertyBrowsing.h"
#include "platform/com/Persist.h"
#include "platform/com/Storage.h"

inline constexpr const char* kButtonProgId = "YrelControls.Button.1";
inline constexpr const char* kDisplayProgId = "YrelControls.Display.1";

// What a kind of control does with its command.
enum class ControlRole {
  Push,         // a click executes; a display button shows the string value
  Check,        // shows IsChecked (bound to a list with flags: its chosen entry's); a click executes (sets that flag)
  Static,       // its caption
  Display,      // the string value; a state light (below) its caption while its command is checked, else hidden
  Edit,         // the string value, set on Enter and when the focus leaves
  ValueEdit,    // the value, set as a number on Enter and when the focus leaves
  Slider,       // the long value in the command's range, set when moved
  List,         // the list strings; a selection runs ExecuteListSelection, a double click ExecuteListCommand
  Combo,        // the same in a drop-down list
  Group,        // a frame around other controls
  Look,         // drawn and worked by the kind's own look (main/controls/ControlLook.h)
  Placeholder,  // keeps its binding and its bytes, shows nothing
};

struct ControlKind {
  const char* progId;
  ControlRole role;
  bool showsValue;  // a button or option button captioned with the string value (its own caption while that is empty)
};
// The kinds of the control library, by ProgID; null for an unknown one.
const ControlKind* FindControlKind(const std::string& progId);

class CFrameControl;
class CControlLook;

class CMultiPageFrame : public IDispatchImpl<IYrelMultiPageFrame>,
                        public IYrelControlContainer,
                        public IConnectionPointContainer,
                        public IPersistStreamInit,
                        public IPerPropertyBrowsing {
 public:
  // The named values of AutoFrameArrange (DISPID 11) a property browser offers.
  static constexpr DISPID kDispidAutoFrameArrange = 11;

  CMultiPageFrame();
  virtual ~CMultiPageFrame();

  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  YREL_DISP_OVERRIDES(IYRELMULTIPAGEFRAME_MEMBERS)

  // IYrelControlContainer.
  STDMETHOD(Attach)(IYrelControlSite* site, HWND parent) override;
  STDMETHOD(FilterMessage)(HWND window, UINT message, WPARAM wParam, LPARAM lParam, VARIANT_BOOL* goOn,
                           VARIANT_BOOL* consumed) override;
  STDMETHOD(SetPropertyObject)(IDispatch* object) override;
  STDMETHOD(SetSelectedObject)(IDispatch* object) override;
  STDMETHOD(AddControl)(LPCOLESTR progId, LONG left, LONG top, LONG width, LONG height) override;
  STDMETHOD(DragControl)(HWND control, LONG x, LONG y) override;
  STDMETHOD(GetLocked)(VARIANT_BOOL* locked) override;

  // IConnectionPointContainer: one point, for IPropertyNotifySink.
  STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** points) override;
  STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** point) override;

  // IPersistStreamInit.
  STDMETHOD(GetClassID)(CLSID* clsid) override;
  STDMETHOD(IsDirty)() override;
  STDMETHOD(Load)(IStream* stream) override;
  STDMETHOD(Save)(IStream* stream, BOOL clearDirty) override;
  STDMETHOD(GetSizeMax)(ULARGE_INTEGER* size) override;
  STDMETHOD(InitNew)() override;

  // IPerPropertyBrowsing, for AutoFrameArrange only.
  STDMETHOD(GetDisplayString)(DISPID dispid, BSTR* text) override;
  STDMETHOD(MapPropertyToPage)(DISPID dispid, CLSID* page) override;
  STDMETHOD(GetPredefinedStrings)(DISPID dispid, CALPOLESTR* strings, CADWORD* cookies) override;
  STDMETHOD(GetPredefinedValue)(DISPID dispid, DWORD cookie, VARIANT* value) override;

  HWND GetWindow() const { return m_window; }
  IDispatch* GetPropertyObject() const { return m_propertyObject; }
  IDispatch* GetSelectedObject() const { return m_selectedObject; }
  IYrelCommandDistributor* GetDistributor() const { return m_distributor; }
  // Adds a control of a kind bound to a command; the control's window when
  // the frame is attached.
  CFrameControl* AddBoundControl(const std::string& kind, const std::string& command, const std::string& caption,
                                 RECT place);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void Notify(DISPID dispid);
  void PlaceWindow();
  // The mouse while a control is dragged; true when the message was the drag's.
  bool OnDragMessage(UINT message, LPARAM lParam);
  // Tab and Shift+Tab move the focus through the frame's controls, Enter in
  // an edit field takes its value; true when the key was taken.
  bool OnNavigationKey(HWND window, WPARAM key);

  LONG m_refs = 1;
  yrel::com::ConnectionPoint m_notify;
  IYrelControlSite* m_site = nullptr;
  IYrelCommandDistributor* m_distributor = nullptr;
  HWND m_parent = nullptr;
  HWND m_window = nullptr;
  VARIANT_BOOL m_locked = VARIANT_TRUE;
  LONG m_pageCount = 1;
  LONG m_panel = 0;
  LONG m_reservedA = 0, m_reservedB = 0;
  IDispatch* m_backPicture = nullptr;
  IDispatch* m_propertyObject = nullptr;
  IDispatch* m_selectedObject = nullptr;
  LONG m_autoArrange = 0, m_arrangeDistance = 0;
  RECT m_place = {0, 0, 0, 0};
  bool m_dirty = false;
  std::vector<std::unique_ptr<CFrameControl>> m_controls;
  std::vector<std::unique_ptr<CFrameControl>> m_deleted;  // hosts destroyed from outside
  CFrameControl* m_dragged = nullptr;
  POINT m_grab = {0, 0};
};

// A control of the frame: a child window bound to one command.
class CFrameControl : public IYrelCommandClient {
 public:
  CFrameControl(std::string kind, std::string command, std::string caption, RECT place);
  virtual ~CFrameControl();
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override { return 2; }  // owned by its frame
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(SetCommandDistributor)(IYrelCommandDistributor* distributor) override;
  STDMETHOD(OnCommandChanged)(LONG handle) override;
  STDMETHOD(OnCommandListChanged)(LONG handle) override;

  void CreateIn(HWND frame, int id);
  void DestroyWindowOnly();
  // A click on a button: the command runs through the distributor.
  bool Execute();
  // A check box bound to a list whose entries carry a flag (a choice of
  // entries: in a list or not) shows the flag of the chosen entry, and a
  // click sets it the other way; the chosen entry and its flag.
  bool ChosenFlag(LONG& index, LONG& flag);
  void Refresh();
  // The object the frame's property controls show.
  void SetPropertyObject(IDispatch* object);
  // The control's window told its parent something (WM_COMMAND's code, or
  // WM_HSCROLL's); true when the control acted on it.
  bool OnNotify(UINT message, UINT code);
  // An edit field's text becomes its command's value (a number for a value
  // edit); a refused one gives way to the command's own again. False for
  // other kinds or without a binding.
  bool TakeTypedValue();
  ControlRole Role() const { return role_; }
  // A display captioned in its configuration whose command has no text
  // value (an empty one) is a state light: it says its command's state ("OFF LINE").
  bool IsStateLight() const;

  const std::string& Kind() const { return kind_; }
  const std::string& Command() const { return command_; }
  const std::string& Caption() const { return caption_; }
  // Where the control stands in its frame: its host window's place while
  // it has one (the editor may have moved it), else the stored one.
  RECT Place() const;
  HWND Window() const { return window_; }
  // The "AtlAxWin" window that hosts the control's window.
  HWND Host() const { return host_; }
  // The host went (the editor deleted the control): no window is left to destroy.
  void ForgetWindows() { host_ = window_ = nullptr; }
  LONG Handle() const { return handle_; }

 private:
  void RefreshList();
  std::string kind_, command_, caption_;
  ControlRole role_;
  bool showsValue_;
  std::unique_ptr<CControlLook> look_;
  RECT place_;
  HWND host_ = nullptr;
  HWND window_ = nullptr;
  IYrelCommandDistributor* distributor_ = nullptr;
  LONG handle_ = 0;
};
