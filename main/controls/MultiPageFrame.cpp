/*
 * Keeps a list of command-bound controls and shows them in one child window of a dialog, saving
 * and loading them as a stream. The controls exist with or without windows: Attach makes the frame
 * window, each control's windows and its command registration, and an Attach without a site takes
 * them down again. What a user does reaches WindowProc, which finds the CFrameControl it came
 * from; that control calls the distributor, and the distributor's callbacks lead to Refresh, which
 * reads the command's state back into the window. While a control has a host window, that window's
 * position is its place; place_ serves only without one.
 */
#include "main/controls/MultiPageFrame.h"

#include "main/controls/ControlLook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/atl/AtlHost.h"
#include "platform/base/Module.h"
#include "platform/com/Bstr.h"
#include "platform/com/PropertyNotifySink.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/Utf16.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/ModuleWindowClass.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

using yrel::com::BstrFromUtf8;
using yrel::com::BstrToUtf8;

namespace {

constexpr char kFrameClass[] = "YrelMultiPageFrame";
// Written by Save; Load takes versions from 1 up to this one.
constexpr ULONG kFrameDataVersion = 1;
// Control windows are numbered from here in the order of m_controls, both in Attach and in
// AddBoundControl.
constexpr int kFirstControlId = 100;
// Frame data larger than this is refused rather than read.
constexpr ULONG kLargestFrameData = 16u << 20;

// Live frames in this module, counted by the constructor and destructor; DllCanUnloadNow depends
// on it.
LONG g_frames = 0;

// The class may have been left by a copy of this code in a library since
// unloaded: only one with this procedure is reused.
bool RegisterFrameClass() {
  WNDCLASSEXA frameClass = {};
  frameClass.cbSize = sizeof frameClass;
  frameClass.lpfnWndProc = &CMultiPageFrame::WindowProc;
  frameClass.hInstance = YREL_THIS_MODULE();
  frameClass.lpszClassName = kFrameClass;
  return RegisterModuleWindowClass(frameClass) != 0;
}

// The frame data: little-endian words and length-prefixed texts.
HRESULT WriteBytes(IStream* stream, const void* bytes, ULONG count) {
  ULONG written = 0;
  const HRESULT hr = stream->Write(bytes, count, &written);
  // A stream may report success and still take fewer bytes than asked; that counts as a full
  // medium, so callers need to check only the result.
  return FAILED(hr) ? hr : (written == count ? S_OK : STG_E_MEDIUMFULL);
}
HRESULT WriteLong(IStream* stream, LONG value) { return WriteBytes(stream, &value, sizeof value); }
// The length counts bytes without a terminator: "OK" is stored as 2, 0, 0, 0, 'O', 'K', and an
// empty text as four zero bytes.
HRESULT WriteText(IStream* stream, const std::string& text) {
  if (HRESULT hr = WriteLong(stream, static_cast<LONG>(text.size())); FAILED(hr)) return hr;
  return text.empty() ? S_OK : WriteBytes(stream, text.data(), static_cast<ULONG>(text.size()));
}
HRESULT ReadBytes(IStream* stream, void* bytes, ULONG count) {
  ULONG read = 0;
  const HRESULT hr = stream->Read(bytes, count, &read);
  // Reading past the end of a stream can succeed with fewer bytes; here that is an error, so no
  // half-filled value is used.
  return FAILED(hr) ? hr : (read == count ? S_OK : E_FAIL);
}
HRESULT ReadLong(IStream* stream, LONG* value) { return ReadBytes(stream, value, sizeof *value); }
HRESULT ReadText(IStream* stream, ULONG limit, std::string* text) {
  LONG size = 0;
  if (HRESULT hr = ReadLong(stream, &size); FAILED(hr)) return hr;
  // Checked before the buffer is made, so a damaged length cannot ask for a huge allocation.
  if (size < 0 || static_cast<ULONG>(size) > limit) return E_FAIL;
  text->assign(static_cast<size_t>(size), '\0');
  return size ? ReadBytes(stream, text->data(), static_cast<ULONG>(size)) : S_OK;
}
ULONGLONG Position(IStream* stream) {
  LARGE_INTEGER zero = {};
  ULARGE_INTEGER at = {};
  stream->Seek(zero, STREAM_SEEK_CUR, &at);
  return at.QuadPart;
}
HRESULT SeekTo(IStream* stream, ULONGLONG position) {
  LARGE_INTEGER to = {};
  to.QuadPart = static_cast<LONGLONG>(position);
  return stream->Seek(to, STREAM_SEEK_SET, nullptr);
}
// Fills in a length that was written as 0 at start, then returns to the end so that writing can go
// on. The length includes its own four bytes: a record from 12 to 60 gets 48.
HRESULT PatchLength(IStream* stream, ULONGLONG start) {
  const ULONGLONG end = Position(stream);
  if (HRESULT hr = SeekTo(stream, start); FAILED(hr)) return hr;
  if (HRESULT hr = WriteLong(stream, static_cast<LONG>(end - start)); FAILED(hr)) return hr;
  return SeekTo(stream, end);
}

// One entry per kind of the control library.
const ControlKind kKinds[] = {
    {"YrelControls.Button.1", ControlRole::Push, false},
    {"YrelControls.OptionButton.1", ControlRole::Check, false},
    {"YrelControls.Frame.1", ControlRole::Group, false},
    {"YrelControls.Static.1", ControlRole::Static, false},
    {"YrelControls.Display.1", ControlRole::Display, false},
    {"YrelControls.DisplayButton.1", ControlRole::Push, true},
    {"YrelControls.DisplayOptionButton.1", ControlRole::Check, true},
    {"YrelControls.Slider.1", ControlRole::Slider, false},
    {"YrelControls.ZovSlider.1", ControlRole::Look, false},
    {"YrelControls.Edit.1", ControlRole::Edit, false},
    {"YrelControls.ValueEdit.1", ControlRole::ValueEdit, false},
    {"YrelControls.TimeEdit.1", ControlRole::Look, false},
    {"YrelControls.List.1", ControlRole::List, false},
    {"YrelControls.MultiList.1", ControlRole::Look, false},
    {"YrelControls.SliceCtrl.1", ControlRole::Look, false},
    {"YrelControls.ComboBox.1", ControlRole::Combo, false},
    {"YrelControls.CheckBox.1", ControlRole::Check, false},
    {"YrelControls.GrabField.1", ControlRole::Look, false},
    {"YrelControls.Objective.1", ControlRole::Look, false},
    {"YrelControls.PopupDialog.1", ControlRole::Look, false},
    {"YrelControls.ButtonList.1", ControlRole::Look, false},
    {"YrelControls.SpectraCtrl.1", ControlRole::Look, false},
    {"YrelControls.Tree.1", ControlRole::Look, false},
    {"YrelControls.PropertyBrowser.1", ControlRole::Look, false},
};

bool IsKnownKind(const std::string& kind) { return FindControlKind(kind) != nullptr; }

}  // namespace

// The name must match exactly, case included. The result points into a static table, so callers
// may keep it and must not free it.
const ControlKind* FindControlKind(const std::string& progId) {
  for (const ControlKind& kind : kKinds)
    if (progId == kind.progId) return &kind;
  return nullptr;
}

// The frame.

CMultiPageFrame::CMultiPageFrame()
    : m_notify([](void* owner) { return static_cast<IConnectionPointContainer*>(static_cast<CMultiPageFrame*>(owner)); },
               this, __uuidof(IPropertyNotifySink)) {
  ++g_frames;
}

CMultiPageFrame::~CMultiPageFrame() {
  // Detaching comes first, while the controls are still whole: they unregister from the
  // distributor and the windows that point back to this frame are destroyed.
  Attach(nullptr, nullptr);
  m_controls.clear();
  if (m_backPicture) m_backPicture->Release();
  --g_frames;
}

LONG FrameObjectCount() { return g_frames; }

STDMETHODIMP CMultiPageFrame::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // The frame has several COM bases, each with its own IUnknown. IUnknown is always answered
  // through the same one, since COM compares these pointers to tell whether two interfaces belong
  // to one object.
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IYrelMultiPageFrame))
    *object = static_cast<IYrelMultiPageFrame*>(this);
  else if (iid == __uuidof(IYrelControlContainer))
    *object = static_cast<IYrelControlContainer*>(this);
  else if (iid == __uuidof(IConnectionPointContainer))
    *object = static_cast<IConnectionPointContainer*>(this);
  else if (iid == __uuidof(IPersistStreamInit))
    *object = static_cast<IPersistStreamInit*>(this);
  else if (iid == __uuidof(IPerPropertyBrowsing))
    *object = static_cast<IPerPropertyBrowsing*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CMultiPageFrame::AddRef() { return static_cast<ULONG>(++m_refs); }

STDMETHODIMP_(ULONG) CMultiPageFrame::Release() {
  // Copied first, as m_refs is gone once the frame is deleted.
  const LONG refs = --m_refs;
  if (refs == 0) delete this;
  return static_cast<ULONG>(refs);
}

void CMultiPageFrame::Notify(DISPID dispid) {
  for (IUnknown* sink : m_notify.Sinks()) {
    static_cast<IPropertyNotifySink*>(sink)->OnChanged(dispid);
    // Each sink from Sinks carries a reference of its own, given back after its call.
    sink->Release();
  }
}

// Without a window only m_place changes; Attach creates the window from it later.
void CMultiPageFrame::PlaceWindow() {
  if (m_window)
    MoveWindow(m_window, m_place.left, m_place.top, m_place.right - m_place.left, m_place.bottom - m_place.top, TRUE);
}

// Each getter stores the field and yields S_OK through the comma operator, or E_POINTER for a null
// target. The field may be an expression, which is how Width and Height come from the edges in
// m_place.
#define YREL_FRAME_GET_(Name, field) \
  STDMETHODIMP CMultiPageFrame::get_##Name(LONG* value) { return value ? (*value = field, S_OK) : E_POINTER; }
YREL_FRAME_GET_(PageCount, m_pageCount)
YREL_FRAME_GET_(PanelSelector, m_panel)
YREL_FRAME_GET_(ReservedA, m_reservedA)
YREL_FRAME_GET_(ReservedB, m_reservedB)
YREL_FRAME_GET_(AutoFrameArrange, m_autoArrange)
YREL_FRAME_GET_(AutoArrangeFrameDistance, m_arrangeDistance)
YREL_FRAME_GET_(Left, m_place.left)
YREL_FRAME_GET_(Top, m_place.top)
YREL_FRAME_GET_(Width, m_place.right - m_place.left)
YREL_FRAME_GET_(Height, m_place.bottom - m_place.top)

STDMETHODIMP CMultiPageFrame::get_Locked(VARIANT_BOOL* value) { return value ? (*value = m_locked, S_OK) : E_POINTER; }
STDMETHODIMP CMultiPageFrame::put_Locked(VARIANT_BOOL value) {
  // Any nonzero value is stored as VARIANT_TRUE, so 1 reads back as -1. Sinks are told even when
  // nothing changed.
  m_locked = value ? VARIANT_TRUE : VARIANT_FALSE;
  Notify(kFrameLockedDispid);
  return S_OK;
}
STDMETHODIMP CMultiPageFrame::put_PageCount(LONG value) {
  if (value < 1) return E_INVALIDARG;
  m_pageCount = value;
  return S_OK;
}
STDMETHODIMP CMultiPageFrame::put_PanelSelector(LONG value) {
  if (value != 0 && value != 1) return E_INVALIDARG;
  // The second panel can be chosen only when there are at least two pages, so PageCount has to be
  // set first.
  if (value == 1 && m_pageCount < 2) return E_FAIL;
  m_panel = value;
  return S_OK;
}
STDMETHODIMP CMultiPageFrame::put_ReservedA(LONG value) { return m_reservedA = value, S_OK; }
STDMETHODIMP CMultiPageFrame::put_ReservedB(LONG value) { return m_reservedB = value, S_OK; }
STDMETHODIMP CMultiPageFrame::get_BackPicture(IDispatch** picture) {
  if (!picture) return E_POINTER;
  *picture = m_backPicture;
  // The caller gets a reference of its own and must release it.
  if (m_backPicture) m_backPicture->AddRef();
  return S_OK;
}
STDMETHODIMP CMultiPageFrame::putref_BackPicture(IDispatch* picture) {
  // The new picture is counted before the old one is released; setting the same picture again
  // would otherwise risk destroying it in between.
  if (picture) picture->AddRef();
  if (m_backPicture) m_backPicture->Release();
  m_backPicture = picture;
  Notify(kFrameBackPictureDispid);
  return S_OK;
}
STDMETHODIMP CMultiPageFrame::put_BackPicture(IDispatch* picture) { return putref_BackPicture(picture); }
STDMETHODIMP CMultiPageFrame::put_AutoFrameArrange(LONG value) { return m_autoArrange = value, S_OK; }
STDMETHODIMP CMultiPageFrame::put_AutoArrangeFrameDistance(LONG value) { return m_arrangeDistance = value, S_OK; }
STDMETHODIMP CMultiPageFrame::put_Left(LONG value) {
  // Moving keeps the size: edges 10 and 110 with a new left of 50 become 50 and 150. The width has
  // to be taken before left changes.
  const LONG width = m_place.right - m_place.left;
  m_place.left = value;
  m_place.right = value + width;
  PlaceWindow();
  return S_OK;
}
STDMETHODIMP CMultiPageFrame::put_Top(LONG value) {
  const LONG height = m_place.bottom - m_place.top;
  m_place.top = value;
  m_place.bottom = value + height;
  PlaceWindow();
  return S_OK;
}
// A changed extent is announced, so that the dialog fits its window around
// the frame; the same extent again announces nothing.
STDMETHODIMP CMultiPageFrame::put_Width(LONG value) {
  if (value < 0) return E_INVALIDARG;
  const bool changed = m_place.right - m_place.left != value;
  m_place.right = m_place.left + value;
  PlaceWindow();
  // Sent after m_place and the window have changed, so a sink that asks for the width gets the new
  // one.
  if (changed) Notify(kFrameWidthDispid);
  return S_OK;
}
STDMETHODIMP CMultiPageFrame::put_Height(LONG value) {
  if (value < 0) return E_INVALIDARG;
  const bool changed = m_place.bottom - m_place.top != value;
  m_place.bottom = m_place.top + value;
  PlaceWindow();
  if (changed) Notify(kFrameHeightDispid);
  return S_OK;
}

// The container.

STDMETHODIMP CMultiPageFrame::Attach(IYrelControlSite* site, HWND parent) {
  // The old state is taken down on each call, so attaching again rebuilds all windows. m_deleted
  // holds controls whose hosts were destroyed from outside; they are freed here.
  m_deleted.clear();
  m_dragged = nullptr;
  for (auto& control : m_controls) {
    // Unregistered before the windows go, so no command change reaches a control that is half
    // taken down. The control itself stays in m_controls with its place, ready for the next
    // Attach.
    control->SetCommandDistributor(nullptr);
    control->DestroyWindowOnly();
  }
  if (m_window) DestroyWindow(m_window);
  m_window = nullptr;
  if (m_distributor) m_distributor->Release();
  m_distributor = nullptr;
  if (m_site) m_site->Release();
  m_site = nullptr;
  m_parent = nullptr;
  // The targets may be the dialog itself: a detached frame keeps none.
  SetPropertyObject(nullptr);
  // Both targets are cleared when attaching too, so they have to be set after Attach, not before
  // it.
  SetSelectedObject(nullptr);
  // Without a site or a parent the call only detaches, and that is a success.
  if (!site || !parent) return S_OK;
  if (!RegisterFrameClass()) return E_FAIL;
  site->AddRef();
  m_site = site;
  m_parent = parent;
  m_window = CreateWindowExA(0, kFrameClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, m_place.left, m_place.top,
                             m_place.right - m_place.left, m_place.bottom - m_place.top, parent, nullptr,
                             YREL_THIS_MODULE(), this);
  if (!m_window) return E_FAIL;
  // Until this line WindowProc finds no frame in the user data and gives messages to the default
  // procedure.
  SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // Without a distributor the controls still get their windows but stay unbound.
  if (FAILED(site->GetSiteDistributor(&m_distributor))) m_distributor = nullptr;
  int id = kFirstControlId;
  for (auto& control : m_controls) {
    // The window comes before the distributor: binding ends in Refresh, which does nothing for a
    // control that has no window.
    control->CreateIn(m_window, id++);
    control->SetCommandDistributor(m_distributor);
  }
  return S_OK;
}

STDMETHODIMP CMultiPageFrame::FilterMessage(HWND window, UINT message, WPARAM wParam, LPARAM, VARIANT_BOOL* goOn,
                                            VARIANT_BOOL* consumed) {
  if (!goOn || !consumed) return E_INVALIDARG;
  *goOn = VARIANT_TRUE;
  *consumed = VARIANT_FALSE;
  // Only a handled Tab or Enter is reported as consumed; goOn stays true in every case.
  if (message == WM_KEYDOWN && OnNavigationKey(window, wParam)) *consumed = VARIANT_TRUE;
  return S_OK;
}

// Returns true when the key is used up. Only plain Tab and Enter, with or without Shift, from a
// window somewhere inside the frame are looked at.
bool CMultiPageFrame::OnNavigationKey(HWND window, WPARAM key) {
  if ((key != VK_TAB && key != VK_RETURN) || !m_window || !window || !IsChild(m_window, window)) return false;
  // GetKeyState is negative while a key is down. Combinations with Ctrl or Alt are left to others.
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  if (key == VK_RETURN) {
    // The field may be a part of a control (a property control's value field).
    for (auto& control : m_controls)
      if (control->Window() == window || (control->Window() && IsChild(control->Window(), window)))
        return control->TakeTypedValue();
    // The focus is in no control of the frame, so Enter stays with the dialog.
    return false;
  }
  // The next control in the tab order (the order of the control windows);
  // leaving an edit field takes its value (EN_KILLFOCUS).
  HWND next = GetNextDlgTabItem(m_window, window, GetKeyState(VK_SHIFT) < 0);
  // Nowhere else to go: the key still counts as used, so the focus stays where it is.
  if (!next || next == window) return true;
  SetFocus(next);
  // A window that answers DLGC_HASSETSEL is an edit field; selecting from 0 to -1 marks all its
  // text, so typing replaces it.
  if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(next, EM_SETSEL, 0, -1);
  return true;
}

namespace {
// Swaps a held reference. Counting the new object first keeps it alive when it is the one already
// held; null just lets the old one go.
void Keep(IDispatch*& kept, IDispatch* object) {
  if (object) object->AddRef();
  if (kept) kept->Release();
  kept = object;
}
}  // namespace

STDMETHODIMP CMultiPageFrame::SetPropertyObject(IDispatch* object) {
  Keep(m_propertyObject, object);
  // Controls added later get the object from AddBoundControl.
  for (auto& control : m_controls) control->SetPropertyObject(object);
  return S_OK;
}
STDMETHODIMP CMultiPageFrame::SetSelectedObject(IDispatch* object) {
  Keep(m_selectedObject, object);
  return S_OK;
}

// AutoFrameArrange's named values.

namespace {
struct NamedArrangement {
  LONG value;
  const char16_t* name;
};
constexpr NamedArrangement kArrangements[] = {{0, u"0 - Off"}, {1, u"1 - Arrange frames"}};
}  // namespace

STDMETHODIMP CMultiPageFrame::GetDisplayString(DISPID dispid, BSTR* text) {
  if (dispid != kDispidAutoFrameArrange) return E_FAIL;
  if (!text) return E_POINTER;
  // A value without a name is shown as its number, so 5 reads "5". The caller owns the string in
  // either case.
  for (const NamedArrangement& a : kArrangements)
    if (a.value == m_autoArrange) return (*text = SysAllocString(a.name)) ? S_OK : E_OUTOFMEMORY;
  *text = BstrFromUtf8(std::to_string(m_autoArrange));
  return *text ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CMultiPageFrame::MapPropertyToPage(DISPID dispid, CLSID* page) {
  if (dispid != kDispidAutoFrameArrange) return E_FAIL;
  if (page) *page = CLSID_NULL;
  // The property is edited through its list of named values, not on a page of its own.
  return PERPROP_E_NOPAGEAVAILABLE;
}

// Makes two arrays of equal length: the names to show and, at the same index, the cookie that
// GetPredefinedValue turns back into a value. The cookie is the value itself. Arrays and names
// come from the COM task allocator, and the caller frees them.
STDMETHODIMP CMultiPageFrame::GetPredefinedStrings(DISPID dispid, CALPOLESTR* strings, CADWORD* cookies) {
  if (dispid != kDispidAutoFrameArrange) return E_FAIL;
  if (!strings || !cookies) return E_POINTER;
  constexpr ULONG count = sizeof kArrangements / sizeof kArrangements[0];
  auto* names = static_cast<LPOLESTR*>(CoTaskMemAlloc(count * sizeof(LPOLESTR)));
  auto* values = static_cast<DWORD*>(CoTaskMemAlloc(count * sizeof(DWORD)));
  bool made = names && values;
  for (ULONG i = 0; made && i < count; ++i) {
    // Characters plus the terminator, in bytes: "0 - Off" has 7 characters, so (7 + 1) * 2 = 16.
    const size_t bytes = (std::char_traits<char16_t>::length(kArrangements[i].name) + 1) * sizeof(char16_t);
    names[i] = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!names[i]) {
      // Only the names before i exist. They have to go now, while names, which holds their
      // pointers, is still allocated.
      for (ULONG j = 0; j < i; ++j) CoTaskMemFree(names[j]);
      made = false;
      break;
    }
    std::memcpy(names[i], kArrangements[i].name, bytes);
    values[i] = static_cast<DWORD>(kArrangements[i].value);
  }
  if (!made) {
    // Either array may be null here; CoTaskMemFree ignores null.
    CoTaskMemFree(names);
    CoTaskMemFree(values);
    return E_OUTOFMEMORY;
  }
  *strings = CALPOLESTR{count, names};
  *cookies = CADWORD{count, values};
  return S_OK;
}

STDMETHODIMP CMultiPageFrame::GetPredefinedValue(DISPID dispid, DWORD cookie, VARIANT* value) {
  if (dispid != kDispidAutoFrameArrange) return E_FAIL;
  if (!value) return E_POINTER;
  for (const NamedArrangement& a : kArrangements)
    if (static_cast<DWORD>(a.value) == cookie) {
      // The caller's VARIANT is treated as uninitialised, so it is set up without clearing what
      // was in it.
      VariantInit(value);
      value->vt = VT_I4;
      value->lVal = a.value;
      return S_OK;
    }
  return E_INVALIDARG;
}

// The one way into m_controls, for both AddControl and Load. An unknown kind adds nothing and
// gives null. The returned pointer belongs to m_controls.
CFrameControl* CMultiPageFrame::AddBoundControl(const std::string& kind, const std::string& command,
                                                const std::string& caption, RECT place) {
  if (!IsKnownKind(kind)) return nullptr;
  m_controls.push_back(std::make_unique<CFrameControl>(kind, command, caption, place));
  CFrameControl* control = m_controls.back().get();
  // Without a frame window the control is only stored, and Attach makes its windows later. With
  // one, the steps follow the order Attach uses.
  if (m_window) {
    // Continues Attach's numbering: the third control in the list gets 100 + 3 - 1 = 102.
    control->CreateIn(m_window, kFirstControlId + static_cast<int>(m_controls.size()) - 1);
    control->SetCommandDistributor(m_distributor);
    control->SetPropertyObject(m_propertyObject);
  }
  m_dirty = true;
  return control;
}

STDMETHODIMP CMultiPageFrame::AddControl(LPCOLESTR progId, LONG left, LONG top, LONG width, LONG height) {
  if (!progId || width < 0 || height < 0) return E_INVALIDARG;
  const std::string kind = yrel::com::Utf16ToUtf8(progId);
  // The new control has no command, so it stays unbound, and its caption is empty.
  return AddBoundControl(kind, "", "", RECT{left, top, left + width, top + height}) ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CMultiPageFrame::DragControl(HWND control, LONG x, LONG y) {
  if (!m_window || !control) return E_INVALIDARG;
  for (auto& c : m_controls)
    if (c->Host() == control || c->Window() == control) {
      // The control follows the mouse, held where it was grabbed, until the button is let go.
      m_dragged = c.get();
      // The point inside the control where the mouse took hold; OnDragMessage subtracts it on
      // every move.
      m_grab = POINT{x, y};
      // With the capture, mouse messages keep coming to the frame window when the pointer leaves
      // it or passes over a control.
      SetCapture(m_window);
      return S_OK;
    }
  return E_INVALIDARG;
}

// Runs before all other handling in WindowProc and returns true for the messages it uses up.
bool CMultiPageFrame::OnDragMessage(UINT message, LPARAM lParam) {
  if (!m_dragged) return false;
  if (message == WM_MOUSEMOVE || message == WM_LBUTTONUP) {
    // With the mouse captured, coordinates can be negative, so each word is read as a signed
    // short.
    const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT r = m_dragged->Place();
    // With the mouse at (120, 80) and a grab point of (5, 6), the host moves to (115, 74). Only
    // the window moves; Place reads the new position from it.
    MoveWindow(m_dragged->Host(), at.x - m_grab.x, at.y - m_grab.y, r.right - r.left, r.bottom - r.top, TRUE);
    m_dirty = true;
    if (message == WM_LBUTTONUP) {
      // Cleared before ReleaseCapture, which itself sends WM_CAPTURECHANGED; that message then
      // finds no drag to end.
      m_dragged = nullptr;
      ReleaseCapture();
    }
    return true;
  }
  // Another window took the capture: the drag ends and the control stays where it was last moved.
  if (message == WM_CAPTURECHANGED) {
    m_dragged = nullptr;
    return true;
  }
  return false;
}

STDMETHODIMP CMultiPageFrame::GetLocked(VARIANT_BOOL* locked) { return get_Locked(locked); }

STDMETHODIMP CMultiPageFrame::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points) *points = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CMultiPageFrame::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  // Property changes are the only events the frame offers.
  if (iid != __uuidof(IPropertyNotifySink)) return CONNECT_E_NOCONNECTION;
  *point = &m_notify;
  m_notify.AddRef();
  return S_OK;
}

// The frame data: total length, version, count, then per control a length,
// kind, command, caption and its place.

STDMETHODIMP CMultiPageFrame::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  // Read from the registration, so this fails when the ProgID is not registered.
  return CLSIDFromProgID(u"Yrel.MultiPageFrame.1", clsid);
}
// S_FALSE means that nothing has changed since the last Save that cleared the mark, or since Load.
STDMETHODIMP CMultiPageFrame::IsDirty() { return m_dirty ? S_OK : S_FALSE; }
STDMETHODIMP CMultiPageFrame::InitNew() { return S_OK; }
STDMETHODIMP CMultiPageFrame::GetSizeMax(ULARGE_INTEGER* size) {
  if (size) size->QuadPart = 0;
  return E_NOTIMPL;
}

// Writes from the stream's current position. The first failure sits in hr, skips all later writes
// and is returned; m_dirty then stays as it was.
STDMETHODIMP CMultiPageFrame::Save(IStream* stream, BOOL clearDirty) {
  if (!stream) return E_POINTER;
  const ULONGLONG start = Position(stream);
  // A placeholder for the total length, filled in at the end. A frame without controls takes 12
  // bytes: length 12, version 1, count 0.
  HRESULT hr = WriteLong(stream, 0);
  if (SUCCEEDED(hr)) hr = WriteLong(stream, kFrameDataVersion);
  if (SUCCEEDED(hr)) hr = WriteLong(stream, static_cast<LONG>(m_controls.size()));
  for (size_t i = 0; SUCCEEDED(hr) && i < m_controls.size(); ++i) {
    const CFrameControl& control = *m_controls[i];
    const ULONGLONG record = Position(stream);
    // Asks the host window when there is one, so controls dragged in the editor are saved where
    // they now stand.
    const RECT place = control.Place();
    hr = WriteLong(stream, 0);
    if (SUCCEEDED(hr)) hr = WriteText(stream, control.Kind());
    if (SUCCEEDED(hr)) hr = WriteText(stream, control.Command());
    if (SUCCEEDED(hr)) hr = WriteText(stream, control.Caption());
    // Stored as left, top, width and height, not as edges; Load adds them up again.
    for (LONG value : {place.left, place.top, place.right - place.left, place.bottom - place.top})
      if (SUCCEEDED(hr)) hr = WriteLong(stream, value);
    if (SUCCEEDED(hr)) hr = PatchLength(stream, record);
  }
  if (SUCCEEDED(hr)) hr = PatchLength(stream, start);
  if (SUCCEEDED(hr) && clearDirty) m_dirty = false;
  return hr;
}

STDMETHODIMP CMultiPageFrame::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  const ULONGLONG start = Position(stream);
  LONG total = 0, version = 0, count = 0;
  if (HRESULT hr = ReadLong(stream, &total); FAILED(hr)) return hr;
  // 12 is the size of the three leading numbers, the least that Save writes.
  if (total < 12 || static_cast<ULONG>(total) > kLargestFrameData) return E_FAIL;
  if (HRESULT hr = ReadLong(stream, &version); FAILED(hr)) return hr;
  if (version < 1 || version > static_cast<LONG>(kFrameDataVersion)) return E_FAIL;
  if (HRESULT hr = ReadLong(stream, &count); FAILED(hr)) return hr;
  // Each record holds at least its own 4-byte length, so more than total / 4 records cannot fit.
  // This bounds the loop before anything is read.
  if (count < 0 || count > total / 4) return E_FAIL;
  // Read every record first, so bad data changes nothing.
  struct Record {
    std::string kind, command, caption;
    LONG left, top, width, height;
  };
  std::vector<Record> records;
  for (LONG i = 0; i < count; ++i) {
    const ULONGLONG at = Position(stream);
    LONG length = 0;
    Record r{};
    HRESULT hr = ReadLong(stream, &length);
    if (SUCCEEDED(hr) && (length < 4 || length > total)) hr = E_FAIL;
    // Used as a limit only while hr is good, that is, when length lies between 4 and total.
    const ULONG limit = static_cast<ULONG>(length);
    if (SUCCEEDED(hr)) hr = ReadText(stream, limit, &r.kind);
    if (SUCCEEDED(hr)) hr = ReadText(stream, limit, &r.command);
    if (SUCCEEDED(hr)) hr = ReadText(stream, limit, &r.caption);
    for (LONG* value : {&r.left, &r.top, &r.width, &r.height})
      if (SUCCEEDED(hr)) hr = ReadLong(stream, value);
    // A rectangle whose right or bottom edge leaves the coordinate range is damaged.
    if (SUCCEEDED(hr) && (r.width < 0 || r.height < 0 || int64_t(r.left) + r.width > INT32_MAX ||
                          int64_t(r.top) + r.height > INT32_MAX))
      hr = E_FAIL;
    if (FAILED(hr)) return hr;
    records.push_back(std::move(r));
    // The next record is found by the stored length, not by where reading stopped, so extra bytes
    // at the end of a record are passed over.
    if (HRESULT seek = SeekTo(stream, at + static_cast<ULONG>(length)); FAILED(seek)) return seek;
  }
  // Nothing has been changed up to here. From now on the old controls go: they are unbound, the
  // drag pointer into them is dropped, then they are freed.
  for (auto& control : m_controls) control->SetCommandDistributor(nullptr);
  m_dragged = nullptr;
  m_controls.clear();
  for (const Record& r : records)
    AddBoundControl(r.kind, r.command, r.caption, RECT{r.left, r.top, r.left + r.width, r.top + r.height});
  // AddBoundControl marked the frame as changed, but freshly loaded data equals what is stored.
  m_dirty = false;
  // Leaves the stream just behind the frame data, where a caller's own data may follow.
  return SeekTo(stream, start + static_cast<ULONG>(total));
}

LRESULT CALLBACK CMultiPageFrame::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The user data is null during creation, hence the check. A drag in progress gets its messages
  // before anything else.
  if (auto* dragging = reinterpret_cast<CMultiPageFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA)))
    if (dragging->OnDragMessage(message, lParam)) return 0;
  if (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_DESTROY && lParam) {
    // A control's host destroyed from outside (the editor's Delete): the control goes with it.
    auto* frame = reinterpret_cast<CMultiPageFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (frame) {
      auto& controls = frame->m_controls;
      for (auto it = controls.begin(); it != controls.end(); ++it) {
        if ((*it)->Host() != reinterpret_cast<HWND>(lParam)) continue;
        // The host still holds the control until its last message: it dies later.
        if (frame->m_dragged == it->get()) frame->m_dragged = nullptr;
        (*it)->ForgetWindows();
        (*it)->SetCommandDistributor(nullptr);
        (*it)->SetPropertyObject(nullptr);
        // Ownership moves to m_deleted, which keeps the control alive until the next Attach or the
        // frame's end. The windows, binding and property object were let go above, so nothing
        // calls it in the meantime.
        frame->m_deleted.push_back(std::move(*it));
        // Erasing invalidates the iterators, so the loop must stop after this control.
        controls.erase(it);
        frame->m_dirty = true;
        break;
      }
    }
    return 0;
  }
  if ((message == WM_COMMAND || message == WM_HSCROLL) && lParam) {
    auto* frame = reinterpret_cast<CMultiPageFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (frame) {
      // WM_COMMAND carries its code in the high word, WM_HSCROLL its request in the low word.
      const UINT code = message == WM_COMMAND ? HIWORD(wParam) : LOWORD(wParam);
      for (auto& control : frame->m_controls)
        if (control->Window() == reinterpret_cast<HWND>(lParam) && control->OnNotify(message, code)) {
          // The others bound to the command (a list's check box) show the new choice.
          const LONG handle = control->Handle();
          // The control that acted is left out of the refresh, and so are unbound controls, whose
          // handle is 0.
          const CFrameControl* acted = control.get();
          for (auto& other : frame->m_controls)
            if (other.get() != acted && handle && other->Handle() == handle) other->Refresh();
          return 0;
        }
    }
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// The controls.

CFrameControl::CFrameControl(std::string kind, std::string command, std::string caption, RECT place)
    : kind_(std::move(kind)), command_(std::move(command)), caption_(std::move(caption)), place_(place) {
  // A kind without an entry, or a Look kind without a maker, becomes a placeholder: it keeps its
  // kind, command, caption and place for Save, but gets no window.
  const ControlKind* spec = FindControlKind(kind_);
  role_ = spec ? spec->role : ControlRole::Placeholder;
  showsValue_ = spec && spec->showsValue;
  if (role_ == ControlRole::Look && !(look_ = MakeControlLook(kind_))) role_ = ControlRole::Placeholder;
}

CFrameControl::~CFrameControl() {
  // Unbinding goes first, so the distributor keeps no pointer to a control that is being
  // destroyed.
  SetCommandDistributor(nullptr);
  DestroyWindowOnly();
}

STDMETHODIMP CFrameControl::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == __uuidof(IYrelCommandClient)) {
    *object = static_cast<IYrelCommandClient*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

// Makes two nested windows: a host at the control's place in the frame and, filling it, the
// platform control or the look's window. If the host cannot be made, the control stays without a
// window and Refresh passes over it.
void CFrameControl::CreateIn(HWND frame, int id) {
  const char* windowClass = "STATIC";
  DWORD style = WS_CHILD | WS_VISIBLE;
  switch (role_) {
    case ControlRole::Push: windowClass = "BUTTON", style |= BS_PUSHBUTTON; break;
    case ControlRole::Check:
      windowClass = "BUTTON";
      // Check covers two appearances, told apart by the ProgID: "YrelControls.OptionButton.1"
      // contains "Option" and becomes a radio button, "YrelControls.CheckBox.1" a check box.
      style |= kind_.find("Option") != std::string::npos ? BS_AUTORADIOBUTTON : BS_AUTOCHECKBOX;
      break;
    case ControlRole::Static:
    case ControlRole::Display: style |= SS_LEFT; break;
    case ControlRole::Edit:
    case ControlRole::ValueEdit: windowClass = "EDIT", style |= ES_AUTOHSCROLL | WS_BORDER; break;
    case ControlRole::Slider: windowClass = TRACKBAR_CLASS; break;
    case ControlRole::List: windowClass = "LISTBOX", style |= LBS_NOTIFY | WS_BORDER | WS_VSCROLL; break;
    case ControlRole::Combo: windowClass = "COMBOBOX", style |= CBS_DROPDOWNLIST; break;
    case ControlRole::Group: windowClass = "BUTTON", style |= BS_GROUPBOX; break;
    case ControlRole::Look: break;
    case ControlRole::Placeholder: return;
  }
  // Each control lives in a host window, as the library's controls do, so
  // the editor finds it under a click ("WM_ATLGETCONTROL").
  if (!AtlAxWinInit()) return;
  const int width = place_.right - place_.left, height = place_.bottom - place_.top;
  // Controls a user works take the focus in turn with Tab; the host holds
  // its control's place in the tab order.
  if (role_ != ControlRole::Static && role_ != ControlRole::Display && role_ != ControlRole::Group) style |= WS_TABSTOP;
  host_ = CreateWindowExA(WS_EX_CONTROLPARENT, kAtlHostWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, place_.left, place_.top,
                          width, height, frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  if (!host_) return;
  // Ties this object to its host window, so that asking the host for its control gives this one.
  AtlAxAttachControl(static_cast<IYrelCommandClient*>(this), host_, nullptr);
  if (look_) {
    // A look picks its own window class and style; those chosen above are not used for it.
    window_ = look_->Create(host_, id, caption_, width, height);
    return;
  }
  window_ = CreateWindowExA(0, windowClass, caption_.c_str(), style, 0, 0, width, height, host_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

// The place in the frame's client coordinates: live from the host while it exists, otherwise the
// last one stored.
RECT CFrameControl::Place() const {
  RECT r = {};
  if (!host_ || !IsWindow(host_) || !GetWindowRect(host_, &r)) return place_;
  // GetWindowRect answers in screen coordinates; mapping two points converts both corners of the
  // rectangle.
  MapWindowPoints(nullptr, GetParent(host_), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void CFrameControl::DestroyWindowOnly() {
  // Stored while the host can still be asked, so a control that was moved comes back at the same
  // place in the next CreateIn.
  place_ = Place();
  // Forgotten first: the frame hears of the host's end and must not find it.
  HWND host = host_, window = window_;
  host_ = window_ = nullptr;
  // Destroying the host takes the inner window with it; that one is destroyed by itself only when
  // no host is left. IsWindow passes over handles whose windows have already ended.
  if (host && IsWindow(host)) DestroyWindow(host);
  else if (window && IsWindow(window)) DestroyWindow(window);
}

// Rebinds the control: the old registration is undone first, with the old distributor and handle,
// then the command is registered with the new one. Null only unbinds.
STDMETHODIMP CFrameControl::SetCommandDistributor(IYrelCommandDistributor* distributor) {
  if (distributor_) {
    if (handle_) distributor_->UnregisterCommandClient(handle_, this);
    distributor_->Release();
  }
  distributor_ = nullptr;
  handle_ = 0;
  // The look holds the same pointer, uncounted, so it must forget it along with the release above.
  if (look_) look_->Bind(nullptr, 0);
  // A control without a command stays unbound, and that is no error.
  if (!distributor || command_.empty()) return S_OK;
  distributor->AddRef();
  distributor_ = distributor;
  BSTR name = BstrFromUtf8(command_);
  // Fills in handle_. As long as it is 0, the other methods treat the control as unbound, even
  // with a distributor held.
  const HRESULT hr = distributor->RegisterCommandClient(name, this, &handle_);
  SysFreeString(name);
  // The look needs the new binding before Refresh, which has it read its values from the command.
  if (look_) look_->Bind(distributor_, handle_);
  Refresh();
  return hr;
}

// The handle is not looked at, as a control is registered for one command only.
STDMETHODIMP CFrameControl::OnCommandChanged(LONG) {
  Refresh();
  return S_OK;
}

STDMETHODIMP CFrameControl::OnCommandListChanged(LONG) {
  // A list refilled shows its selection again, as the command has it now.
  Refresh();
  return S_OK;
}

// For a command with a list, gives the chosen entry's index and that entry's flag: with 3 entries
// and a long value of 2, it reads the flag of entry 2. False when there is no valid choice; index
// and flag are then not to be used.
bool CFrameControl::ChosenFlag(LONG& index, LONG& flag) {
  LONG size = 0;
  return distributor_ && handle_ && distributor_->GetListSize(handle_, &size) == S_OK &&
         distributor_->GetLongValue(handle_, &index) == S_OK && index >= 0 && index < size &&
         distributor_->GetListLongValue(handle_, index, &flag) == S_OK;
}

void CFrameControl::SetPropertyObject(IDispatch* object) {
  if (look_) look_->SetPropertyObject(object);
}

bool CFrameControl::Execute() { return distributor_ && handle_ && SUCCEEDED(distributor_->ExecuteCommand(handle_)); }

bool CFrameControl::OnNotify(UINT message, UINT code) {
  // An unbound control leaves its messages to the default handling.
  if (!distributor_ || !handle_) return false;
  switch (role_) {
    case ControlRole::Push:
    case ControlRole::Check: {
      if (message != WM_COMMAND || code != BN_CLICKED) return false;
      LONG index = -1, flag = 0;
      // A check box on a list command switches the chosen entry's flag, 1 to 0 and 0 to 1. Without
      // such an entry the click runs the command, as for a push button.
      if (role_ == ControlRole::Check && ChosenFlag(index, flag))
        distributor_->SetLongValue(handle_, flag ? 0 : 1);
      else
        Execute();
      return true;
    }
    case ControlRole::Edit:
    case ControlRole::ValueEdit:
      if (message != WM_COMMAND || code != EN_KILLFOCUS) return false;
      TakeTypedValue();
      return true;
    case ControlRole::Slider:
      // Acts when the thumb is let go or a key or click movement ends, not on each step of a drag,
      // so the command is not set over and over.
      if (message != WM_HSCROLL || (code != TB_THUMBPOSITION && code != TB_ENDTRACK)) return false;
      distributor_->SetLongValue(handle_, static_cast<LONG>(SendMessageA(window_, TBM_GETPOS, 0, 0)));
      return true;
    case ControlRole::List:
    case ControlRole::Combo: {
      if (message != WM_COMMAND) return false;
      if (role_ == ControlRole::List && code == LBN_DBLCLK) {
        // A double click runs the list's command for the entry.
        const LRESULT index = SendMessageA(window_, LB_GETCURSEL, 0, 0);
        // The index is negative when no entry is selected; the click is then taken without running
        // anything.
        if (index >= 0) distributor_->ExecuteListCommand(handle_, static_cast<LONG>(index));
        return true;
      }
      if (code != (role_ == ControlRole::List ? LBN_SELCHANGE : CBN_SELCHANGE)) return false;
      const LRESULT index = SendMessageA(window_, role_ == ControlRole::List ? LB_GETCURSEL : CB_GETCURSEL, 0, 0);
      if (index >= 0) distributor_->ExecuteListSelection(handle_, static_cast<LONG>(index));
      return true;
    }
    case ControlRole::Look: return look_->OnNotify(message, code);
    default:
      return false;
  }
}

bool CFrameControl::TakeTypedValue() {
  // The look decides for itself whether it has an edit field to take a value from.
  if (role_ == ControlRole::Look) return window_ && look_->TakeTypedValue();
  if ((role_ != ControlRole::Edit && role_ != ControlRole::ValueEdit) || !window_ || !distributor_ || !handle_)
    return false;
  // Room for 511 bytes and the terminator; longer text is cut off.
  char text[512] = {};
  GetWindowTextA(window_, text, sizeof text);
  HRESULT hr;
  if (role_ == ControlRole::Edit) {
    BSTR value = BstrFromUtf8(text);
    hr = distributor_->SetStringValue(handle_, value);
    SysFreeString(value);
  } else {
    char* end = nullptr;
    // Reads the number at the front and ignores the rest, so "12abc" gives 12. With no number, as
    // in "abc", end stays at text, nothing is set, and Refresh puts the command's value back.
    const double number = std::strtod(text, &end);
    // The field then shows the value taken.
    if (end != text) SetValueInRange(distributor_, handle_, number);
    Refresh();
    return true;
  }
  if (FAILED(hr)) Refresh();  // a refused value shows the command's own again
  return true;
}

void CFrameControl::RefreshList() {
  if (!window_ || !distributor_ || !handle_) return;
  if (role_ == ControlRole::List || role_ == ControlRole::Combo)
    FillList(distributor_, handle_, window_, role_ == ControlRole::Combo);
}

// True for a captioned Display whose command has no text. Refresh then leaves its caption alone
// and shows it only while the command is checked.
bool CFrameControl::IsStateLight() const {
  if (role_ != ControlRole::Display || caption_.empty() || !distributor_ || !handle_) return false;
  BSTR text = nullptr;
  const HRESULT hr = distributor_->GetStringValue(handle_, &text);
  // SysStringLen gives 0 for a null string, so a missing text and an empty one count the same.
  const bool none = FAILED(hr) || SysStringLen(text) == 0;
  SysFreeString(text);
  return none;
}

// Reads the command's whole state into the window: visibility, enabling, then what the role shows.
// Binding, command changes and refused input all end here. It does nothing until both the window
// and the binding exist.
void CFrameControl::Refresh() {
  if (!window_ || !distributor_ || !handle_) return;
  VARIANT_BOOL flag = VARIANT_FALSE;
  distributor_->IsVisible(handle_, &flag);
  const bool light = IsStateLight();
  if (flag && light) {
    VARIANT_BOOL checked = VARIANT_FALSE;
    distributor_->IsChecked(handle_, &checked);
    // A light has to be visible and checked to show; a hidden command stays hidden whatever its
    // checked state.
    flag = checked;
  }
  // Hiding the host hides the control inside it, so the inner window needs no change.
  ShowWindow(host_ ? host_ : window_, flag ? SW_SHOW : SW_HIDE);
  distributor_->IsEnabled(handle_, &flag);
  EnableWindow(window_, flag != VARIANT_FALSE);
  auto stringValue = [this] {
    BSTR text = nullptr;
    std::string value;
    if (SUCCEEDED(distributor_->GetStringValue(handle_, &text))) value = BstrToUtf8(text);
    SysFreeString(text);
    return value;
  };
  // A button captioned with its command's text keeps its own caption while
  // the command has none ("No method" on an unassigned method button).
  auto buttonText = [&] {
    const std::string value = stringValue();
    return value.empty() ? caption_ : value;
  };
  switch (role_) {
    case ControlRole::Push:
      if (showsValue_) SetWindowTextA(window_, buttonText().c_str());
      break;
    case ControlRole::Check: {
      LONG index = -1, chosen = 0;
      // The same test as in OnNotify, so the box shows the flag that a click would switch.
      if (ChosenFlag(index, chosen))
        flag = chosen ? VARIANT_TRUE : VARIANT_FALSE;
      else
        distributor_->IsChecked(handle_, &flag);
      SendMessageA(window_, BM_SETCHECK, flag ? BST_CHECKED : 0, 0);
      if (showsValue_) SetWindowTextA(window_, buttonText().c_str());
      break;
    }
    case ControlRole::Display:
      // A light keeps the caption it was created with, as its command has no text to put there.
      if (!light) SetWindowTextA(window_, stringValue().c_str());
      break;
    case ControlRole::Edit:
    case ControlRole::ValueEdit:
      SetWindowTextA(window_, stringValue().c_str());
      break;
    case ControlRole::Slider: ShowSliderPosition(distributor_, handle_, window_); break;
    case ControlRole::Look: look_->Show(); break;
    case ControlRole::List:
    case ControlRole::Combo: {
      // Refilled before the selection is set, since emptying a list also drops its selection.
      RefreshList();
      // Sent as -1, this clears the selection, so a command without a choice shows none.
      LONG selected = -1;
      if (SUCCEEDED(distributor_->GetLongValue(handle_, &selected)))
        SendMessageA(window_, role_ == ControlRole::List ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
      break;
    }
    default:
      break;
  }
}
