// The window-only control base on a probe control: the device context its
// drawing routine gets, a window whose creation fails, and the windowless
// message path of a windowed control.
#include <gtest/gtest.h>

#include <vector>

#include "platform/atl/CComControl.h"
#include "platform/atl/testing/TestContainer.h"
#include "platform/base/Interlocked.h"

namespace {

DEFINE_GUID(CLSID_Probe, 0x2F6A01C3, 0x55B2, 0x4E8D, 0x9C, 0x10, 0x3A, 0x7E, 0x41, 0x0B, 0x62, 0xD5);
DEFINE_GUID(IID_ProbeEvents, 0x2F6A01C4, 0x55B2, 0x4E8D, 0x9C, 0x10, 0x3A, 0x7E, 0x41, 0x0B, 0x62, 0xD5);

// What OnDraw saw of its device context.
struct DrawSeen {
  RECT rect{};
  POINT viewport{}, window{};
  int mapMode = 0;
  int calls = 0;
};

// A control that counts its own references, starting at one for whoever calls new. OnDraw and
// ProcessControlMessage carry no override; the tests reach them through Draw and OnWindowMessage,
// so their names and signatures must stay as they are.
class CProbe final : public CComControl<CProbe> {
 public:
  static const CLSID& ClassId() { return CLSID_Probe; }
  static const IID& EventsIid() { return IID_ProbeEvents; }
  static DWORD ViewStatus() { return VIEWSTATUS_OPAQUE; }

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Several bases lead to IUnknown, so one of them has to be picked, and the same one each time,
    // because COM compares IUnknown pointers to tell whether two interfaces belong to one object.
    if (riid == IID_IUnknown || riid == IID_IOleObject)
      *object = static_cast<IOleObject*>(this);
    else if (riid == IID_IOleInPlaceObjectWindowless || riid == IID_IOleInPlaceObject || riid == IID_IOleWindow)
      *object = static_cast<IOleInPlaceObjectWindowless*>(this);
    else if (riid == IID_IViewObject || riid == IID_IViewObject2 || riid == IID_IViewObjectEx)
      *object = static_cast<IViewObjectEx*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
  STDMETHODIMP_(ULONG) Release() override {
    // The new count is kept in a local because m_refs is gone once delete this has run.
    LONG left = InterlockedDecrement(&m_refs);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  HRESULT IsDirty() { return S_FALSE; }
  void SetRequiresSave() {}

  LRESULT ProcessControlMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answering WM_CREATE with -1 makes the window creation fail and return null, which is how a
    // test brings about a failed activation.
    if (message == WM_CREATE && failCreate) return -1;
    // The default window procedure would give 0 here, so 42 proves that a message came through
    // this routine.
    if (message == WM_USER) return 42;
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  HRESULT OnDraw(HDC dc, const RECT& rect) {
    ++seen.calls;
    seen.rect = rect;
    GetViewportOrgEx(dc, &seen.viewport);
    GetWindowOrgEx(dc, &seen.window);
    seen.mapMode = GetMapMode(dc);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FillRect(dc, &rect, black);
    return S_OK;
  }

  bool failCreate = false;
  DrawSeen seen;

 private:
  // Private, so that outside code ends a probe through Release and not with delete.
  ~CProbe() { ReleaseContainer(); }
  volatile LONG m_refs = 1;
};

TEST(ControlBase, DrawHandsOverDeviceUnitsFromAZeroOriginAndRestoresTheContext) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 40, 40);
  HGDIOBJ old = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, 40, 40, WHITENESS);
  // With the window origin below, a logical x lands at x + 2 + 3 and a logical y at y + 1 + 4.
  // Bounds of (0, 0, 10, 20) therefore reach OnDraw as (5, 5, 15, 25).
  SetViewportOrgEx(dc, 3, 4, nullptr);
  SetWindowOrgEx(dc, -2, -1, nullptr);

  auto* probe = new CProbe;
  RECTL bounds{0, 0, 10, 20};
  ASSERT_EQ(probe->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(probe->seen.calls, 1);
  // Logical (0, 0) lies at device (0 + 2 + 3, 0 + 1 + 4).
  EXPECT_EQ(probe->seen.rect.left, 5);
  EXPECT_EQ(probe->seen.rect.top, 5);
  EXPECT_EQ(probe->seen.rect.right, 15);
  EXPECT_EQ(probe->seen.rect.bottom, 25);
  EXPECT_EQ(probe->seen.viewport.x, 0);
  EXPECT_EQ(probe->seen.viewport.y, 0);
  EXPECT_EQ(probe->seen.window.x, 0);
  EXPECT_EQ(probe->seen.window.y, 0);
  EXPECT_EQ(probe->seen.mapMode, MM_TEXT);
  POINT origin{};
  GetViewportOrgEx(dc, &origin);
  EXPECT_EQ(origin.x, 3);
  EXPECT_EQ(origin.y, 4);
  GetWindowOrgEx(dc, &origin);
  EXPECT_EQ(origin.x, -2);
  EXPECT_EQ(origin.y, -1);
  // The fill landed on the device pixels the container asked for.
  SetViewportOrgEx(dc, 0, 0, nullptr);
  // GetPixel takes logical coordinates, so both origins must be zero before device pixels can be
  // read.
  SetWindowOrgEx(dc, 0, 0, nullptr);
  // FillRect leaves out the right and bottom edges: (14, 24) is the last pixel painted, and x = 15
  // stays white just as x = 4 does.
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 14, 24), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 4, 5), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 15, 5), RGB(255, 255, 255));

  // A metafile records logical units: the rectangle goes through as it is.
  RECT frame{0, 0, 1000, 1000};
  HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  ASSERT_NE(recorder, nullptr);
  // Had Draw converted to device units here too, the top left would arrive as 7 and the bottom as
  // 20 + 7 = 27.
  SetViewportOrgEx(recorder, 7, 7, nullptr);
  ASSERT_EQ(probe->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, recorder, &bounds, nullptr, nullptr, 0),
            S_OK);
  EXPECT_EQ(probe->seen.rect.left, 0);
  EXPECT_EQ(probe->seen.rect.bottom, 20);
  // Closing the recording context yields the metafile's handle, which has to be deleted
  // separately.
  DeleteEnhMetaFile(CloseEnhMetaFile(recorder));
  probe->Release();
  // A bitmap cannot be deleted properly while it is selected, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(ControlBase, AWindowThatCannotBeMadeFailsActivationAndTheSiteHearsTheEnd) {
  CTestContainer container(200, 200);
  auto* probe = new CProbe;
  probe->failCreate = true;
  CTestSite* site = container.Place(static_cast<IOleObject*>(probe), RECT{0, 0, 50, 50});
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->Activate(), E_FAIL);
  // The site hears of the activation before the window is tried, so the failure has to be matched
  // by one deactivation.
  EXPECT_EQ(site->Told().activated, 1);
  EXPECT_EQ(site->Told().deactivated, 1);
  EXPECT_EQ(site->Told().shown, 0);
  EXPECT_EQ(site->ControlWindow(), nullptr);

  probe->failCreate = false;
  ASSERT_EQ(site->Activate(), S_OK);
  // The counts run on over both attempts: one from the failure and one from this success.
  EXPECT_EQ(site->Told().activated, 2);
  IOleInPlaceObjectWindowless* windowless = nullptr;
  ASSERT_EQ(probe->QueryInterface(IID_IOleInPlaceObjectWindowless, reinterpret_cast<void**>(&windowless)), S_OK);
  LRESULT result = 0;
  EXPECT_EQ(windowless->OnWindowMessage(WM_USER, 0, 0, &result), S_OK);
  EXPECT_EQ(result, 42);
  ASSERT_EQ(windowless->InPlaceDeactivate(), S_OK);
  // After deactivation the message is not handled, and the 42 left in result is overwritten with
  // 0.
  EXPECT_EQ(windowless->OnWindowMessage(WM_USER, 0, 0, &result), S_FALSE);
  EXPECT_EQ(result, 0);
  windowless->Release();
  probe->Release();
}

}  // namespace
