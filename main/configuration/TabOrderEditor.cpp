#include "main/configuration/TabOrderEditor.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "interfaces/main/YrelControls.h"
#include "main/configuration/HostedControls.h"
#include "main/dialogs/DefaultWindowClass.h"
#include "platform/base/Module.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr char kLabelClass[] = "YrelTabOrderLabel";
constexpr DWORD kLabelStyle = WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;


bool HostsVisibleControl(HWND window) {
  if (!IsWindowVisible(window)) return false;
  IUnknown* control = HostedControl(window);
  if (!control) return false;
  control->Release();
  return true;
}

}  // namespace

// The label.

CTabOrderLabel::~CTabOrderLabel() {
  if (m_window && IsWindow(m_window)) DestroyWindow(m_window);
}

bool CTabOrderLabel::Create(HWND parent, POINT at) {
  if (!RegisterDefaultWindowClass(kLabelClass, &WindowProc)) return false;
  m_window = CreateWindowExA(0, kLabelClass, "", kLabelStyle, at.x, at.y, 10, 10, parent, nullptr,
                             GetModuleHandle(nullptr), this);
  return m_window != nullptr;
}

CTabOrderLabel* CTabOrderLabel::FromWindow(HWND window) {
  char name[32] = {};
  if (!window || !GetClassNameA(window, name, sizeof name) || std::string(name) != kLabelClass) return nullptr;
  return reinterpret_cast<CTabOrderLabel*>(GetWindowLongPtr(window, GWLP_USERDATA));
}

void CTabOrderLabel::SetNumber(int number) {
  m_number = number;
  if (m_window) InvalidateRect(m_window, nullptr, TRUE);
}

// As large as a three-digit number, the client area's corner kept.
void CTabOrderLabel::FitToWidestNumber() {
  m_number = 111;
  char text[16] = {};
  const int length = std::snprintf(text, sizeof text, "%d", m_number);
  HDC dc = GetDC(m_window);
  if (!dc) return;
  SIZE size = {};
  const BOOL measured = GetTextExtentPoint32A(dc, text, length, &size);
  ReleaseDC(m_window, dc);
  if (!measured) return;
  POINT corner = {0, 0};
  ClientToScreen(m_window, &corner);
  RECT frame = {corner.x, corner.y, corner.x + size.cx, corner.y + size.cy};
  if (!AdjustWindowRectEx(&frame, kLabelStyle, FALSE, 0)) return;
  MoveWindow(m_window, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
}

void CTabOrderLabel::Paint() {
  PAINTSTRUCT paint = {};
  HDC dc = BeginPaint(m_window, &paint);
  if (!dc) return;
  RECT client = {};
  GetClientRect(m_window, &client);
  const COLORREF back = GetSysColor(COLOR_ACTIVECAPTION);
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  char text[16] = {};
  const int length = std::snprintf(text, sizeof text, "%d", m_number);
  const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  const COLORREF oldBack = SetBkColor(dc, back);
  DrawTextA(dc, text, length, &client, DT_CENTER);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
  EndPaint(m_window, &paint);
}

LRESULT CALLBACK CTabOrderLabel::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* label = reinterpret_cast<CTabOrderLabel*>(GetWindowLongPtr(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE:
      label = static_cast<CTabOrderLabel*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
      SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(label));
      if (label) label->m_window = window;
      break;
    case WM_CREATE:
      if (label) label->FitToWidestNumber();
      return 0;
    case WM_PAINT:
      if (label) {
        label->Paint();
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      return 0;
    case WM_NCDESTROY:
      if (label) label->m_window = nullptr;
      SetWindowLongPtr(window, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// The editor.

CTabOrderEditor::~CTabOrderEditor() {
  ReleaseCapture();
  RemoveLabels();
  m_ordered.clear();
}

void CTabOrderEditor::RemoveLabels() { m_labels.RemoveAll(); }

HWND CTabOrderEditor::FindContainer(HWND window) {
  for (HWND w = window; w && IsWindow(w); w = GetParent(w)) {
    if (IUnknown* control = HostedControl(w)) {
      IYrelControlContainer* container = nullptr;
      control->QueryInterface(__uuidof(IYrelControlContainer), reinterpret_cast<void**>(&container));
      control->Release();
      if (container) {
        container->Release();
        return w;
      }
    }
    if (GetWindowLong(w, GWL_STYLE) & WS_POPUP) return w;
  }
  return nullptr;
}

HRESULT CTabOrderEditor::AddLabel(int number, HWND control, POINT at, HWND container) {
  if (!control) return E_INVALIDARG;
  const int index = m_labels.GetCount();
  CTabOrderEntry* entry = m_labels.ElementAt(index);
  if (!entry) return E_OUTOFMEMORY;
  entry->label = new (std::nothrow) CTabOrderLabel;
  entry->control = control;
  if (!entry->label || !entry->label->Create(container, at)) {
    m_labels.RemoveAt(index);
    return E_OUTOFMEMORY;
  }
  entry->label->SetNumber(number);
  ShowWindow(entry->label->GetWindow(), SW_SHOWNOACTIVATE);
  return S_OK;
}

void CTabOrderEditor::Show(HWND window, bool on) {
  m_window = window;
  if (!on) {
    ReleaseCapture();
    RemoveLabels();
    m_ordered.clear();
    return;
  }
  RemoveLabels();
  HWND container = FindContainer(window);
  if (!container) return;
  int number = 0;
  HWND w = ::GetWindow(container, GW_CHILD);
  while (w && w != container) {
    if (HostsVisibleControl(w)) {
      RECT place = {};
      GetWindowRect(w, &place);
      AddLabel(++number, w, POINT{place.left, place.top}, container);  // a label that fails is left out
    }
    // Pre-order: the first child, else the next sibling, else the next
    // sibling of the nearest ancestor that has one.
    if (HWND child = ::GetWindow(w, GW_CHILD)) {
      w = child;
      continue;
    }
    while (w && w != container && !::GetWindow(w, GW_HWNDNEXT)) w = GetParent(w);
    if (w && w != container) w = ::GetWindow(w, GW_HWNDNEXT);
  }
  if (m_labels.GetCount() > 0) SetCapture(container);
}

bool CTabOrderEditor::ClickAt(POINT point) {
  if (m_labels.GetCount() == 0) return false;
  HWND hit = WindowFromPoint(point);
  HWND control = nullptr;
  for (int i = 0; hit && i < m_labels.GetCount() && !control; ++i) {
    const CTabOrderEntry* entry = m_labels.GetAt(i);
    if (entry->label && entry->label->GetWindow() == hit) control = entry->control;
  }
  if (!control) {
    Show(nullptr, false);
    return false;
  }
  auto clicked = [&](HWND w) { return std::find(m_ordered.begin(), m_ordered.end(), w) != m_ordered.end(); };
  HWND behind = ::GetWindow(control, GW_HWNDPREV);
  while (behind && !clicked(behind)) behind = ::GetWindow(behind, GW_HWNDPREV);
  SetWindowPos(control, behind ? behind : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_ordered.push_back(control);
  Show(m_window, true);
  return true;
}
