/*
 * Builds and runs controls that are more than one plain platform window, and holds the helpers
 * that plain controls share with them. MakeControlLook picks a maker by ProgID. For a compound
 * look, Create makes the window, then its children, then lays them out; from then on WindowProc
 * finds the look through the window's user data and passes it sizes, paints, presses and what its
 * children report. Values come from the bound command through the distributor and handle that Bind
 * stored, and they read as empty while either is missing.
 */
#include "main/controls/ControlLook.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Module.h"
#include "platform/com/Bstr.h"
#include "platform/win/Controls.h"
#include "platform/win/ModuleWindowClass.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr char kLookClass[] = "YrelControlLook";

}  // namespace

void ShowSliderPosition(IYrelCommandDistributor* distributor, LONG handle, HWND slider) {
  double low = 0, high = 0;
  LONG position = 0;
  distributor->GetMinimum(handle, &low);
  distributor->GetMaximum(handle, &high);
  distributor->GetLongValue(handle, &position);
  SendMessageA(slider, TBM_SETRANGEMIN, FALSE, static_cast<LPARAM>(std::lround(low)));
  SendMessageA(slider, TBM_SETRANGEMAX, FALSE, static_cast<LPARAM>(std::lround(high)));
  SendMessageA(slider, TBM_SETPOS, TRUE, position);
}

void FillList(IYrelCommandDistributor* distributor, LONG handle, HWND window, bool comboBox) {
  SendMessageA(window, comboBox ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
  LONG size = 0;
  // A call that fails without writing the size leaves it 0, so the list just ends up empty.
  distributor->GetListSize(handle, &size);
  // A combo box's list is as wide as its longest entry needs (long project
  // paths stay whole), never narrower than the box.
  HDC dc = comboBox ? GetDC(window) : nullptr;
  // A fresh DC measures in the system font, so the box's own font is selected to get the widths it
  // really draws.
  HGDIOBJ oldFont = dc ? SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0))) : nullptr;
  int widest = 0;
  for (LONG i = 0; i < size; ++i) {
    BSTR text = nullptr;
    if (SUCCEEDED(distributor->GetListString(handle, i, &text))) {
      const std::string entry = yrel::com::BstrToUtf8(text);
      SendMessageA(window, comboBox ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
      SIZE extent{};
      if (dc && GetTextExtentPoint32A(dc, entry.c_str(), static_cast<int>(entry.size()), &extent))
        widest = std::max<int>(widest, extent.cx);
    }
    SysFreeString(text);
  }
  if (!dc) return;
  SelectObject(dc, oldFont);
  ReleaseDC(window, dc);
  // The list's frame, its items' insets and room for a scroll bar.
  constexpr int kListMargins = 12;
  // With a widest entry of 300 pixels and a scroll bar of 17, the dropped list becomes 300 + 12 +
  // 17 = 329 wide.
  SendMessageA(window, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest + kListMargins + GetSystemMetrics(SM_CXVSCROLL)), 0);
}

HRESULT SetValueInRange(IYrelCommandDistributor* distributor, LONG handle, double number) {
  // A gain typed as 200500 sets the highest gain and reads as that, not as what was typed.
  double low = 0, high = 0;
  // The range counts only when both ends are read and high lies above low. With 0 to 100, a typed
  // 250 becomes 100; with 0 to 0 there is no range and 250 goes on unchanged.
  if (SUCCEEDED(distributor->GetMinimum(handle, &low)) && SUCCEEDED(distributor->GetMaximum(handle, &high)) &&
      high > low)
    number = std::clamp(number, low, high);
  return distributor->SetDoubleValue(handle, number);
}

CControlLook::~CControlLook() = default;

// Empty stands for unbound, for a failed read and for an empty text alike; a caller cannot tell
// them apart.
std::string CControlLook::StringValue() const {
  if (!Bound()) return {};
  BSTR text = nullptr;
  std::string value;
  if (SUCCEEDED(distributor_->GetStringValue(handle_, &text))) value = yrel::com::BstrToUtf8(text);
  SysFreeString(text);
  return value;
}

// Unlike StringValue, a missing value stays distinct from a real 0.
std::optional<double> CControlLook::DoubleValue() const {
  double value = 0;
  if (!Bound() || FAILED(distributor_->GetDoubleValue(handle_, &value))) return std::nullopt;
  return value;
}

// The window may outlive the look. With its user data cleared, WindowProc finds no look and leaves
// later messages to the default procedure.
CCompoundLook::~CCompoundLook() {
  if (window_) SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
}

HWND CCompoundLook::Create(HWND host, int id, const std::string& caption, int width, int height) {
  WNDCLASSEXA lookClass = {};
  lookClass.cbSize = sizeof lookClass;
  lookClass.lpfnWndProc = &CCompoundLook::WindowProc;
  lookClass.hInstance = YREL_THIS_MODULE();
  lookClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  lookClass.lpszClassName = kLookClass;
  if (!RegisterModuleWindowClass(lookClass)) return nullptr;
  window_ = CreateWindowExA(WS_EX_CONTROLPARENT, kLookClass, caption.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                            0, 0, width, height, host, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                            nullptr);
  if (!window_) return nullptr;
  // Set only after CreateWindowExA returns, so the messages sent during creation, the first
  // WM_SIZE among them, do not reach the look. That is why Layout is called by hand below, once
  // the children exist.
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  MakeChildren(caption);
  Layout(width, height);
  return window_;
}

// Children start with no size and get one from Layout. window_ must be set already, as it is their
// parent.
HWND CCompoundLook::Child(const char* windowClass, const char* text, DWORD style) {
  return CreateWindowExA(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_, nullptr, nullptr,
                         nullptr);
}

LRESULT CALLBACK CCompoundLook::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* look = reinterpret_cast<CCompoundLook*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (look) switch (message) {
      case WM_SIZE: look->Layout(LOWORD(lParam), HIWORD(lParam)); return 0;
      case WM_COMMAND:
        // lParam is the child's window; it is 0 for a menu or accelerator, which no child sent.
        // The code sits in the high word here, but in the low word for the scroll messages below.
        if (lParam && look->OnChild(reinterpret_cast<HWND>(lParam), message, HIWORD(wParam))) return 0;
        break;
      case WM_HSCROLL:
      case WM_VSCROLL:
        if (lParam && look->OnChild(reinterpret_cast<HWND>(lParam), message, LOWORD(wParam))) return 0;
        break;
      case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        look->Paint(dc, client);
        EndPaint(window, &paint);
        return 0;
      }
      case WM_NOTIFY:
        if (lParam && look->OnChildNotify(*reinterpret_cast<const NMHDR*>(lParam))) return 0;
        break;
      case WM_LBUTTONDOWN:
        // Through short, so that a coordinate left of or above the window stays negative: 0xFFFB
        // is -5, not 65531.
        look->OnPress(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
      // The host can destroy this window first; the destructor then has no dead handle to touch.
      case WM_NCDESTROY: look->window_ = nullptr; break;
      default: break;
    }
  return DefWindowProcA(window, message, wParam, lParam);
}

std::unique_ptr<CControlLook> MakeControlLook(const std::string& kind) {
  struct Maker {
    const char* kind;
    std::unique_ptr<CControlLook> (*make)();
  };
  // Each kind with ControlRole::Look in the frame's kKinds needs its entry here, or CFrameControl
  // falls back to a placeholder without a window.
  static const Maker kMakers[] = {
      {"YrelControls.ZovSlider.1", &MakeZovSliderLook},
      {"YrelControls.TimeEdit.1", &MakeTimeEditLook},
      {"YrelControls.MultiList.1", &MakeMultiListLook},
      {"YrelControls.SliceCtrl.1", &MakeSliceLook},
      {"YrelControls.GrabField.1", &MakeGrabFieldLook},
      {"YrelControls.Objective.1", &MakePopupListLook},
      {"YrelControls.PopupDialog.1", &MakePopupDialogLook},
      {"YrelControls.ButtonList.1", &MakeButtonListLook},
      {"YrelControls.SpectraCtrl.1", &MakeSpectraLook},
      {"YrelControls.Tree.1", &MakeTreeLook},
      {"YrelControls.PropertyBrowser.1", &MakePropertyBrowserLook},
  };
  for (const Maker& maker : kMakers)
    if (kind == maker.kind) return maker.make();
  return nullptr;
}
