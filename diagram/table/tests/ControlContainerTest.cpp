// Both controls in a container: in-place activation puts the view's window
// inside the control's window inside the container's, the container moves
// and closes them, reads their extent, status and drawing, and keeps their
// properties in its own storage.
#include <gtest/gtest.h>

#include <ostream>

#include "diagram/classes/automation/PlotwerkControl.h"
#include "diagram/module/ClassRegistration.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/table/YrelTableControl.h"
#include "diagram/testing/TestDib.h"
#include "diagram/testing/TestEventSink.h"
#include "platform/atl/testing/TestContainer.h"
#include "interfaces/plotwerk/PlotwerkClasses.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/TypeInfo.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Controls.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

struct ControlCase {
  const char* name;
  HRESULT (*create)(IUnknown*, REFIID, void**);
  int classEntry;  // in kPlotwerkClasses
  // Content set through the control's interface, as its container's user
  // sets it; the colour most of its picture shows.
  void (*fill)(IUnknown*);
  COLORREF colour;
};

constexpr COLORREF kDiagramBackground = RGB(0, 160, 0), kTableFill = RGB(200, 220, 255);

void FillDiagram(IUnknown* control) {
  IPlotwerkControl* diagram = nullptr;
  ASSERT_EQ(control->QueryInterface(IID_IPlotwerkControl, reinterpret_cast<void**>(&diagram)), S_OK);
  EXPECT_EQ(diagram->put_BackgroundColor(LONG(kDiagramBackground)), S_OK);
  diagram->Release();
}

void FillTable(IUnknown* control) {
  IYrelTableControl* table = nullptr;
  ASSERT_EQ(control->QueryInterface(IID_IYrelTableControl, reinterpret_cast<void**>(&table)), S_OK);
  EXPECT_EQ(table->put_Columns(2), S_OK);
  EXPECT_EQ(table->put_Rows(3), S_OK);
  EXPECT_EQ(table->SetDataEquidistant(0, 0, 3, 1.0, 1.0), S_OK);
  EXPECT_EQ(table->SetDataEquidistant(1, 0, 3, 10.0, 5.0), S_OK);
  EXPECT_EQ(table->put_FillColor(LONG(kTableFill)), S_OK);
  table->Release();
}

const ControlCase kControls[] = {
    {"Diagram", &CPlotwerkControl::CreateInstance, 1, &FillDiagram, kDiagramBackground},
    {"Table", &CYrelTableControl::CreateInstance, 3, &FillTable, kTableFill},
};

void PrintTo(const ControlCase& which, std::ostream* out) { *out << which.name; }

// The view's own window; IUnknown is the control's default interface.
HWND ViewWindow(const ControlCase& which, IUnknown* control) {
  if (which.classEntry == 1)
    return static_cast<CPlotwerkControl*>(static_cast<IPlotwerkControl*>(control))->View().GetHwnd();
  return static_cast<CYrelTableControl*>(static_cast<IYrelTableControl*>(control))->View().GetHwnd();
}

RECT WindowPlace(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// A white picture selected into a memory device context.
struct Canvas {
  Canvas(int width, int height) : dib(width, height), dc(CreateCompatibleDC(nullptr)) {
    old = SelectObject(dc, dib.Bitmap());
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  CTestDib dib;
  HDC dc;
  HGDIOBJ old = nullptr;
};

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class ControlContainerTest : public ::testing::TestWithParam<ControlCase> {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    ASSERT_EQ(GetParam().create(nullptr, IID_IUnknown, reinterpret_cast<void**>(&control)), S_OK);
    ASSERT_NE(container.Window(), nullptr);
    site = container.Place(control, kPlace);
    ASSERT_NE(site, nullptr);
  }
  void TearDown() override {
    if (control) control->Release();
  }
  template <class Interface>
  Interface* Ask(REFIID iid) {
    Interface* answer = nullptr;
    EXPECT_EQ(control->QueryInterface(iid, reinterpret_cast<void**>(&answer)), S_OK);
    return answer;
  }

  static constexpr RECT kPlace{10, 20, 210, 170};
  CTestContainer container{400, 300};
  IUnknown* control = nullptr;
  CTestSite* site = nullptr;
};

TEST_P(ControlContainerTest, ActivationPlacesTheViewInsideTheContainersWindowAndMovesIt) {
  ASSERT_EQ(site->Activate(), S_OK);
  EXPECT_EQ(site->Told().activated, 1);
  EXPECT_EQ(site->Told().shown, 1);
  HWND window = site->ControlWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetParent(window), container.Window());
  DWORD style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
  DWORD wanted = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  EXPECT_EQ(style & wanted, wanted);
  EXPECT_TRUE(SameRect(WindowPlace(window), kPlace));
  HWND view = ViewWindow(GetParam(), control);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(GetParent(view), window);
  EXPECT_TRUE(IsWindowVisible(view));
  EXPECT_TRUE(SameRect(WindowPlace(view), (RECT{0, 0, 200, 150})));
  EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, 0, 0), 1);
  EXPECT_EQ(SendMessageA(window, WM_GETDLGCODE, 0, 0), DLGC_STATIC);

  // A second activation is the same one; a move follows the container.
  ASSERT_EQ(site->Activate(OLEIVERB_SHOW), S_OK);
  EXPECT_EQ(site->Told().activated, 1);
  EXPECT_EQ(site->ControlWindow(), window);
  const RECT moved{50, 40, 350, 280};
  ASSERT_EQ(site->Move(moved), S_OK);
  EXPECT_TRUE(SameRect(WindowPlace(window), moved));
  EXPECT_TRUE(SameRect(WindowPlace(view), (RECT{0, 0, 300, 240})));
}

TEST_P(ControlContainerTest, DeactivationAndCloseDestroyTheWindowsAndTellTheSite) {
  ASSERT_EQ(site->Activate(OLEIVERB_UIACTIVATE), S_OK);
  EXPECT_EQ(site->Told().uiActivated, 1);
  HWND window = site->ControlWindow();
  HWND view = ViewWindow(GetParam(), control);
  ASSERT_EQ(site->Deactivate(), S_OK);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsWindow(view));
  EXPECT_EQ(site->Told().uiDeactivated, 1);
  EXPECT_EQ(site->Told().deactivated, 1);
  EXPECT_EQ(site->ControlWindow(), nullptr);
  ASSERT_EQ(site->Deactivate(), S_OK);  // not active: nothing more to tell
  EXPECT_EQ(site->Told().deactivated, 1);

  // A new activation shows the same object again; Close without changes
  // saves nothing.
  ASSERT_EQ(site->Activate(), S_OK);
  window = site->ControlWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(site->Close(OLECLOSE_SAVEIFDIRTY), S_OK);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(site->Told().deactivated, 2);
  EXPECT_EQ(site->Told().saveRequests, 0);
}

TEST_P(ControlContainerTest, AContainerWindowThatGoesFirstTakesTheControlsWindowsWithIt) {
  ASSERT_EQ(site->Activate(), S_OK);
  HWND window = site->ControlWindow();
  HWND view = ViewWindow(GetParam(), control);
  ASSERT_TRUE(DestroyWindow(container.Window()));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsWindow(view));
  EXPECT_EQ(site->ControlWindow(), nullptr);
  ASSERT_EQ(site->Deactivate(), S_OK);
  EXPECT_EQ(site->Told().deactivated, 1);
}

TEST_P(ControlContainerTest, ActivationFailsWithoutASiteThatLetsIt) {
  site->RefuseActivation(true);
  EXPECT_EQ(site->Activate(), E_FAIL);
  EXPECT_EQ(site->Told().activated, 0);
  EXPECT_EQ(site->ControlWindow(), nullptr);
  EXPECT_EQ(ViewWindow(GetParam(), control), nullptr);

  IOleObject* object = Ask<IOleObject>(IID_IOleObject);
  ASSERT_EQ(object->SetClientSite(nullptr), S_OK);
  EXPECT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, nullptr), E_UNEXPECTED);
  EXPECT_EQ(object->DoVerb(OLEIVERB_OPEN, nullptr, site, 0, nullptr, nullptr), E_NOTIMPL);
  object->Release();
}

TEST_P(ControlContainerTest, ExtentStatusAndTypeComeFromTheObjectAndItsRegistryKeys) {
  ASSERT_EQ(UpdateClassRegistry(kPlotwerkClasses[GetParam().classEntry], TRUE), S_OK);
  IOleObject* object = site->Control();
  SIZEL extent{};
  ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
  EXPECT_EQ(extent.cx, 5080);
  EXPECT_EQ(extent.cy, 5080);
  SIZEL wider{7000, 3000};
  ASSERT_EQ(object->SetExtent(DVASPECT_CONTENT, &wider), S_OK);
  IViewObject2* view = Ask<IViewObject2>(IID_IViewObject2);
  ASSERT_EQ(view->GetExtent(DVASPECT_CONTENT, -1, nullptr, &extent), S_OK);
  EXPECT_EQ(extent.cx, 7000);
  EXPECT_EQ(extent.cy, 3000);
  EXPECT_EQ(view->GetExtent(2, -1, nullptr, &extent), DV_E_DVASPECT);
  EXPECT_EQ(object->SetExtent(2, &wider), DV_E_DVASPECT);
  view->Release();
  IPersistStreamInit* persist = Ask<IPersistStreamInit>(IID_IPersistStreamInit);
  EXPECT_EQ(persist->IsDirty(), S_OK);  // a new extent needs saving
  persist->Release();

  DWORD status = 0;
  ASSERT_EQ(object->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
  EXPECT_EQ(status, 0x22191u);
  ASSERT_EQ(object->GetMiscStatus(2, &status), S_OK);
  EXPECT_EQ(status, 0u);
  IEnumOLEVERB* verbs = nullptr;
  EXPECT_EQ(object->EnumVerbs(&verbs), OLEOBJ_E_NOVERBS);
  LPOLESTR userType = nullptr;
  ASSERT_EQ(object->GetUserType(USERCLASSTYPE_SHORT, &userType), S_OK);
  EXPECT_EQ(std::u16string(userType), GetParam().classEntry == 1 ? u"Plotwerk.DiagramControl" : u"Plotwerk.TableControl");
  CoTaskMemFree(userType);

  IViewObjectEx* viewEx = Ask<IViewObjectEx>(IID_IViewObjectEx);
  ASSERT_EQ(viewEx->GetViewStatus(&status), S_OK);
  EXPECT_EQ(status, static_cast<DWORD>(VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND));
  viewEx->Release();

  // Quick activation hands over the site and answers the same status.
  IQuickActivate* quick = Ask<IQuickActivate>(IID_IQuickActivate);
  QACONTAINER given{sizeof(QACONTAINER), site, nullptr, nullptr, nullptr, 0};
  QACONTROL answered{sizeof(QACONTROL), 0, 0, 0, 0, 0};
  ASSERT_EQ(object->SetClientSite(nullptr), S_OK);
  ASSERT_EQ(quick->QuickActivate(&given, &answered), S_OK);
  EXPECT_EQ(answered.dwMiscStatus, 0x22191u);
  EXPECT_EQ(answered.dwViewStatus, 3u);
  IOleClientSite* held = nullptr;
  ASSERT_EQ(object->GetClientSite(&held), S_OK);
  EXPECT_EQ(held, static_cast<IOleClientSite*>(site));
  held->Release();
  given.cbSize = 4;
  EXPECT_EQ(quick->QuickActivate(&given, &answered), E_INVALIDARG);

  // The container's event sink is connected to the control's events.
  const IID& eventsIid = GetParam().classEntry == 1 ? IID__IPlotwerkEvents : IID__IYrelTableEvents;
  CTestEventSink sink(eventsIid);
  given.cbSize = sizeof(QACONTAINER);
  given.pUnkEventSink = &sink;
  ASSERT_EQ(quick->QuickActivate(&given, &answered), S_OK);
  EXPECT_NE(answered.dwEventCookie, 0u);
  EXPECT_GT(sink.refs, 1u);
  IConnectionPointContainer* points = Ask<IConnectionPointContainer>(IID_IConnectionPointContainer);
  IConnectionPoint* point = nullptr;
  ASSERT_EQ(points->FindConnectionPoint(eventsIid, &point), S_OK);
  EXPECT_EQ(point->Unadvise(answered.dwEventCookie), S_OK);
  EXPECT_EQ(sink.refs, 1u);
  point->Release();
  points->Release();
  quick->Release();

  UpdateClassRegistry(kPlotwerkClasses[GetParam().classEntry], FALSE);
  EXPECT_EQ(object->GetMiscStatus(DVASPECT_CONTENT, &status), REGDB_E_CLASSNOTREG);
}

TEST_P(ControlContainerTest, DrawingForTheContainerLeavesItsDeviceContextAsItWas) {
  GetParam().fill(control);
  Canvas canvas(40, 30);
  HDC dc = canvas.dc;
  SetViewportOrgEx(dc, 3, 4, nullptr);
  SetWindowOrgEx(dc, -2, -1, nullptr);

  IViewObject* view = Ask<IViewObject>(IID_IViewObject);
  RECTL bounds{0, 0, 30, 20};
  EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0), S_OK);
  POINT origin{};
  GetViewportOrgEx(dc, &origin);
  EXPECT_EQ(origin.x, 3);
  EXPECT_EQ(origin.y, 4);
  GetWindowOrgEx(dc, &origin);
  EXPECT_EQ(origin.x, -2);
  EXPECT_EQ(origin.y, -1);
  // The bounds in device units (5, 5) to (35, 25) hold the drawing, and
  // nothing is drawn outside them.
  const int whiteInside = canvas.dib.Count(RGB(255, 255, 255), 5, 5, 35, 25);
  EXPECT_LT(whiteInside, 30 * 20 / 2) << canvas.dib.Picture(RGB(255, 255, 255), 0, 0, 40, 30);
  EXPECT_EQ(canvas.dib.Count(RGB(255, 255, 255), 0, 0, 40, 30) - whiteInside, 40 * 30 - 30 * 20)
      << "the drawing stays inside its bounds";
  EXPECT_EQ(view->Draw(2, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0), DV_E_DVASPECT);
  EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, nullptr, nullptr, nullptr, 0),
            E_INVALIDARG);
  view->Release();
}

// What a container prints or copies is what the control shows in its
// window while it is active, and the same before its activation: the
// drawing through IViewObject, and the metafile picture through
// IDataObject played back.
TEST_P(ControlContainerTest, ThePrintedAndCopiedPicturesAreWhatTheWindowShows) {
  GetParam().fill(control);
  constexpr int kWidth = kPlace.right - kPlace.left, kHeight = kPlace.bottom - kPlace.top;
  IViewObject* view = Ask<IViewObject>(IID_IViewObject);
  const RECTL bounds{0, 0, kWidth, kHeight};
  Canvas before(kWidth, kHeight);
  ASSERT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, before.dc, &bounds, nullptr, nullptr, 0), S_OK);
  EXPECT_GT(before.dib.Count(GetParam().colour, 0, 0, kWidth, kHeight), kWidth * kHeight / 4)
      << before.dib.Picture(GetParam().colour, 0, 0, kWidth, kHeight);

  ASSERT_EQ(site->Activate(), S_OK);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  HBITMAP shown = yrel::platform::win::CaptureWindow(ViewWindow(GetParam(), control));
  ASSERT_NE(shown, nullptr);
  Canvas screen(kWidth, kHeight);
  HDC from = CreateCompatibleDC(nullptr);
  HGDIOBJ kept = SelectObject(from, shown);
  BitBlt(screen.dc, 0, 0, kWidth, kHeight, from, 0, 0, SRCCOPY);
  SelectObject(from, kept);
  DeleteDC(from);
  DeleteObject(shown);

  Canvas printed(kWidth, kHeight);
  ASSERT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, printed.dc, &bounds, nullptr, nullptr, 0),
            S_OK);
  EXPECT_EQ(printed.dib.Differences(screen.dib, 0, 0, kWidth, kHeight), 0) << "printed while active";
  EXPECT_EQ(before.dib.Differences(screen.dib, 0, 0, kWidth, kHeight), 0) << "printed before the activation";

  IOleObject* object = site->Control();
  SIZEL extent{};
  ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
  IDataObject* data = Ask<IDataObject>(IID_IDataObject);
  FORMATETC format{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&format, &medium), S_OK);
  ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_ENHMF));
  ENHMETAHEADER header{};
  ASSERT_GT(GetEnhMetaFileHeader(medium.hEnhMetaFile, sizeof header, &header), 0u);
  const int w = header.rclBounds.right - header.rclBounds.left + 1, h = header.rclBounds.bottom - header.rclBounds.top + 1;
  Canvas copied(w, h);
  RECT all{0, 0, w, h};
  EXPECT_TRUE(PlayEnhMetaFile(copied.dc, medium.hEnhMetaFile, &all));
  EXPECT_GT(copied.dib.Count(GetParam().colour, 0, 0, w, h), w * h / 4) << "the copy is not empty";
  DeleteEnhMetaFile(medium.hEnhMetaFile);
  data->Release();
  view->Release();
}

TEST_P(ControlContainerTest, AnswersTheContainerInterfacesOnOneObjectWithItsClassAndPicture) {
  const IID* asked[] = {&IID_IDispatch,          &IID_IViewObjectEx,
                        &IID_IViewObject2,       &IID_IViewObject,
                        &IID_IOleInPlaceObjectWindowless, &IID_IOleInPlaceObject,
                        &IID_IOleWindow,         &IID_IOleInPlaceActiveObject,
                        &IID_IOleControl,        &IID_IOleObject,
                        &IID_IQuickActivate,     &IID_IPersistStorage,
                        &IID_IPersistStreamInit, &IID_IDataObject,
                        &IID_IProvideClassInfo,  &IID_IProvideClassInfo2,
                        &IID_IConnectionPointContainer};
  for (const IID* iid : asked) {
    IUnknown* answer = nullptr;
    ASSERT_EQ(control->QueryInterface(*iid, reinterpret_cast<void**>(&answer)), S_OK) << yrel::com::GuidToString(*iid);
    IUnknown* identity = nullptr;
    ASSERT_EQ(answer->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, control) << yrel::com::GuidToString(*iid);
    identity->Release();
    answer->Release();
  }

  IProvideClassInfo2* classInfo = Ask<IProvideClassInfo2>(IID_IProvideClassInfo2);
  GUID events{};
  ASSERT_EQ(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
  EXPECT_EQ(events, GetParam().classEntry == 1 ? IID__IPlotwerkEvents : IID__IYrelTableEvents);
  ITypeInfo* type = nullptr;
  ASSERT_EQ(classInfo->GetClassInfo(&type), S_OK);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(type->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->guid, *kPlotwerkClasses[GetParam().classEntry].clsid);
  type->ReleaseTypeAttr(attributes);
  type->Release();
  classInfo->Release();

  // The picture a container copies is the drawing for the container.
  IDataObject* data = Ask<IDataObject>(IID_IDataObject);
  FORMATETC format{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&format, &medium), S_OK);
  ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_ENHMF));
  DeleteEnhMetaFile(medium.hEnhMetaFile);
  format.tymed = TYMED_HGLOBAL;
  EXPECT_EQ(data->GetData(&format, &medium), DV_E_TYMED);
  format.cfFormat = CF_TEXT;
  EXPECT_EQ(data->QueryGetData(&format), DV_E_FORMATETC);
  data->Release();
}

INSTANTIATE_TEST_SUITE_P(BothControls, ControlContainerTest, ::testing::ValuesIn(kControls),
                         [](const ::testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

TEST(ControlContainer, AContainerHostsBothControlsAndSavesAndRestoresTheirProperties) {
  ASSERT_EQ(StartPlotwerkErrors(), S_OK);
  CTestContainer container(500, 400);
  IPlotwerkControl* diagram = nullptr;
  IYrelTableControl* table = nullptr;
  ASSERT_EQ(CPlotwerkControl::CreateInstance(nullptr, IID_IPlotwerkControl, reinterpret_cast<void**>(&diagram)), S_OK);
  ASSERT_EQ(CYrelTableControl::CreateInstance(nullptr, IID_IYrelTableControl, reinterpret_cast<void**>(&table)),
            S_OK);
  CTestSite* diagramSite = container.Place(diagram, RECT{0, 0, 240, 200});
  CTestSite* tableSite = container.Place(table, RECT{250, 0, 490, 200});
  ASSERT_NE(diagramSite, nullptr);
  ASSERT_NE(tableSite, nullptr);
  ASSERT_EQ(diagramSite->Activate(), S_OK);
  ASSERT_EQ(tableSite->Activate(), S_OK);
  EXPECT_EQ(GetParent(diagramSite->ControlWindow()), container.Window());
  EXPECT_EQ(GetParent(tableSite->ControlWindow()), container.Window());
  EXPECT_NE(diagramSite->ControlWindow(), tableSite->ControlWindow());

  ASSERT_EQ(diagram->put_BackgroundColor(RGB(10, 20, 30)), S_OK);
  ASSERT_EQ(diagram->put_GridLineWidth(3), S_OK);
  ASSERT_EQ(table->put_Rows(7), S_OK);
  ASSERT_EQ(table->put_SelectionColor(RGB(200, 0, 100)), S_OK);
  SIZEL tableExtent{6000, 2500};
  ASSERT_EQ(tableSite->Control()->SetExtent(DVASPECT_CONTENT, &tableExtent), S_OK);

  // Closing with save asks the container to save each changed control.
  ASSERT_EQ(diagramSite->Close(OLECLOSE_SAVEIFDIRTY), S_OK);
  ASSERT_EQ(tableSite->Close(OLECLOSE_SAVEIFDIRTY), S_OK);
  EXPECT_EQ(diagramSite->Told().saveRequests, 1);
  EXPECT_EQ(tableSite->Told().saveRequests, 1);
  EXPECT_EQ(diagramSite->ControlWindow(), nullptr);

  IPlotwerkControl* freshDiagram = nullptr;
  IYrelTableControl* freshTable = nullptr;
  ASSERT_EQ(CPlotwerkControl::CreateInstance(nullptr, IID_IPlotwerkControl, reinterpret_cast<void**>(&freshDiagram)),
            S_OK);
  ASSERT_EQ(CYrelTableControl::CreateInstance(nullptr, IID_IYrelTableControl, reinterpret_cast<void**>(&freshTable)),
            S_OK);
  ASSERT_EQ(diagramSite->LoadInto(freshDiagram), S_OK);
  ASSERT_EQ(tableSite->LoadInto(freshTable), S_OK);
  LONG value = 0;
  ASSERT_EQ(freshDiagram->get_BackgroundColor(&value), S_OK);
  EXPECT_EQ(value, RGB(10, 20, 30));
  ASSERT_EQ(freshDiagram->get_GridLineWidth(&value), S_OK);
  EXPECT_EQ(value, 3);
  ASSERT_EQ(freshTable->get_SelectionColor(&value), S_OK);
  EXPECT_EQ(value, RGB(200, 0, 100));
  auto* loadedTable = static_cast<CYrelTableControl*>(freshTable);
  EXPECT_EQ(loadedTable->ExtentWidth(), 6000);
  EXPECT_EQ(loadedTable->ExtentHeight(), 2500);
  EXPECT_EQ(static_cast<CPlotwerkControl*>(freshDiagram)->ExtentWidth(), CPlotwerkControl::kDefaultExtent);

  // The restored controls are hosted in their turn.
  CTestSite* restoredSite = container.Place(freshTable, RECT{0, 210, 300, 390});
  ASSERT_EQ(restoredSite->Activate(), S_OK);
  EXPECT_TRUE(IsWindow(loadedTable->View().GetHwnd()));
  freshTable->Release();
  freshDiagram->Release();
  table->Release();
  diagram->Release();
}

}  // namespace
