// The root object's session on the real servers ("Darvo.Document",
// "Ketra.Document", "Rastrion.YrelRastrion", "STATIVO.Microscope", loaded by
// the COM runtime) and the simulated instrument: the facts read at the
// first initialisation, the log-in that boots the instrument with the boot
// window's progress, every hardware collection attached with its first
// device, the constants and information objects, the log-out with its save
// question and the end.
#include "automation/host/tests/SessionFixture.h"

#include <algorithm>

#include "automation/VobrinResource.h"
#include "automation/core/EventRoute.h"
#include "automation/core/KqvMember.h"
#include "fcs/display/testing/FakeCorvisto.h"
#include "automation/host/CoConstants.h"
#include "automation/host/CoKqvInfo.h"
#include "automation/host/MainFrame.h"
#include "automation/tools/InitDialog.h"
#include "interfaces/automation/Kqv7VbaEvents.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/scan/ScanHardwareInfo.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/testing/DispatchInterposer.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/afx/WinApp.h"
#include "platform/afx/Wnd.h"
#include "platform/win/Clipboard.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using namespace kqv::testing;

// The hardware server's system information as a client reads it directly:
// from a document of its own prepared for the system information only
// (before any boot), or from the booted document the data server uses.
class DirectHardware {
 public:
  // The class id is looked up by ProgID, so the hardware server's library has to be registered
  // before this runs; Session's SetUp does that. The call of member 10 with the value 3 must come
  // before Read, because it prepares the fresh document that Read then asks.
  DirectHardware() {
    CLSID clsid{};
    CLSIDFromProgID(u"Ketra.Document", &clsid);
    // The address of the driver is the address of its still empty pointer, so the reference
    // CoCreateInstance hands out becomes the driver's own and is released with it.
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&ketra_));
    CComVariant prepared;
    ketra_.InvokeN(10, {CComVariant(LONG(3))}, &prepared);
    Read();
  }
  // Takes a document that is already booted, so the preparing call of member 10 is left out. The
  // assignment adds a reference of its own; the caller keeps and releases the one it has.
  explicit DirectHardware(IDispatch* booted) {
    ketra_ = booted;
    Read();
  }
  // Goes down two levels: member 3 of the document answers the hardware objects, and property 21
  // of those answers the system information. If either answer is not an object, info_ is left as
  // it was. The variants drop their references at the end, while info_ keeps one of its own.
  void Read() {
    CComVariant hardware, info;
    ketra_.InvokeN(3, {}, &hardware);
    if (hardware.vt == VT_DISPATCH) {
      CComDispatchDriver objects(hardware.pdispVal);
      objects.GetProperty(21, &info);
      if (info.vt == VT_DISPATCH) info_ = info.pdispVal;
    }
  }
  // Answers an empty string for a missing or non-text value as well as for a text that is empty. A
  // comparison with it therefore proves little when both sides are empty, so a test that needs a
  // real text has to check for that separately.
  std::string Text(DISPID member, const char* argument = nullptr) {
    CComVariant value;
    if (argument) info_.InvokeN(member, {CComVariant(argument)}, &value);
    else info_.InvokeN(member, {}, &value);
    return value.vt == VT_BSTR ? yrel::com::BstrToUtf8(value.bstrVal) : std::string();
  }
  // Converting to VT_I4 lets one test serve booleans and numbers: VARIANT_TRUE becomes -1 and
  // counts as set, as does a plain 1. A value that cannot be converted reads as false.
  bool Flag(DISPID member) {
    CComVariant value;
    info_.InvokeN(member, {}, &value);
    return SUCCEEDED(value.ChangeType(VT_I4)) && value.lVal != 0;
  }

 private:
  CComDispatchDriver ketra_;
  CComDispatchDriver info_;
};

// Watches the boot window at each boot-progress event, after the window
// has taken it (the route walks the later listener first).
class BootWatcher : public CEventHandler {
 public:
  BootWatcher(CKqv& kqv) : kqv_(kqv) {}
  // Takes one snapshot of the window for each progress event and compares nothing itself; the test
  // does that after the log-in, when the window no longer exists. Other events, and progress
  // raised while there is no boot window, leave no entry.
  void OnPropertyEvent(const LONG* eventNumber, const char* objectName, const LONG*, const VARIANT* parameter) override {
    if (*eventNumber != kqv7vba::eEventBootProgress) return;
    CInitDialog* dialog = kqv_.GetTools().GetInitDialog();
    if (!dialog) return;
    Seen seen;
    // The progress arrives as a double and is cut to whole percent, so 37.9 is noted as 37. A
    // parameter that is absent or of another type counts as 0.
    seen.percent = parameter && parameter->vt == VT_R8 ? static_cast<int>(parameter->dblVal) : 0;
    seen.step = objectName ? objectName : "";
    // Both texts are cut at 127 characters plus the terminator, so a step name longer than that
    // would no longer equal the full name kept in step.
    char title[128] = {}, text[128] = {};
    GetWindowTextA(dialog->m_hWnd, title, sizeof title);
    GetDlgItemTextA(dialog->m_hWnd, IDC_INIT_TEXT, text, sizeof text);
    seen.title = title;
    seen.text = text;
    seen.position = static_cast<int>(SendDlgItemMessageA(dialog->m_hWnd, IDC_INIT_PROGRESS, PBM_GETPOS, 0, 0));
    // FilledWidth also writes barWidth, the full width that the test needs to turn a percentage
    // into an expected number of pixels.
    seen.filled = FilledWidth(dialog->m_hWnd, &seen.barWidth);
    seen.cancelSeen = GetDlgItem(dialog->m_hWnd, IDC_INIT_CANCEL) != nullptr;
    seen.visible = IsWindowVisible(dialog->m_hWnd);
    views.push_back(seen);
  }
  struct Seen {
    // Position and filled start at -1, which a real reading of an empty bar, 0, cannot be confused
    // with.
    int percent = 0, position = -1, filled = -1, barWidth = 0;
    std::string step, title, text;
    bool cancelSeen = false, visible = false;
  };
  // Entries stand in the order the events arrived, so back() is the last progress seen before the
  // window went.
  std::vector<Seen> views;

 private:
  // The highlighted part of the progress bar in a picture of the window.
  static int FilledWidth(HWND dialog, int* width) {
    HWND bar = GetDlgItem(dialog, IDC_INIT_PROGRESS);
    RECT place{};
    GetWindowRect(bar, &place);
    // The bar's corner comes in screen coordinates and is turned into client coordinates of the
    // dialog, which the loop below uses directly as pixel positions in the picture.
    POINT corner{place.left, place.top};
    ScreenToClient(dialog, &corner);
    *width = place.right - place.left;
    UpdateWindow(bar);  // the picture shows what the bar has painted
    HBITMAP picture = yrel::platform::win::CaptureWindow(dialog);
    if (!picture) return -1;
    // Asking for a whole DIBSECTION yields the address of the bitmap's own pixel memory in bmBits.
    // The pixels are read in place, not copied, so the bitmap may be deleted only after the
    // counting loop.
    DIBSECTION section{};
    GetObjectA(picture, sizeof section, &section);
    const auto* pixels = static_cast<const uint32_t*>(section.dsBm.bmBits);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // A COLORREF holds blue in its high colour byte, 0x00BBGGRR, while a 32-bit DIB pixel reads as
    // 0x00RRGGBB, so the channels are put together again in the other order. RGB(0, 120, 215) is
    // 0x00D77800 as a COLORREF and 0x000078D7 here. The loop masks off the top byte of each pixel
    // before comparing.
    const uint32_t wanted = (GetRValue(highlight) << 16) | (GetGValue(highlight) << 8) | GetBValue(highlight);
    // One row through the middle of the bar stands for the whole bar and keeps clear of its upper
    // and lower border. A bar 20 pixels high whose top is at 50 is sampled in row 60.
    const int y = corner.y + (place.bottom - place.top) / 2;
    int filled = 0;
    for (int x = corner.x; x < corner.x + *width; ++x)
      if ((pixels[size_t(y) * section.dsBm.bmWidth + x] & 0xFFFFFF) == wanted) ++filled;
    DeleteObject(picture);
    return filled;
  }
  CKqv& kqv_;
};

TEST_F(Session, InitializeReadsTheInstrumentsFactsAndConnectsTheDataServer) {
  ASSERT_TRUE(kqv->Initialize(nullptr));
  EXPECT_TRUE(kqv->IsInitDone());
  // Reads through a hardware-server document of its own, because the host holds no main connection
  // before the log-in that could be asked instead.
  DirectHardware direct;
  const CSystemFacts& facts = kqv->Facts();
  EXPECT_EQ(facts.ketraVersion.str(), direct.Text(2));
  EXPECT_EQ(facts.databaseVersion.str(), direct.Text(3));
  EXPECT_EQ(facts.systemVersion.str(), direct.Text(1));
  EXPECT_EQ(facts.configuration.str(), direct.Text(13));
  EXPECT_EQ(facts.kqv != 0, direct.Flag(17));
  EXPECT_EQ(facts.fcs != 0, direct.Flag(16));
  EXPECT_EQ(facts.ulvi != 0, direct.Flag(9));
  EXPECT_EQ(facts.standType.str(), direct.Flag(9) ? "Ulvi" : "Drav");
  EXPECT_TRUE(facts.kqv) << "the simulated instrument scans";
  EXPECT_NE(kqv->GetMicroscopeController(), nullptr) << "the stand controller is held";
  EXPECT_NE(kqv->GetDarvo().Document().m_lpDispatch, nullptr);
  EXPECT_NE(kqv->GetDarvo().RecordingDocuments().m_lpDispatch, nullptr);
  EXPECT_TRUE(app->IsEventDeliveryEnabled());
  EXPECT_EQ(kqv->GetHardware().Document().m_lpDispatch, nullptr) << "no main connection before the log-in";
  // AttachHardware may answer either way here; what is ruled out is that it succeeds and leaves
  // hardware objects behind. When it answers false the second call is not made.
  EXPECT_FALSE(kqv->AttachHardware() && kqv->GetHardware().HasHardwareObjects());

  // A second initialisation touches no server.
  ASSERT_TRUE(kqv->Initialize("C:\\Elsewhere.mdb"));
  EXPECT_EQ(kqv->Facts().ketraVersion.str(), direct.Text(2));
}

// Built on HostTest and not on Session, whose SetUp would register the hardware server. The test
// therefore registers its two servers, starts the host and calls UnInitialize itself.
TEST_F(HostTest, WithoutAHardwareServerTheInitialisationSucceedsWithEmptyFactsAndNoFcsLink) {
  // The data server and the stand controller, but no hardware server to ask.
  for (const char* path : {DARVO_SERVER_PATH, STATIVO_SERVER_PATH})
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(path), S_OK) << path;
  Start();
  CKqv& kqv = app->GetKqv();
  ASSERT_TRUE(kqv.Initialize(nullptr));
  EXPECT_TRUE(kqv.IsInitDone());
  const CSystemFacts& facts = kqv.Facts();
  for (const CString* text : {&facts.systemVersion, &facts.ketraVersion, &facts.databaseVersion, &facts.standType,
                              &facts.configuration, &facts.fcsUnit})
    EXPECT_TRUE(text->IsEmpty()) << text->str();
  EXPECT_FALSE(facts.fcs || facts.kqv || facts.ulvi || facts.sidePort);
  EXPECT_NE(kqv.GetMicroscopeController(), nullptr);
  EXPECT_NE(kqv.GetDarvo().Document().m_lpDispatch, nullptr) << "the data server is connected all the same";
  EXPECT_FALSE(kqv.GetFcs().IsConnected()) << "no FCS unit reported: the link is never connected";
  EXPECT_FALSE(kqv.AttachHardware() && kqv.GetHardware().HasHardwareObjects());
  EXPECT_TRUE(kqv.UnInitialize());
  EXPECT_FALSE(kqv.GetFcs().IsConnected());
  EXPECT_EQ(kqv.GetDarvo().Document().m_lpDispatch, nullptr);
  EXPECT_TRUE(kqv.Initialize(nullptr)) << "the flag stays: no reconnection";
}

TEST_F(Session, ALaterHostInTheProcessConnectsItsOwnDataServerAtItsFirstInitialize) {
  ASSERT_TRUE(kqv->Initialize(nullptr));
  ASSERT_NE(kqv->GetDarvo().Document().m_lpDispatch, nullptr);
  // The host ends as its library's end ends it, and another one starts.
  EXPECT_TRUE(kqv->UnInitialize());
  app->ExitInstance();
  app.reset();
  // The pointer led into the host just destroyed. While it is null, TearDown skips UnInitialize,
  // which matters if the next Start fails and the test returns early.
  kqv = nullptr;
  app = std::make_unique<CKqvVbaApp>();
  Start();
  // A fatal assertion inside Start returns only from Start, so the test has to look for the
  // failure itself before it uses the new host.
  ASSERT_FALSE(HasFatalFailure());
  kqv = &app->GetKqv();
  app->SetParentWindowHandle(ui);
  EXPECT_FALSE(kqv->IsInitDone()) << "the earlier host's initialisation is not this one's";
  ASSERT_TRUE(kqv->Initialize(nullptr));
  EXPECT_TRUE(kqv->IsInitDone());
  EXPECT_NE(kqv->GetDarvo().Document().m_lpDispatch, nullptr) << "connected to a data server of its own";
  EXPECT_NE(kqv->GetMicroscopeController(), nullptr);
}

TEST_F(Session, InitializeWithTheDatabasePathReadsTheSameFacts) {
  ASSERT_TRUE(kqv->Initialize(DatabasePath().c_str()));
  DirectHardware direct;
  EXPECT_EQ(kqv->Facts().databaseVersion.str(), direct.Text(3));
  // Both sides could be empty and still agree, since Text answers an empty string when it gets no
  // text. This check shows that a version was really read.
  EXPECT_FALSE(kqv->Facts().databaseVersion.IsEmpty());
}

TEST_F(Session, LogInBootsTheInstrumentShowingTheProgressAndAttachesEveryCollection) {
  BootWatcher watcher(*kqv);
  // The watcher must join the route before the log-in creates the boot window. The window's
  // listener is then the later one and is walked first, so its title, text and bar are up to date
  // when the watcher reads them.
  app->GetEventRoute().AddEventHandler(&watcher);
  ASSERT_TRUE(kqv->LoginEx(0, DatabasePath().c_str())) << (Shown().empty() ? "" : Shown().front());
  Pump();
  // The watcher lives on the test's stack and the route was given its address, so it is taken out
  // before the test goes on.
  app->GetEventRoute().RemoveEventHandler(&watcher);
  EXPECT_TRUE(kqv->IsLoggedIn());
  EXPECT_EQ(kqv->GetBootMode(), 0);

  // The boot window followed the boot's progress events.
  ASSERT_FALSE(watcher.views.empty()) << "the boot window saw progress";
  for (const auto& seen : watcher.views) {
    EXPECT_EQ(seen.title, "Hardware Initialization");
    EXPECT_TRUE(seen.visible);
    EXPECT_TRUE(seen.cancelSeen);
    const int shown = std::min(seen.percent, 100);  // the bar's range ends at 100
    EXPECT_EQ(seen.position, shown);
    EXPECT_EQ(seen.text, seen.step);
    // The expected width is worked out in whole pixels: a bar 300 pixels wide at 37 percent should
    // show 300 * 37 / 100 = 111, and 109 to 113 are accepted. The two pixels leave room for
    // rounding and the bar's edge.
    EXPECT_NEAR(seen.filled, seen.barWidth * shown / 100, 2) << "the picture shows " << seen.percent << "%";
  }
  EXPECT_GT(watcher.views.back().percent, 0);
  EXPECT_EQ(kqv->GetTools().GetInitDialog(), nullptr) << "the boot window goes with the boot";

  // The log-in's tool steps ran after the attach; the boot's state events
  // before them switched the light path for no scan.
  const std::vector<std::string> calls = kqv->GetTools().Calls();
  // Without a stored start-up configuration its load resets the recording once more.
  ASSERT_GE(calls.size(), 4u);
  // The last four calls are compared as one list, so their order counts as well as their content.
  // The size check before it keeps end() - 4 inside the vector.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
            (std::vector<std::string>{"ResetRecordData", "ApplyBeampathState(0,0)", "ApplyStartupConfiguration(" +
                                          kqv->GetOptions().GetStartupConfiguration().str() + ")", "ResetRecordData"}));
  // How many state events the boot raises is left open, even none, so only the content of the
  // earlier calls is held fast.
  for (auto call = calls.begin(); call != calls.end() - 4; ++call) EXPECT_EQ(*call, "ApplyBeampathState(0,0)");
  // The default recording's lasers and tracks moved the selections of the
  // wrappers they use: a new attach selects every first device again.
  ASSERT_TRUE(kqv->AttachHardware());
  // Every collection is bound below the data server's hardware-server document.
  CKqvKetra& hardware = kqv->GetHardware();
  ASSERT_TRUE(hardware.HasHardwareObjects());
  CComPtr<IDispatch> darvosKetra;
  // Attach takes over the reference that Ketra() hands out; a plain assignment would add a second
  // one that nobody releases.
  darvosKetra.Attach(kqv->GetDarvo().Document().Ketra());
  CComPtr<IUnknown> ours, theirs;
  // Two interface pointers to one COM object may differ, but asking for IUnknown gives the same
  // pointer each time. Only these two can therefore show whether both sides hold the same
  // document.
  hardware.Document().m_lpDispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ours));
  darvosKetra->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&theirs));
  EXPECT_EQ(ours.p, theirs.p) << "one hardware-server document for both";
  CComPtr<IHardware> objects;
  CComPtr<IDispatch> objectsDispatch;
  objectsDispatch.Attach(hardware.Document().pHardwareObjects());
  ASSERT_EQ(objectsDispatch->QueryInterface(IID_IHardware, reinterpret_cast<void**>(&objects)), S_OK);
  struct Collection {
    const char* name;
    CKqvBase& wrapper;
    // The ids belong to three different objects: member is asked of the hardware objects, count
    // and item of the collection, strName of a device. For the lasers, 12 fetches the collection,
    // 7 its count, 9 the device at an index and 13 that device's name. Equal numbers within a row,
    // as for the signal processors, therefore do not clash.
    DISPID member;
    // A plain function pointer, so the lambdas in the table may capture nothing and get the
    // hardware as an argument.
    CString (*first)(CKqvKetra&);
    DISPID count, item, strName;
  } collections[] = {
      {"filter sets", hardware.FilterSets(), 1, [](CKqvKetra& k) { return k.FilterSets().GetName(); }, 1, 3, 7},
      {"objectives", hardware.Objectives(), 2, [](CKqvKetra& k) { return k.Objectives().GetName(); }, 2, 3, 7},
      {"amplifiers", hardware.Amplifiers(), 19, [](CKqvKetra& k) { return k.Amplifiers().GetName(); }, 4, 6, 10},
      {"integrators", hardware.Integrators(), 17, [](CKqvKetra& k) { return k.Integrators().GetName(); }, 4, 6, 10},
      {"collimators", hardware.Collimators(), 3, [](CKqvKetra& k) { return k.Collimators().GetName(); }, 4, 6, 10},
      {"focus", hardware.Focus(), 7, [](CKqvKetra& k) { return k.Focus().GetName(); }, 9, 11, 15},
      {"lamps", hardware.Lamps(), 20, [](CKqvKetra& k) { return k.Lamps().GetName(); }, 6, 8, 12},
      {"lasers", hardware.Lasers(), 12, [](CKqvKetra& k) { return k.Lasers().GetName(); }, 7, 9, 13},
      {"pinholes", hardware.Pinholes(), 5, [](CKqvKetra& k) { return k.Pinholes().GetName(); }, 6, 8, 12},
      {"photo detectors", hardware.Pmts(), 9, [](CKqvKetra& k) { return k.Pmts().GetName(); }, 4, 6, 9},
      {"servos", hardware.Servos(), 6, [](CKqvKetra& k) { return k.Servos().GetName(); }, 5, 7, 11},
      {"shutters", hardware.Shutters(), 10, [](CKqvKetra& k) { return k.Shutters().GetName(); }, 2, 4, 8},
      {"stages", hardware.Stages(), 8, [](CKqvKetra& k) { return k.Stages().GetName(); }, 3, 5, 8},
      {"z-drives", hardware.Zfin(), 24, [](CKqvKetra& k) { return k.Zfin().GetName(); }, 4, 6, 10},
      {"modulator drivers", hardware.AomDrv(), 25, [](CKqvKetra& k) { return k.AomDrv().GetName(); }, 9, 11, 5},
      {"scanners", hardware.Scanners(), 18, [](CKqvKetra& k) { return k.Scanners().GetName(); }, 2, 4, 7},
      {"signal processors", hardware.Dsps(), 4, [](CKqvKetra& k) { return k.Dsps().GetName(); }, 1, 2, 1},
  };
  for (const Collection& c : collections) {
    // The server's own answer for the collection and its first device.
    CComVariant collection;
    CComDispatchDriver(objects.p).GetProperty(c.member, &collection);
    // Three cases follow: no collection at all, where the wrapper must not be connected; an empty
    // collection, where it is connected with nothing selected; and a filled one, where the first
    // device must be selected and carry the name the server gives it.
    if (collection.vt != VT_DISPATCH || !collection.pdispVal) {
      EXPECT_FALSE(c.wrapper.IsConnected()) << c.name << ": the instrument has none";
      continue;
    }
    EXPECT_TRUE(c.wrapper.IsConnected()) << c.name;
    CComDispatchDriver driver(collection.pdispVal);
    CComVariant count;
    driver.InvokeN(c.count, {}, &count);
    count.ChangeType(VT_I4);
    if (count.lVal == 0) {
      EXPECT_FALSE(c.wrapper.IsItemSelected()) << c.name;
      continue;
    }
    CComVariant first, name;
    CComVariant index;
    // The index is passed as a 16-bit integer and counts from zero, so 0 is the first device.
    index.vt = VT_I2;
    index.iVal = 0;
    driver.InvokeN(c.item, {index}, &first);
    ASSERT_EQ(first.vt, VT_DISPATCH) << c.name;
    CComDispatchDriver(first.pdispVal).InvokeN(c.strName, {}, &name);
    EXPECT_TRUE(c.wrapper.IsItemSelected()) << c.name;
    EXPECT_EQ(c.first(hardware).str(), yrel::com::BstrToUtf8(name.bstrVal)) << c.name << ": its first device";
  }
  EXPECT_TRUE(hardware.LaserLines().IsConnected());
  EXPECT_TRUE(hardware.System().IsConnected());
  EXPECT_TRUE(hardware.Triggers().IsConnected()) << "below the signal processors";
  // Unlike the collections in the table, the triggers are attached without a first item being
  // chosen.
  EXPECT_FALSE(hardware.Triggers().IsItemSelected());
  EXPECT_TRUE(hardware.Scancontrol().IsConnected()) << "a laser-scanning system";
  EXPECT_FALSE(hardware.Scancontrol().IsScanning());
  EXPECT_TRUE(hardware.Cameras().IsConnected());
  EXPECT_TRUE(kqv->IsHardwareAttached());
  EXPECT_TRUE(kqv->GetCurrentRecording().IsConnected()) << "the data server's current recording";
}

TEST_F(Session, AClientsSinksGetTheBootsEventsInOrderFromTheHostsOwnBootCommand) {
  CComPtr<IKqvApplication> entry;
  ASSERT_EQ(entry.CoCreateInstance(u"Kqv7Vba.Application"), S_OK);
  EventSink first, second;
  DWORD cookies[2] = {};
  ASSERT_EQ(AtlAdvise(entry, static_cast<IDispatch*>(&first), IID__IKqvApplicationEvents, &cookies[0]), S_OK);
  ASSERT_EQ(AtlAdvise(entry, static_cast<IDispatch*>(&second), IID__IKqvApplicationEvents, &cookies[1]), S_OK);
  // Window handles carry only 32 significant bits even in a 64-bit process, so passing one through
  // a LONG loses nothing.
  ASSERT_EQ(entry->SetParentWindowHandle(static_cast<LONG>(reinterpret_cast<LONG_PTR>(ui))), S_OK);
  // The host's hidden main frame lives inside the client's window.
  HWND frame = GetWindow(ui, GW_CHILD);
  ASSERT_EQ(frame, app->GetMainFrame()->m_hWnd);
  // SendMessage returns only after the frame has handled the command, so the boot has been run by
  // the time the state is checked. This command logs in with boot mode 1.
  SendMessageA(frame, WM_COMMAND, ID_BOOT_DUMMY, 0);
  Pump();
  EXPECT_TRUE(kqv->IsLoggedIn());
  EXPECT_EQ(kqv->GetBootMode(), 1);

  const std::vector<std::string> events = first.Take();
  std::vector<double> progress;
  // The comma after the number belongs to the prefix, so that an event whose number merely begins
  // with the same digits does not match.
  const std::string boot = "ThrowPropertyEvent(" + std::to_string(kqv7vba::eEventBootProgress) + ",";
  for (const std::string& e : events)
    if (e.rfind(boot, 0) == 0) progress.push_back(std::stod(e.substr(e.rfind(',') + 1)));
  ASSERT_FALSE(progress.empty()) << "the boot's progress reached the client";
  // Equal neighbours pass as sorted, so a percentage may be reported twice but may not fall back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "in the order it was raised";
  EXPECT_EQ(second.Take(), events) << "both sinks hear the same, in the same order";
  // The sinks are objects on the test's stack, so both connections are ended before they go out of
  // scope.
  AtlUnadvise(entry, IID__IKqvApplicationEvents, cookies[0]);
  AtlUnadvise(entry, IID__IKqvApplicationEvents, cookies[1]);
}

TEST_F(Session, TheConstantsAndInformationAnswerALateBindingClientWithTheInstrumentsFacts) {
  ASSERT_TRUE(kqv->LoginEx(0, DatabasePath().c_str()));
  CComPtr<IDispatch> info, constants;
  info.Attach(CoKqvInfo::Create(kqv));
  constants.Attach(CoConstants::Create());
  ASSERT_TRUE(info && constants);
  CComPtr<IDispatch> booted;
  booted.Attach(kqv->GetDarvo().Document().Ketra());
  // Reads from the same booted document the data server uses, so both sides of each comparison
  // describe one instrument in one state.
  DirectHardware direct(booted);

  // Each fact against the hardware server's own system information.
  const struct {
    const char* what;
    // The same fact has one id on the information object and another on the server's system
    // information: the Ulvi flag is 20 on the first and 9 on the second. A new fact needs both.
    DISPID member, system;
  } texts[] = {{"hardware-server version", 2, 2}, {"database version", 7, 3}, {"system version", 11, 1},
               {"configuration", 12, 13},         {"FCS unit", 13, 15}},
    flags[] = {{"FCS", 14, 16},          {"laser scanning", 15, 17}, {"fixed stage", 16, 18},
               {"KALTOR", 17, 19},       {"Dravinel", 18, 20},       {"Tolmarin", 19, 21},
               {"Ulvi", 20, 9},          {"KALTOR laser", 23, 22},   {"fibre out", 26, 27},
               {"Dravinel2", 28, 23},    {"Duviroze2r", 29, 24},     {"Ulvikton100M", 30, 25},
               {"Dizaruzo200D", 31, 26}, {"spectral", 33, 29},       {"Velmoral", 35, 35}};
  for (const auto& t : texts) {
    CComVariant value;
    ASSERT_EQ(Call(info, t.member, DISPATCH_METHOD, {}, &value), S_OK) << t.what;
    ASSERT_EQ(value.vt, VT_BSTR) << t.what;
    EXPECT_EQ(yrel::com::BstrToUtf8(value.bstrVal), direct.Text(t.system)) << t.what;
  }
  for (const auto& f : flags) {
    CComVariant value;
    ASSERT_EQ(Call(info, f.member, DISPATCH_METHOD, {}, &value), S_OK) << f.what;
    ASSERT_EQ(value.vt, VT_BOOL) << f.what;
    // The exact boolean is compared, not just its truth: a member that answered 1 instead of
    // VARIANT_TRUE, which is -1, would not pass.
    EXPECT_EQ(value.boolVal, direct.Flag(f.system) ? VARIANT_TRUE : VARIANT_FALSE) << f.what;
  }
  // Flag answers false when it gets no usable value, so the loop above could agree on false
  // throughout. One flag known to be set shows that the reading works.
  EXPECT_TRUE(direct.Flag(17)) << "the simulated instrument scans";

  auto text = [&](IDispatch* object, DISPID member, std::vector<CComVariant> args = {}) {
    CComVariant value;
    EXPECT_EQ(Call(object, member, DISPATCH_METHOD, args, &value), S_OK) << member;
    // The substitute differs from an empty text, so a member that answers another type is not
    // taken for one that rightly answers nothing.
    return value.vt == VT_BSTR ? yrel::com::BstrToUtf8(value.bstrVal) : std::string("<not a text>");
  };
  auto number = [&](IDispatch* object, DISPID member, WORD flags) {
    CComVariant value;
    EXPECT_EQ(Call(object, member, flags, {}, &value), S_OK) << member;
    return value.vt == VT_I4 ? value.lVal : -1L;
  };
  const bool ulvi = direct.Flag(9);
  EXPECT_EQ(text(info, 5), ulvi ? "Ulvi" : "Drav") << "the stand family";
  CComVariant family;
  ASSERT_EQ(Call(constants, ulvi ? 2 : 1, DISPATCH_PROPERTYGET, {}, &family), S_OK);
  EXPECT_EQ(text(info, 5), yrel::com::BstrToUtf8(family.bstrVal)) << "a macro compares it with the constants";
  // The port is named only for the Ulvi stand: otherwise the text is empty, and with Ulvi flag 4
  // decides between Sideport and Baseport.
  EXPECT_EQ(text(info, 6), !ulvi ? "" : direct.Flag(4) ? "Sideport" : "Baseport");
  EXPECT_EQ(text(info, 4), "7.1.0.3") << "the host's own version, the neutral block's";
  EXPECT_FALSE(text(info, 3).empty()) << "the data server's version";
  EXPECT_EQ(text(info, 8, {CComVariant("Dsp1")}), direct.Text(10, "Dsp1")) << "a unit's firmware, live";

  // The detector counts against the server's detectors.
  CKetraPmts& pmts = kqv->GetHardware().Pmts();
  LONG types[7] = {};
  // Tallies the detectors by type, selecting each in turn, which moves the wrapper's selection.
  // The clamp keeps the index inside the seven slots: a type of 9 would be counted in slot 6 and
  // -1 in slot 0.
  for (LONG i = 0; i < pmts.GetCount(); ++i)
    if (pmts.SelectByIndex(i)) ++types[std::clamp<LONG>(pmts.ItemDriver().lDetectorType(), 0, 6)];
  EXPECT_GT(types[1] + types[2] + types[3], 0);
  LONG normal = -1, monitor = -1, transmission = -1;
  CComVariant done;
  // Automation passes arguments last to first, so the list runs transmission, monitor, normal for
  // a method that takes them the other way round. Swapping them would compare the counts with the
  // wrong types.
  ASSERT_EQ(Call(info, 1, DISPATCH_METHOD, {RefI4(&transmission), RefI4(&monitor), RefI4(&normal)}, &done), S_OK);
  EXPECT_EQ(done.boolVal, VARIANT_TRUE);
  EXPECT_EQ(normal, types[1]);
  EXPECT_EQ(monitor, types[2]);
  EXPECT_EQ(transmission, types[3]);
  // Each pair joins a member of the information object with the slot of the tally it must equal,
  // so member 25 is held against types[4].
  for (const auto& [member, type] : {std::pair{25, 4}, std::pair{27, 5}, std::pair{32, 6}}) {
    LONG count = -1;
    ASSERT_EQ(Call(info, member, DISPATCH_METHOD, {RefI4(&count)}, &done), S_OK) << member;
    EXPECT_EQ(count, types[type]) << "detectors of type " << type;
  }

  // The tube slider and the system state, live through the main connection.
  LONG state = -1, kind = -1;
  CComVariant known;
  ASSERT_EQ(Call(info, 21, DISPATCH_METHOD, {RefI4(&kind), RefI4(&state)}, &known), S_OK);
  EXPECT_EQ(known.vt, VT_I2);
  EXPECT_EQ(number(info, 9, DISPATCH_METHOD), state);
  // The value 1 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so an output the call left
  // untouched fails the check below.
  VARIANT_BOOL exchange = 1, mirrorX = 1, mirrorY = 1;
  EXPECT_EQ(Call(info, 34, DISPATCH_METHOD, {RefBool(&mirrorY), RefBool(&mirrorX), RefBool(&exchange)}, nullptr),
            S_OK);
  for (VARIANT_BOOL flag : {exchange, mirrorX, mirrorY}) EXPECT_TRUE(flag == VARIANT_TRUE || flag == VARIANT_FALSE);
  CComPtr<IKqvInfo> typed;
  info->QueryInterface(IID_IKqvInfo, reinterpret_cast<void**>(&typed));
  // The typed interface lets a null pointer be passed for one output directly; the call must then
  // answer kNullOutPointer even though the other two are usable.
  EXPECT_EQ(typed->GetImageAxisState(&exchange, nullptr, &mirrorY), kNullOutPointer);

  // The constants: fixed texts and limits, the channels per track asked of the scan controller.
  const struct {
    DISPID member;
    WORD flags;
    const char* text;
  } words[] = {{1, DISPATCH_PROPERTYGET, "Drav"},
               {2, DISPATCH_PROPERTYGET, "Ulvi"},
               {3, DISPATCH_PROPERTYGET, "Baseport"},
               {4, DISPATCH_PROPERTYGET, "Sideport"},
               {9, DISPATCH_METHOD, "None"}};
  for (const auto& w : words) {
    CComVariant value;
    ASSERT_EQ(Call(constants, w.member, w.flags, {}, &value), S_OK) << w.text;
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(yrel::com::BstrToUtf8(value.bstrVal), w.text);
  }
  const std::pair<DISPID, LONG> limits[] = {{6, 8}, {7, 6}, {8, 1}, {10, 1}, {11, 4}};
  for (const auto& [member, limit] : limits) EXPECT_EQ(number(constants, member, DISPATCH_PROPERTYGET), limit) << member;
  CComPtr<IDispatch> scan;
  scan.Attach(kqv->GetDarvo().Document().Rastrion());
  CComPtr<IYrelScanHardwareInfo> hardwareInfo;
  ASSERT_EQ(scan->QueryInterface(IID_IYrelScanHardwareInfo, reinterpret_cast<void**>(&hardwareInfo)), S_OK);
  LONG perTrack = 0;
  ASSERT_EQ(hardwareInfo->GetNumberDetectorsPerTrack(&perTrack), S_OK);
  EXPECT_GT(perTrack, 0);
  // The limit is not a fixed number in the test: it is asked of the scan controller directly,
  // checked to be above zero, and then compared.
  EXPECT_EQ(number(constants, 5, DISPATCH_PROPERTYGET), perTrack);
}

TEST_F(Session, TheInformationsLiveMembersAnswerNothingBeforeTheLogInAndTheSystemStateSwitchesTheBeamPathAfter) {
  ASSERT_TRUE(kqv->Initialize(nullptr));
  CComPtr<IDispatch> info;
  info.Attach(CoKqvInfo::Create(kqv));
  ASSERT_TRUE(info);
  auto number = [&](DISPID member, std::vector<CComVariant> args = {}) {
    CComVariant value;
    EXPECT_EQ(Call(info, member, DISPATCH_METHOD, args, &value), S_OK) << member;
    // Takes both 16-bit and 32-bit answers, since the members read here do not all use one type.
    // Any other type gives -1, which none of the expected values equals.
    return value.vt == VT_I2 ? LONG(value.iVal) : value.vt == VT_I4 ? value.lVal : -1L;
  };

  // Before the log-in: no main connection, neutral answers with S_OK.
  LONG normal = -1, monitor = -1, transmission = -1;
  CComVariant done;
  ASSERT_EQ(Call(info, 1, DISPATCH_METHOD, {RefI4(&transmission), RefI4(&monitor), RefI4(&normal)}, &done), S_OK);
  EXPECT_EQ(done.boolVal, VARIANT_TRUE);
  // The counts start at -1, so outputs left untouched would add up to -3 and not to 0.
  EXPECT_EQ(normal + monitor + transmission, 0);
  EXPECT_EQ(number(9), 0) << "tube slider";
  EXPECT_EQ(number(24), 0) << "no hardware busy";
  EXPECT_EQ(number(22, {CComVariant(LONG(1))}), 0) << "no system state can be set";
  LONG state = -1, kind = -1;
  EXPECT_EQ(number(21, {RefI4(&kind), RefI4(&state)}), 0);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(kind, 0);
  CComVariant firmware;
  ASSERT_EQ(Call(info, 8, DISPATCH_METHOD, {CComVariant("Dsp1")}, &firmware), S_OK);
  EXPECT_EQ(firmware.vt, VT_BSTR);
  // SysStringLen answers 0 for a null string too, so both forms of an empty BSTR pass.
  EXPECT_EQ(SysStringLen(firmware.bstrVal), 0u);

  // Logged in without the hardware (the tube slider moves at once): the state
  // is set at the hardware and the beam path follows it, no scan running.
  ASSERT_TRUE(kqv->LoginEx(1, DatabasePath().c_str()));
  CTools& tools = kqv->GetTools();
  for (LONG wanted : {3L, 1L}) {
    // Emptied in each round, so the list compared below holds just the call this one change of
    // state caused.
    tools.ClearCalls();
    EXPECT_EQ(number(22, {CComVariant(wanted)}), 1) << wanted;
    EXPECT_EQ(tools.Calls(), std::vector<std::string>{"ApplyBeampathState(0," + std::to_string(wanted) + ")"});
    // Both are set back so that the values of the round before cannot pass for a fresh answer.
    state = kind = -1;
    EXPECT_NE(number(21, {RefI4(&kind), RefI4(&state)}), 0);
    EXPECT_EQ(state, wanted) << "read back through the hardware server";
    EXPECT_EQ(number(9), wanted) << "the tube slider's state is the system state";
  }
  EXPECT_EQ(number(24), 0) << "the idle instrument is not busy";
}

TEST_F(Session, LogOutHandsTheDataServersLaserOptionToTheLasersOffOnExitSetting) {
  constexpr DISPID kAllLaserOffOnExit = 1;
  // Both settings go through a whole log-in and log-out, so that handing over 0 is checked as well
  // as handing over 1.
  for (SHORT option : {SHORT(1), SHORT(0)}) {
    ASSERT_TRUE(kqv->LoginEx(0, DatabasePath().c_str()));
    // The server's lasers behind a watch that notes what the host puts there.
    COleDispatchDriver& lasers = kqv->GetHardware().Lasers().CollectionDriver();
    ASSERT_TRUE(lasers.m_lpDispatch);
    CComPtr<yrel::com::testing::DispatchInterposer> watch;
    watch.Attach(yrel::com::testing::DispatchInterposer::Create(lasers.m_lpDispatch));
    lasers.m_lpDispatch->Release();
    // Puts the watch in the place of the server's collection inside the host's driver. The watch
    // is made from the old pointer before the driver's reference to it is released. It then needs
    // two references, the test's and the driver's, so that its log can still be read after the
    // log-out has let go of the lasers.
    lasers.m_lpDispatch = watch;
    watch->AddRef();  // the driver's reference
    kqv->GetOptions().SetShutdownLaserOffOnExit(option);
    // The option is read back because the stored form need not be the number that was set. Only
    // zero or not zero is compared with the input, and the stored form is what the lasers must
    // receive.
    const SHORT stored = kqv->GetOptions().GetShutdownLaserOffOnExit();  // the data server's form of it
    EXPECT_EQ(stored != 0, option != 0);
    EXPECT_EQ(watch->CountCalls(kAllLaserOffOnExit), 0) << "only the log-out hands it over";
    ASSERT_TRUE(kqv->Logout());
    std::vector<std::string> puts;
    for (const auto& call : watch->Log())
      if (call.dispid == kAllLaserOffOnExit && call.kind == DISPATCH_PROPERTYPUT) puts.push_back(call.arguments.at(0));
    EXPECT_EQ(puts, std::vector<std::string>{std::to_string(stored)}) << "the option, once, before the lasers go";
  }
}

TEST_F(Session, LogOutAsksAboutModifiedRecordingsAndTheEndReleasesTheDataServer) {
  ASSERT_TRUE(kqv->LoginEx(1, nullptr));
  ASSERT_EQ(MakeUnsavedRecording(), 1) << "a recording window";
  Shown();

  // The answer is laid ready before the log-out, which asks its question during the call. Cancel
  // must stop the log-out and leave both the log-in and the attached hardware in place.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDCANCEL}});
  EXPECT_FALSE(kqv->Logout()) << "the user kept the recording";
  auto asked = Shown();
  ASSERT_FALSE(asked.empty());
  EXPECT_NE(asked.front().find("Save"), std::string::npos) << asked.front();
  EXPECT_TRUE(kqv->IsLoggedIn());
  EXPECT_TRUE(kqv->IsHardwareAttached());

  // With No the recording is given up unsaved and the same log-out now runs to its end.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDNO}});
  EXPECT_TRUE(kqv->Logout());
  EXPECT_FALSE(kqv->IsLoggedIn());
  EXPECT_FALSE(kqv->IsHardwareAttached());
  EXPECT_EQ(kqv->GetHardware().Document().m_lpDispatch, nullptr);
  EXPECT_FALSE(app->IsEventDeliveryEnabled()) << "no event between a log-out and the next log-in";
  EXPECT_TRUE(kqv->Logout()) << "not logged in: nothing to do";

  // TearDown calls UnInitialize again on the same object, so the call has to bear being repeated.
  EXPECT_TRUE(kqv->UnInitialize());
  EXPECT_EQ(kqv->GetDarvo().Document().m_lpDispatch, nullptr);
  EXPECT_TRUE(kqv->IsInitDone()) << "the flag stays while the library is loaded";
  EXPECT_NE(kqv->GetMicroscopeController(), nullptr) << "the stand controller stays held";
}

}  // namespace
