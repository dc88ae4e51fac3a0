// A client's view of the hardware server: it creates "Ketra.Document" by
// ProgID, boots the simulated instrument from the default configuration
// database and scans through the electronics unit's grab buffers.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <atomic>
#include <fstream>
#include <vector>

#include "interfaces/hardware/IAmplifier.h"
#include "interfaces/hardware/ICamera.h"
#include "interfaces/hardware/IDAC.h"
#include "interfaces/hardware/IDIO.h"
#include "interfaces/hardware/IFirmwareParameter.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/IIntegrator.h"
#include "interfaces/hardware/IPhotoDetector.h"
#include "interfaces/hardware/IScanner.h"
#include "interfaces/hardware/IServo.h"
#include "interfaces/hardware/IShutter.h"
#include "interfaces/hardware/IFilter.h"
#include "interfaces/hardware/IFiltersets.h"
#include "interfaces/hardware/ICollim.h"
#include "interfaces/hardware/IObjRev.h"
#include "interfaces/hardware/ILaser.h"
#include "interfaces/hardware/ILaserLines.h"
#include "interfaces/hardware/IPinhole.h"
#include "interfaces/hardware/ISwitch.h"
#include "interfaces/hardware/IStatus.h"
#include "interfaces/hardware/IVideoSwitch.h"
#include "interfaces/hardware/IInterfaces.h"
#include "interfaces/hardware/ISystemInfo.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/com/DispatchCall.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/KeptRegistryTree.h"
#include "platform/com/Bstr.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/instrument/InstrumentFiles.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/instrument/Specimen.h"
#include "platform/instrument/SpecimenDetection.h"
#include "platform/instrument/SpecimenGeometry.h"
#include "platform/instrument/SpecimenSpectra.h"
#include "platform/base/WinError.h"
#include "platform/dao/Dao.h"
#include "platform/registry/Registry.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "platform/base/PathLayer.h"
#include "platform/win/Accelerators.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/IconMessages.h"
#include "platform/win/ListBoxExtent.h"
#include "platform/win/SystemMenu.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/testing/TestHome.h"

namespace {

using yrel::hardware::testing::KeptRegistryTree;
using yrel::instrument::SimulatedBoard;

// Reads one value below the vendor key and returns it as text. A missing key, a missing value and
// an empty text all come back as "", so a caller that must tell them apart passes `present`, which
// is cleared first and set only after a successful read.
std::string RegistryText(HKEY root, const char* subkey, const char* name, bool* present = nullptr) {
  HKEY key = nullptr;
  std::string value;
  if (present) *present = false;
  if (RegOpenKeyExA(root, (std::string("Software\\Gorm Kvist Pelm GmbH\\") + subkey).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return value;
  char text[1024] = {};
  // One byte of the zeroed buffer is held back, so the text ends in a zero even if the stored
  // value carries none. A value longer than the 1023 bytes offered makes the query fail and reads
  // like an absent one.
  DWORD size = sizeof(text) - 1, type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS) {
    if (present) *present = true;
    // A number is returned in decimal, so tests can keep texts and numbers in one table of
    // expected strings: the DWORD 400 compares equal to "400".
    value = type == REG_DWORD ? std::to_string(*reinterpret_cast<DWORD*>(text)) : std::string(text);
  }
  RegCloseKey(key);
  return value;
}

// Creates the key when it is not there, so a test can prepare settings before any server code has
// run. The ASSERT leaves only this helper; the calling test goes on and has to notice the missing
// setting by its own checks.
void SetRegistryText(HKEY root, const char* subkey, const char* name, const std::string& text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, (std::string("Software\\Gorm Kvist Pelm GmbH\\") + subkey).c_str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size()));
  RegCloseKey(key);
}

// The DWORD counterpart of SetRegistryText. Writing under a name that already holds a text
// replaces its type as well as its value.
void SetRegistryLong(HKEY root, const char* subkey, const char* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, (std::string("Software\\Gorm Kvist Pelm GmbH\\") + subkey).c_str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(key);
}

// Makes sure a value is absent. A key that cannot be opened or a value that is not there is
// accepted silently, because the tests use this to set up the "never written" state whatever was
// there before.
void DeleteRegistryValue(HKEY root, const char* subkey, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, (std::string("Software\\Gorm Kvist Pelm GmbH\\") + subkey).c_str(), 0, KEY_ALL_ACCESS,
                    &key) != ERROR_SUCCESS)
    return;
  RegDeleteValueA(key, name);
  RegCloseKey(key);
}

// Hands the documents what the server posted to its main window.
void Pump() {
  // The peek covers the calling thread's own queue and stops once that is empty; it does not wait
  // for messages still to come. A test that expects a forwarded event therefore calls Pump in a
  // loop with short sleeps, or after the boot is known to be over.
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Records the events the document forwards (DISPID 2 of the event handler).
class EventRecorder : public CComObjectRootEx<CComMultiThreadModel>, public IDispatch {
 public:
  // The event interface is answered with the plain IDispatch pointer. A connection point that asks
  // a sink for IID__IHardwareEvent during Advise thus gets this object's Invoke without the
  // recorder implementing a separate interface.
  BEGIN_COM_MAP(EventRecorder)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY_IID(IID__IHardwareEvent, IDispatch)
  END_COM_MAP()
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  // No type information and no name lookup are offered, so a source has to call Invoke with the
  // DISPID it already knows.
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Automation passes arguments last to first: with four of them rgvarg[3] is the event number,
  // rgvarg[2] the object's name and rgvarg[1] the property number. Any other DISPID or argument
  // count is turned away before the array is touched.
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    if (id != 2 || !params || params->cArgs != 4) return DISP_E_BADPARAMCOUNT;
    // Events can come in on a server thread while the test thread reads the list, for instance the
    // abort of a cancelled boot, which a directly advised sink receives while the test merely
    // sleeps.
    std::lock_guard<std::mutex> guard(lock);
    // The event is recorded before its type tags are looked at, so a wrongly typed one still
    // appears in the list and is counted in wronglyTyped besides.
    events.push_back({params->rgvarg[3].lVal, yrel::com::BstrToUtf8(params->rgvarg[2].bstrVal)});
    // Event and property numbers are 32-bit integers.
    if (params->rgvarg[3].vt != VT_I4 || params->rgvarg[1].vt != VT_I4) ++wronglyTyped;
    return S_OK;
  }
  // Returns a copy taken under the lock, so callers can iterate, filter and erase at leisure while
  // further events arrive.
  std::vector<std::pair<long, std::string>> Events() {
    std::lock_guard<std::mutex> guard(lock);
    return events;
  }
  // Counts exact pairs of event number and object name. The same event from another object does
  // not count, which lets a test follow one device while others report too.
  size_t Count(long event, const std::string& object) {
    std::lock_guard<std::mutex> guard(lock);
    return size_t(std::count(events.begin(), events.end(), std::make_pair(event, object)));
  }
  // Public like the list it guards, because one test empties `events` directly between two moves
  // and has to hold this lock while doing so.
  std::mutex lock;
  std::vector<std::pair<long, std::string>> events;
  int wronglyTyped = 0;
};

// Gives each test its own COM session, a reset simulated board, a fresh document and a recorder
// installed as the document's event handler. SetUp builds these in order of dependence and
// TearDown takes them down the other way round. The helpers boot the instrument and fetch its
// objects through the document, as a client would. The tests share the installed files, so one
// that edits the default database puts its change back or works on a database file of its own.
class KetraServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The instrument as it is installed, with the lasers' exit time its
    // running argon laser reads at boot.
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
  }
  void SetUp() override {
    // What a test sets, and what its server keeps for the next session,
    // stays with that test.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
      settings.push_back(std::make_unique<KeptRegistryTree>(root, "Software\\Gorm Kvist Pelm GmbH"));
    // S_OK is demanded rather than any success code: CoInitialize returns S_FALSE if COM is
    // already initialised on this thread, which would mean that an earlier test left its session
    // open.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // Registration has to come before the ProgID can be resolved. It runs after the registry
    // keepers were made, so the keys it writes under the vendor key are undone with the test.
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
    // The board is one object for the whole process and would otherwise bring the loaded program,
    // injected faults and command log of the previous test into this one.
    SimulatedBoard::Instance().Reset();
    ASSERT_EQ(document.CoCreateInstance(u"Ketra.Document"), S_OK);
    CComObject<EventRecorder>* recorder = nullptr;
    ASSERT_EQ(CComObject<EventRecorder>::CreateInstance(&recorder), S_OK);
    // CreateInstance hands out the object with a reference count of zero. This assignment takes
    // the first reference and thereby keeps the recorder alive for the fixture.
    events = recorder;
    VARIANT_BOOL set = VARIANT_FALSE;
    ASSERT_EQ(document->bOleSetEventHandler(events, &set), S_OK);
    EXPECT_EQ(set, VARIANT_TRUE);
  }
  void TearDown() override {
    yrel::platform::ClearUiScript();
    // The document can be null if SetUp gave up early. Otherwise the instrument is shut down
    // first, while the document and COM still exist, so that a boot or device thread does not
    // outlast the session. Shutting down when nothing is booted is accepted.
    if (document) {
      VARIANT_BOOL ok;
      document->bBootAll(0, &ok);
    }
    // Both pointers are emptied by hand because the fixture's members are destroyed after
    // TearDown, when COM is already uninitialised. Letting go of the server's objects also comes
    // before CoFreeUnusedLibraries, which can unload a library only when no object of it is in
    // use.
    document.Release();
    events.Release();
    CoFreeUnusedLibraries();
    CoUninitialize();
    // Last of all, because the shutdown itself writes settings, among them the laser's exit time.
    // Putting the registry back any earlier would leave those values for the next test.
    settings.clear();
  }
  CComBSTR Database() const { return CComBSTR((yrel::testing::TestHome() + "/Database/KetraHardware.mdb").c_str()); }
  // Polls up to 5000 times with 2 ms of sleep, about ten seconds, and returns false if the boot is
  // still not complete. The queue is pumped once at the end, so the events posted during the boot
  // have reached the recorder when this returns.
  bool WaitForBoot() {
    VARIANT_BOOL complete = VARIANT_FALSE;
    for (int i = 0; i < 5000 && !complete; ++i) {
      document->bIsBootComplete(&complete);
      if (!complete) Sleep(2);
    }
    Pump();
    return complete == VARIANT_TRUE;
  }
  // Boots the default instrument on a reset CAN bus; the system object, or
  // null when the boot failed.
  CComQIPtr<IHardware> BootedHardware() {
    // The reset has to come before the boot, since the devices talk to their nodes while they
    // start. A test that wants a prepared node value or fault sets it after its own reset and
    // boots by hand instead of calling this helper.
    yrel::instrument::CanGateway::Instance().Reset();
    VARIANT_BOOL ok = VARIANT_FALSE;
    CComPtr<IDispatch> hardware;
    if (document->bBootAllWithDatabase(1, Database(), &ok) != S_OK || !WaitForBoot() ||
        document->pHardwareObjects(&hardware) != S_OK)
      return nullptr;
    return CComQIPtr<IHardware>(hardware.p);
  }
  // Walks from the document to the unit named "Dsp1" as a client does: hardware object, unit
  // collection, item by name. The checks are EXPECT because gtest's ASSERT cannot be used in a
  // function that returns a value, so callers assert the returned pointer themselves.
  CComPtr<IYrelDsp> Dsp1() {
    CComPtr<IDispatch> hardware;
    EXPECT_EQ(document->pHardwareObjects(&hardware), S_OK);
    CComQIPtr<IHardware> root(hardware.p);
    EXPECT_TRUE(root);
    CComPtr<IDispatch> collection;
    EXPECT_EQ(root->get_pDsps(&collection), S_OK);
    CComQIPtr<IYrelDsps> dsps(collection.p);
    EXPECT_TRUE(dsps);
    CComPtr<IYrelDsp> dsp;
    if (dsps) EXPECT_EQ(dsps->ItemFromName(CComBSTR(u"Dsp1"), &dsp), S_OK);
    return dsp;
  }

  CComPtr<IKetra> document;
  CComPtr<CComObject<EventRecorder>> events;
  // One keeper for each of the two registry roots. Each remembers the vendor tree when it is made
  // and puts it back when it is destroyed, so clearing this vector is what restores the settings.
  std::vector<std::unique_ptr<KeptRegistryTree>> settings;
};

// Boots with the threaded call, checks the progress events that arrived during the boot, then
// drives the electronics unit directly through a short continuous scan. It needs no detector or
// laser set up, because it counts bytes and leaves the pixel values alone.
TEST_F(KetraServerTest, ThreadedBootReportsProgressAndScansTheSpecimen) {
  VARIANT_BOOL started = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &started), S_OK);
  ASSERT_EQ(started, VARIANT_TRUE);
  ASSERT_TRUE(WaitForBoot());
  LONG mode = 0;
  document->lBootMode(&mode);
  EXPECT_EQ(mode, 1);
  auto progress = events->Events();
  // Devices report their state while they start (the focus its position, the servos their first moves).
  EXPECT_NE(std::find(progress.begin(), progress.end(), std::pair<long, std::string>{5, "Focus"}), progress.end());
  // Event 21 is the announcement of a boot step. The devices' own events arrive mixed in with
  // them, so the others are removed before order and number are compared.
  progress.erase(std::remove_if(progress.begin(), progress.end(), [](const auto& e) { return e.first != 21; }),
                 progress.end());
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), (std::pair<long, std::string>{21, "Ketra Interfaces"}));
  // Every boot step is announced, built or not, the cameras' with their table.
  EXPECT_EQ(progress.size(), 33u);
  EXPECT_EQ(progress.back(), (std::pair<long, std::string>{21, "Microscope"}));
  double percent = -2;
  document->dGetBootPercent(nullptr, &percent);
  EXPECT_EQ(percent, 0.0);  // the counter is reset after a threaded boot
  EXPECT_TRUE(SimulatedBoard::Instance().ProgramRunning());

  CComPtr<IYrelDsp> dsp = Dsp1();
  ASSERT_TRUE(dsp);
  // The flag starts at the opposite of the expected answer, here and in many checks below, so a
  // call that returns without writing its result fails the test.
  VARIANT_BOOL simulated = VARIANT_TRUE;
  dsp->IsSimulation(&simulated);
  EXPECT_EQ(simulated, VARIANT_FALSE);
  // The grab buffers are a second interface of the same unit object, reached by QueryInterface.
  CComQIPtr<IYrelDspGrabBuffers> grab(dsp.p);
  ASSERT_TRUE(grab);
  ASSERT_EQ(dsp->SetTrackCount(1, 0, 0, 0, 0), S_OK);
  ASSERT_EQ(dsp->SetMultiplexer(0, 0, -1, -1, -1), S_OK);
  ASSERT_EQ(dsp->SetScanFrequency(1000.0, 1.0), S_OK);
  // A field of 128 pixels by 16 lines. With tracks, multiplexer and frequency set above, this
  // completes what the test configures before the scan starts.
  ASSERT_EQ(dsp->SetScanField(4095, 2048, 128, 1, 0, 0, 1.0f, 4095, 2048, 16, 1, 0, 0, 1.0f, 0, 0, 1, 1, 1.0f, 1, 1, 0,
                              0, 0, 0, 0),
            S_OK);
  ASSERT_EQ(dsp->StartScan(SCANFLAG_CONTINUOUS), S_OK);
  long total = 0;
  // A buffer's size is the server's choice, so the loop adds up what arrives until 2 * 128 * 16 =
  // 4096 bytes are there. The limit of 50 buffers ends the test if the scan delivers too little.
  for (int i = 0; i < 50 && total < 2 * 128 * 16; ++i) {
    long bytes = 0, stamps = 0, handle = 0;
    void* data = nullptr;
    ASSERT_EQ(grab->WaitForNextGrabBuffer(10.0, &bytes, &data, &stamps, &handle), S_OK);
    total += bytes;
    // Each buffer is given back by its handle before the next wait. Its data pointer is not used
    // after this.
    ASSERT_EQ(grab->ReleaseGrabBuffer(handle), S_OK);
  }
  EXPECT_GE(total, 2 * 128 * 16);
  EXPECT_EQ(dsp->StopScan(), S_OK);
}

// A minute of the booted default instrument, on line and off line, under
// the manual clock: the update thread's rounds over the polled devices (the
// filter wheel, the sliders, the objective revolver) and its update events
// leave nothing in the error log.
TEST_F(KetraServerTest, TheBootedDefaultInstrumentRunsAMinuteWithoutErrors) {
  const std::string log = yrel::testing::TestHome() + "/Error.log";
  for (LONG mode : {1, 2}) {
    SCOPED_TRACE(mode);
    VARIANT_BOOL ok = VARIANT_FALSE;
    // The previous system goes down before the log is removed, so nothing it writes while stopping
    // lands in the log of the next mode. On the first pass there is no system yet and the call
    // merely succeeds.
    ASSERT_EQ(document->bBootAll(0, &ok), S_OK);
    std::filesystem::remove(log);
    SimulatedBoard::Instance().Reset();
    yrel::instrument::CanGateway::Instance().Reset();
    ASSERT_EQ(document->bBootAllWithDatabase(mode, Database(), &ok), S_OK);
    ASSERT_TRUE(WaitForBoot());
    CComPtr<IDispatch> hardware, linesObject;
    ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
    CComQIPtr<IHardware> root(hardware.p);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->get_pLaserLines(&linesObject), S_OK);
    CComQIPtr<ILaserLines> lines(linesObject.p);
    ASSERT_TRUE(lines);
    {
      // The manual clock exists only in this block. The boot before it and the message pumping
      // after it run on real time.
      yrel::platform::ManualClock clock;
      // 1200 steps of 50 ms make the minute of instrument time, though the test takes only as long
      // as the threads need for their work.
      for (int step = 0; step < 1200; ++step) {
        clock.Advance(50);
        // Holds the test until a thread is waiting on the clock again. Without this the clock
        // would race ahead, and the update thread would see a few large jumps instead of its
        // regular rounds.
        ASSERT_TRUE(clock.WaitForTimedWaiters(1));
        // A scan's start asks whether any line is still settling.
        if (step % 100 == 0) {
          SHORT busy = -1;
          ASSERT_EQ(lines->bIsBusy(&busy), S_OK);
          EXPECT_EQ(busy, 0);
        }
      }
    }
    Pump();
    // Below the log's head each report names its object, then says what failed.
    std::ifstream in(log);
    std::string line, reports;
    // The flag is updated in the loop's step, after the body has handled a line, so inside the
    // body it speaks of the line before. "Object: X" is taken for its own prefix, the text after
    // it because the flag is now set, and the separator that follows is dropped.
    for (bool report = false; std::getline(in, line); report = line.rfind("Object:", 0) == 0)
      if (report || line.rfind("Object:", 0) == 0) reports += line + "\n";
    EXPECT_EQ(reports, "") << "the error log of boot mode " << mode;
  }
}

// Walks through the three kinds of boot and checks how much of the system each one makes. Mode 1
// loads the board's program, mode 2 makes the devices without it, and mode 3 stops after the
// database, with system information but neither electronics unit nor interface objects.
TEST_F(KetraServerTest, EachBootModeEndsWhereItShould) {
  struct Case {
    LONG mode;
    bool unitProgram;  // the board's program was loaded
    bool dsps;         // the electronics unit collection exists
  } cases[] = {{1, true, true}, {2, false, true}, {3, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(document->bBootAll(0, &ok), S_OK);  // the previous unit stops first
    SimulatedBoard::Instance().Reset();
    ASSERT_EQ(document->bBootAllWithDatabase(c.mode, Database(), &ok), S_OK);
    ASSERT_EQ(ok, VARIANT_TRUE);
    ASSERT_TRUE(WaitForBoot());
    EXPECT_EQ(SimulatedBoard::Instance().ProgramRunning(), c.unitProgram);
    CComPtr<IDispatch> hardware;
    document->pHardwareObjects(&hardware);
    CComQIPtr<IHardware> root(hardware.p);
    CComPtr<IDispatch> collection;
    EXPECT_EQ(root->get_pDsps(&collection), c.dsps ? S_OK : E_NOINTERFACE);
    // Emptied before it is used as an output again: a CComPtr expects to be null when its address
    // is taken, since a reference it still held would be lost.
    collection.Release();
    // The video switch collection is there with the electronics unit.
    EXPECT_EQ(root->get_pVideoSwitches(&collection), c.dsps ? S_OK : E_NOINTERFACE);
    collection.Release();
    // The Rastrion collection is absent in all three modes, so its getter is expected to fail even
    // where the other collections exist.
    EXPECT_EQ(root->get_pRastrion(&collection), E_NOINTERFACE);
    CComPtr<IDispatch> interfaces;
    // The database-only boot has no interface objects.
    EXPECT_EQ(root->get_pInterfaces(&interfaces), c.dsps ? S_OK : E_NOINTERFACE);
    CComPtr<IDispatch> system;
    EXPECT_EQ(root->get_pSystemInfo(&system), S_OK);  // database only has it too
    if (c.dsps) {
      CComQIPtr<ISystemInfo> info(system.p);
      ASSERT_TRUE(info);
      BSTR text = nullptr;
      info->strSystemVersion(&text);
      EXPECT_EQ(yrel::com::BstrToUtf8(text), "YREL simulated confocal");
      SysFreeString(text);
      BSTR unit = yrel::com::BstrFromUtf8("DSP");
      // The system information must report the same firmware text as the unit itself, and not the
      // placeholder that an unsupported unit name would give. `text` can be reused because the
      // previous string was freed just above.
      info->strFirmwareVersion(unit, &text);
      SysFreeString(unit);
      BSTR expected = nullptr;
      Dsp1()->GetFirmwareVersion(&expected);
      EXPECT_EQ(yrel::com::BstrToUtf8(text), yrel::com::BstrToUtf8(expected));
      EXPECT_NE(yrel::com::BstrToUtf8(text), "Not implemented");
      SysFreeString(text);
      SysFreeString(expected);
      SHORT yes = -1;
      info->bIsUlvi(&yes);
      EXPECT_EQ(yes, 1);
      info->bIsFCS(&yes);
      EXPECT_EQ(yes, 1) << "the default instrument has an FCS unit";
    }
    if (c.mode == 2) {
      CComPtr<IYrelDsp> dsp = Dsp1();
      VARIANT_BOOL simulated = VARIANT_FALSE;
      dsp->IsSimulation(&simulated);
      EXPECT_EQ(simulated, VARIANT_TRUE);
    }
  }
  // After the last mode the document is shut down explicitly, and the reported boot mode goes back
  // to 0, the value that stands for no running system.
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAll(0, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  LONG mode = -1;
  document->lBootMode(&mode);
  EXPECT_EQ(mode, 0);
}

// Asks the root object and its interface collection for the services that belong to no single
// device: image orientation, links, dummy query, database access, update events and the overall
// busy state. The one field it changes in the shared database is written back at the end.
TEST_F(KetraServerTest, DirectoryServicesAnswerFromTheBootedInstrument) {
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> hardware;
  document->pHardwareObjects(&hardware);
  CComQIPtr<IHardware> root(hardware.p);
  ASSERT_TRUE(root);

  // The fixture is an Ulvi stand on the base port: flip mode 4 exchanges the axes.
  ASSERT_EQ(root->SetImageFlipMode(4), S_OK);
  LONG mode = -1;
  EXPECT_EQ(root->GetImageFlipMode(&mode), S_OK);
  EXPECT_EQ(mode, 4);
  BOOL exchange = -1, mirrorX = -1, mirrorY = -1;
  ASSERT_EQ(root->GetImageAxisState(&exchange, &mirrorX, &mirrorY), S_OK);
  EXPECT_EQ(exchange, 1);
  EXPECT_EQ(mirrorX, 0);
  EXPECT_EQ(mirrorY, 1);
  // An unknown flip mode is accepted when it is set; it shows only when the axis state is asked
  // for, which then fails instead of giving a default orientation.
  ASSERT_EQ(root->SetImageFlipMode(9), S_OK);
  EXPECT_EQ(root->GetImageAxisState(&exchange, &mirrorX, &mirrorY), E_FAIL);

  // The interface objects: the link, the null device, the unit's command
  // queue, the gateway's serial line and the CAN nodes behind it, which
  // answered their version check.
  CComPtr<IDispatch> interfaces;
  ASSERT_EQ(root->get_pInterfaces(&interfaces), S_OK);
  CComQIPtr<IInterfaces> links(interfaces.p);
  ASSERT_TRUE(links);
  LONG count = 0;
  // The sum is the four fixed objects named above, the two serial lines named below, and one
  // object for each CAN node of the installation table. A node added to that table raises the
  // expected count by itself.
  links->lCount(&count);
  // And the serial lines of the RF driver and of the FCS unit's piezo stage.
  EXPECT_EQ(count, LONG(6 + yrel::instrument::CanNodes().size()));
  for (const char16_t* name : {u"COM1", u"CAN1", u"CAN2", u"CANH", u"CANI", u"CANO", u"COM9"}) {
    CComPtr<IDispatch> line;
    ASSERT_EQ(links->pItem(CComVariant(name), &line), S_OK);
    // A collection and its items share one interface type in this server. The same IInterfaces
    // that looks up names also answers strStatus for a single link.
    CComQIPtr<IInterfaces> object(line.p);
    ASSERT_TRUE(object);
    CComBSTR status;
    ASSERT_EQ(object->strStatus(&status), S_OK);
    EXPECT_EQ(yrel::com::BstrToUtf8(status), "connected");
  }
  CComPtr<IDispatch> item;
  ASSERT_EQ(links->pItem(CComVariant(u"Dsp"), &item), S_OK);
  CComQIPtr<IInterfaces> unitQueue(item.p);
  ASSERT_TRUE(unitQueue);
  SHORT rebooted = 0;
  ASSERT_EQ(unitQueue->bReboot(&rebooted), S_OK);
  EXPECT_EQ(rebooted, 1);
  SHORT exists = 0;
  unitQueue->bExists(CComBSTR(u"HCS1"), &exists);
  EXPECT_EQ(exists, 1);

  VARIANT_BOOL dummy = VARIANT_TRUE;
  EXPECT_EQ(root->bIsObjectDummy(CComBSTR(u"Dsp1"), &dummy), S_OK);
  EXPECT_EQ(dummy, VARIANT_FALSE);
  // An unknown name is not an error here: the call succeeds and answers that the object is no
  // dummy.
  EXPECT_EQ(root->bIsObjectDummy(CComBSTR(u"Nobody"), &dummy), S_OK);
  EXPECT_EQ(dummy, VARIANT_FALSE);

  // "*" reads a table's only record; a table of several records is refused.
  CComVariant value;
  ASSERT_EQ(root->get_DBValue(CComBSTR(u"Ketra System"), CComBSTR(u"*"), CComBSTR(u"*"), CComBSTR(u"ID Stand"),
                              &value),
            S_OK);
  ASSERT_EQ(value.vt, VT_BSTR);
  EXPECT_EQ(yrel::com::BstrToUtf8(value.bstrVal), "Ulvi");
  // The variant still owns the text of the previous read and is emptied before it serves as an
  // output again.
  value.Clear();
  EXPECT_EQ(root->get_DBValue(CComBSTR(u"Ketra Interfaces"), CComBSTR(u"*"), CComBSTR(u"*"), CComBSTR(u"Kind"),
                              &value),
            E_INVALIDARG);
  EXPECT_EQ(root->get_DBValue(CComBSTR(u""), CComBSTR(u"*"), CComBSTR(u"*"), CComBSTR(u"Kind"), &value),
            E_INVALIDARG);
  // A key is compared as a value: a text that reads as a condition matches
  // no record.
  EXPECT_EQ(root->get_DBValue(CComBSTR(u"Ketra Interfaces"), CComBSTR(u"ID Available"), CComBSTR(u"x' OR '1'='1"),
                              CComBSTR(u"Kind"), &value),
            E_INVALIDARG);
  EXPECT_EQ(root->get_DBValue(CComBSTR(u"Ketra Interfaces] WHERE 1=1; --"), CComBSTR(u"*"), CComBSTR(u"*"),
                              CComBSTR(u"Kind"), &value),
            E_INVALIDARG);
  // The call returns the setting it replaces, so setting TRUE twice yields 0 and then 1. The first
  // answer also shows that update events are off after a boot.
  BOOL previous = -1;
  ASSERT_EQ(root->bSetUpdateEventEnable(TRUE, &previous), S_OK);
  EXPECT_EQ(previous, 0);
  ASSERT_EQ(root->bSetUpdateEventEnable(TRUE, &previous), S_OK);
  EXPECT_EQ(previous, 1);
  LONG interval = 0;
  ASSERT_EQ(root->get_UpdateEventIntervalms(&interval), S_OK);
  EXPECT_EQ(interval, 500);
  ASSERT_EQ(root->put_UpdateEventIntervalms(250), S_OK);
  ASSERT_EQ(root->get_UpdateEventIntervalms(&interval), S_OK);
  EXPECT_EQ(interval, 250);
  // The detectors settle from their switch-off at the boot.
  VARIANT_BOOL busy = -1;
  {
    yrel::platform::ManualClock clock;
    // One second passes at once on the manual clock, instead of the test sleeping through the
    // detectors' settling time.
    clock.Advance(1000);
    EXPECT_EQ(root->bIsAnyHardwareBusy(&busy), S_OK);
  }
  EXPECT_EQ(busy, 0);
  // An empty text clears the field.
  const CComBSTR table(u"Ketra Interfaces"), column(u"ID Available"), key(u"Null"), field(u"Summary");
  CComVariant empty(u"");
  ASSERT_EQ(root->put_DBValue(table, column, key, field, empty), S_OK);
  ASSERT_EQ(root->get_DBValue(table, column, key, field, &value), S_OK);
  EXPECT_EQ(value.vt, VT_NULL);
  // Puts the field's text back. The database file is installed once for the whole suite, so an
  // emptied summary would stay there for the tests that follow.
  ASSERT_EQ(root->put_DBValue(table, column, key, field, CComVariant(u"Null device")), S_OK);
}

// Calls a member of an automation object by DISPID; args in call order.
CComVariant Call(IDispatch* object, DISPID id, std::initializer_list<CComVariant> args = {},
                 WORD flags = DISPATCH_METHOD) {
  // These are plain VARIANT copies that own nothing. The strings and objects stay in `args`, which
  // lives until the call returns, so the vector needs no clearing and nothing is freed twice.
  std::vector<VARIANT> values(args.begin(), args.end());
  CComVariant result;
  EXPECT_EQ(yrel::com::DispatchInvoke(object, id, flags, values.data(), UINT(values.size()), &result), S_OK) << id;
  // The result owns its string or object. An expression such as Call(...).bstrVal is therefore
  // good until the end of the full expression; a device that is used for longer has to be kept in
  // a variant of its own.
  return result;
}

// The three COM device collections describe their class as a type library
// would: a coclass of their own named after their collection interface,
// which is its default interface, and no event source.
TEST_F(KetraServerTest, TheComDeviceCollectionsGiveTheirClassInformation) {
  CComQIPtr<IHardware> root = BootedHardware();
  ASSERT_TRUE(root);
  // One row for each collection, with the getter as a pointer to member so that a single loop
  // covers all three. The class and interface ids are the ones the type information must report.
  struct Kind {
    const char* name;
    HRESULT (IHardware::*getter)(IDispatch**);
    CLSID clsid;
    IID collection;
  } kinds[] = {{"YrelDsps", &IHardware::get_pDsps, CLSID_YrelDsps, __uuidof(IYrelDsps)},
               {"VideoSwitches", &IHardware::get_pVideoSwitches, CLSID_VideoSwitches, __uuidof(IVideoSwitches)},
               {"Cameras", &IHardware::get_pCameras, CLSID_Cameras, __uuidof(ICameras)}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    CComPtr<IDispatch> collection;
    ASSERT_EQ((root.p->*kind.getter)(&collection), S_OK);
    CComQIPtr<IProvideClassInfo> plain(collection.p);
    CComQIPtr<IProvideClassInfo2> info(collection.p);
    ASSERT_TRUE(plain && info);
    // Starts as a real id so the check below can tell that the failing call cleared it, rather
    // than left it alone.
    GUID source = IID_IDispatch;
    EXPECT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), E_FAIL);
    EXPECT_EQ(source, GUID_NULL);
    CComPtr<ITypeInfo> coclass;
    // The window-class call's name is a macro of the window headers.
#pragma push_macro("GetClassInfo")
#undef GetClassInfo
    ASSERT_EQ(plain->GetClassInfo(&coclass), S_OK);
#pragma pop_macro("GetClassInfo")
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_COCLASS);
    EXPECT_EQ(attr->guid, kind.clsid);
    // Copied out because the attribute block belongs to the type information and must not be read
    // once it has been released on the next line.
    const WORD implemented = attr->cImplTypes;
    coclass->ReleaseTypeAttr(attr);
    BSTR name = nullptr;
    ASSERT_EQ(coclass->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(yrel::com::BstrToUtf8(name), kind.name);
    SysFreeString(name);
    ASSERT_GE(implemented, 1);
    INT flags = 0;
    // Index 0 is the first interface the coclass lists. It must carry the default flag, and the
    // reference followed below leads from it to the collection interface.
    ASSERT_EQ(coclass->GetImplTypeFlags(0, &flags), S_OK);
    EXPECT_TRUE(flags & IMPLTYPEFLAG_FDEFAULT);
    HREFTYPE ref = 0;
    ASSERT_EQ(coclass->GetRefTypeOfImplType(0, &ref), S_OK);
    CComPtr<ITypeInfo> interfaceInfo;
    ASSERT_EQ(coclass->GetRefTypeInfo(ref, &interfaceInfo), S_OK);
    ASSERT_EQ(interfaceInfo->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, kind.collection);
    interfaceInfo->ReleaseTypeAttr(attr);
  }
}

TEST_F(KetraServerTest, AClientMovesZeroesAndStopsTheFocus) {
  CComQIPtr<IHardware> root = BootedHardware();
  ASSERT_TRUE(root);
  CComPtr<IDispatch> focusCollection;
  ASSERT_EQ(root->get_pFocus(&focusCollection), S_OK);
  EXPECT_EQ(Call(focusCollection, 9).lVal, 1);  // lCount
  CComVariant item = Call(focusCollection, 11, {CComVariant(u"Focus")});
  ASSERT_EQ(item.vt, VT_DISPATCH);
  // A borrowed pointer: the variant `item` holds the reference, so it has to outlive each use of
  // `focus`.
  IDispatch* focus = item.pdispVal;
  ASSERT_TRUE(focus);
  EXPECT_EQ(yrel::com::BstrToUtf8(Call(focus, 47).bstrVal), "Focus");
  EXPECT_EQ(yrel::com::BstrToUtf8(Call(focus, 16).bstrVal), "connected");
  EXPECT_EQ(Call(focus, 26).dblVal, 0.05);  // dFocusStep

  yrel::platform::ManualClock clock;
  yrel::instrument::CanGateway::Instance().ClearLog();
  Call(focus, 1, {CComVariant(25.0)}, DISPATCH_PROPERTYPUT);
  // The lambda sleeps between its polls, and while the manual clock is in force something has to
  // move time on. RunWithClock does that until the lambda returns, and hands back the lambda's
  // result together with a second value this test ignores.
  auto [idle, waited] = yrel::hardware::testing::RunWithClock(clock, [&] {
    while (Call(focus, 25).iVal != 0) Sleep(20);  // bIsBusy
    return true;
  });
  EXPECT_TRUE(idle);
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().Focus('A')->Position(), 500);
  EXPECT_EQ(Call(focus, 1, {}, DISPATCH_PROPERTYGET).dblVal, 25.0);

  // A software zero on this stand: the user frame moves, the drive does not.
  Call(focus, 21);
  EXPECT_EQ(Call(focus, 1, {}, DISPATCH_PROPERTYGET).dblVal, 0.0);
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().Focus('A')->Position(), 500);
  LONG steps = 0;
  // An output parameter travels as a by-reference variant that points at the local variable. The
  // drive still reports 500 steps although the user position now reads 0.
  CComVariant pointer;
  pointer.vt = VT_BYREF | VT_I4;
  pointer.plVal = &steps;
  EXPECT_EQ(Call(focus, 33, {pointer}).iVal, 1);  // bGetStepPosition
  EXPECT_EQ(steps, 500);

  // The log is emptied so that the comparison sees the speed command alone: one text for the start
  // of the run.
  yrel::instrument::CanGateway::Instance().ClearLog();
  EXPECT_EQ(Call(focus, 24, {CComVariant(100.0)}).iVal, 1);  // bGoWithSpeed
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().SentTexts(), (std::vector<std::string>{"APZIV1"}));
  // A speed of zero is the stop command; afterwards the drive itself no longer moves.
  EXPECT_EQ(Call(focus, 24, {CComVariant(0.0)}).iVal, 1);
  EXPECT_FALSE(yrel::instrument::CanGateway::Instance().Focus('A')->Moving());
  EXPECT_NEAR(Call(focus, 46, {CComVariant(5.0)}).dblVal, 5.0, 1e-12);  // dCalcNearestSpeed
}

// Covers three independent device groups on one boot. They share the manual clock, so whatever has
// to wait for time to pass goes through `run`.
TEST_F(KetraServerTest, AClientMovesTheStageFindsItsMarksSwitchesTheStandAndGrabsCameraFrames) {
  CComQIPtr<IHardware> root = BootedHardware();
  ASSERT_TRUE(root);
  yrel::platform::ManualClock clock;
  auto run = [&](auto f) { return yrel::hardware::testing::RunWithClock(clock, f).first; };

  CComPtr<IDispatch> stages;
  ASSERT_EQ(root->get_pStage(&stages), S_OK);
  CComVariant item = Call(stages, 5, {CComVariant(u"Stage")});  // pItem
  ASSERT_EQ(item.vt, VT_DISPATCH);
  IDispatch* stage = item.pdispVal;
  EXPECT_EQ(yrel::com::BstrToUtf8(Call(stage, 9).bstrVal), "connected");
  run([&] {
    Call(stage, 14, {CComVariant(100.0), CComVariant(-50.0)});  // MoveToPosition
    while (Call(stage, 16).iVal != 0) Sleep(20);                // bIsBusy
    return true;
  });
  // One step is a tenth of a unit: 100.0 gives 1000 on the first axis, and -50.0 gives the -500
  // checked on the second axis further down.
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().Stage('O')->Position(0), 1000);
  EXPECT_EQ(Call(stage, 22, {CComVariant(100.0), CComVariant(-50.0)}).lVal, 1);  // lAddMark
  EXPECT_EQ(Call(stage, 22, {CComVariant(100.5), CComVariant(-50.0)}).lVal, 0);  // too near
  // The stage first leaves the mark for the origin, so standing at -500 afterwards proves a real
  // move to mark 0 and not merely a stage that had stayed there.
  run([&] {
    Call(stage, 14, {CComVariant(0.0), CComVariant(0.0)});
    while (Call(stage, 16).iVal != 0) Sleep(20);
    Call(stage, 20, {CComVariant(0L)});  // MoveToMark
    while (Call(stage, 16).iVal != 0) Sleep(20);
    return true;
  });
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().Stage('O')->Position(1), -500);
  // The refused neighbour, half a unit away from the first mark, was not stored, so one mark is
  // left.
  EXPECT_EQ(Call(stage, 21).lVal, 1);  // lMarkCount

  CComPtr<IDispatch> stand;
  ASSERT_EQ(root->get_pMicroscope(&stand), S_OK);
  const LONG before = Call(stand, 2).lVal;  // GetState
  // Asking for the state the stand already has leaves it alone and returns that same state.
  EXPECT_EQ(Call(stand, 4, {CComVariant(before), CComVariant(short(0))}).lVal, before);  // no change
  EXPECT_EQ(yrel::com::BstrToUtf8(Call(stand, 5).bstrVal), "invers");  // the default stand is inverse

  CComPtr<IDispatch> collection;
  ASSERT_EQ(root->get_pCameras(&collection), S_OK);
  CComQIPtr<ICameras> cameras(collection.p);
  ASSERT_TRUE(cameras);
  CComPtr<ICamera> camera;
  ASSERT_EQ(cameras->ItemFromName(CComBSTR(u"Kaltrix"), &camera), S_OK);
  CComQIPtr<IYrelCameraGrabBuffers> buffers(camera.p);
  ASSERT_TRUE(buffers);
  ASSERT_EQ(run([&] { return camera->StartGrab(2); }), S_OK);
  // Takes the two frames that were ordered, then waits until the camera reports that it has
  // stopped by itself. A failed or timed-out wait ends the loop early, and the frame count below
  // shows it.
  int frames = run([&] {
    int taken = 0;
    long bytes = 0, stamps = 0, handle = 0;
    void* data = nullptr;
    while (taken < 2 && buffers->WaitForNextGrabBuffer(5.0, &bytes, &data, &stamps, &handle) == S_OK) {
      // A full frame is 1300 x 1030 pixels of two bytes, 2,678,000 bytes.
      EXPECT_EQ(bytes, 1300L * 1030 * 2);
      buffers->ReleaseGrabBuffer(handle);
      ++taken;
    }
    BOOL grabbing = TRUE;
    while (camera->IsGrabbing(&grabbing) == S_OK && grabbing) Sleep(10);
    return taken;
  });
  EXPECT_EQ(frames, 2);
  long stamps = 0;
  buffers->GetNumberTimestamps(&stamps);
  EXPECT_EQ(stamps, 2);
  item.Clear();
}

// A client that moves the FCS unit's piezo stage and waits for not busy
// finds it at the target: a target still queued for the stage's move
// thread counts as busy.
TEST_F(KetraServerTest, ThePiezoStageIsBusyUntilAQueuedMoveHasArrived) {
  CComQIPtr<IHardware> root = BootedHardware();
  ASSERT_TRUE(root);
  yrel::platform::ManualClock clock;
  CComPtr<IDispatch> stages;
  ASSERT_EQ(root->get_pStage(&stages), S_OK);
  CComVariant item = Call(stages, 5, {CComVariant(u"StageP")});  // pItem
  ASSERT_EQ(item.vt, VT_DISPATCH);
  IDispatch* stage = item.pdispVal;
  ASSERT_EQ(yrel::com::BstrToUtf8(Call(stage, 9).bstrVal), "connected");
  // Reads both coordinates in one call through by-reference variants. The start values of -1 lie
  // far from each target, so an unwritten output cannot pass the comparison.
  auto position = [&] {
    double x = -1, y = -1;
    CComVariant px, py;
    px.vt = VT_BYREF | VT_R8, px.pdblVal = &x;
    py.vt = VT_BYREF | VT_R8, py.pdblVal = &y;
    Call(stage, 13, {px, py});  // ReadPosition
    return std::make_pair(x, y);
  };
  const struct {
    double x, y;
  } targets[] = {{20.0, 10.0}, {35.0, 25.0}, {5.0, 40.0}};
  for (const auto& t : targets) {
    SCOPED_TRACE(t.x);
    // Move, first busy query, waiting and reading back all happen inside one clocked run. The busy
    // query follows the move directly, at the moment when the target may still be in the queue and
    // the stage has not begun to move.
    const auto [busyAtOnce, where] = yrel::hardware::testing::RunWithClock(clock, [&] {
      Call(stage, 14, {CComVariant(t.x), CComVariant(t.y)});  // MoveToPosition
      const bool busy = Call(stage, 16).iVal != 0;            // bIsBusy
      // At most 1000 polls of 20 ms, twenty seconds on the manual clock, so a stage that stays
      // busy ends in a failed position check instead of a hang.
      for (int i = 0; i < 1000 && Call(stage, 16).iVal != 0; ++i) Sleep(20);
      return std::make_pair(busy, position());
    }).first;
    EXPECT_TRUE(busyAtOnce) << "the move is queued";
    EXPECT_NEAR(where.first, t.x, 0.01);
    EXPECT_NEAR(where.second, t.y, 0.01);
  }
  item.Clear();
}

// Adds an objective, changes it, has the catalogue read its table again and finds the change
// there, which proves that the edit went to the database and not just to the object in memory. The
// final delete also leaves the shared database with as many entries as before.
TEST_F(KetraServerTest, AClientEditsTheObjectiveCatalogue) {
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IHardware> root(hardware.p);
  ASSERT_TRUE(root);
  CComPtr<IDispatch> catalogue;
  ASSERT_EQ(root->get_pPotentialObjectives(&catalogue), S_OK);
  const LONG before = Call(catalogue, 13).lVal;  // lCount
  EXPECT_GE(before, 1);
  EXPECT_EQ(Call(catalogue, 20, {CComVariant(u"Customer's 25x")}).iVal, 1);  // bAddObjective
  CComVariant entry = Call(catalogue, 19, {CComVariant(u"Customer's 25x")});  // pObjectiveByPotentialID
  ASSERT_EQ(entry.vt, VT_DISPATCH);
  ASSERT_TRUE(entry.pdispVal);
  Call(entry.pdispVal, 1, {CComVariant(25.0)}, DISPATCH_PROPERTYPUT);  // dMagnification
  EXPECT_EQ(Call(catalogue, 22).iVal, 1);                               // bReboot reads the table again
  // Looked up afresh after the reload, because `entry` was fetched before it; the value under test
  // has to come from the newly read table.
  CComVariant again = Call(catalogue, 19, {CComVariant(u"Customer's 25x")});
  ASSERT_EQ(again.vt, VT_DISPATCH);
  ASSERT_TRUE(again.pdispVal);
  EXPECT_EQ(Call(again.pdispVal, 1, {}, DISPATCH_PROPERTYGET).dblVal, 25.0);
  EXPECT_EQ(Call(catalogue, 13).lVal, before + 1);
  EXPECT_EQ(Call(catalogue, 21, {CComVariant(u"Customer's 25x")}).iVal, 1);  // bDeleteObjective
  EXPECT_EQ(Call(catalogue, 13).lVal, before);
}

// Goes through the detection side of the instrument after a single boot: converters, detector,
// amplifier, status signals, digital port, integrators, video switch and scanner. Most steps set
// something through the client interface and then look at the simulated node's register or the
// board's command log, so they test the whole way down to the hardware.
TEST_F(KetraServerTest, TheDetectionElectronicsConnectOnTheCanBusAndTakeCommands) {
  yrel::instrument::CanGateway::Instance().Reset();
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IHardware> root(hardware.p);
  ASSERT_TRUE(root);

  // Every converter of the device table is there and connected, the 36
  // DigiPot DACs among them.
  CComPtr<IDispatch> collection;
  ASSERT_EQ(root->get_pDACs(&collection), S_OK);
  CComQIPtr<IDAC> dacs(collection.p);
  ASSERT_TRUE(dacs);
  LONG count = 0;
  ASSERT_EQ(dacs->lCount(&count), S_OK);
  // The two scan offset and two scan zoom DACs of the electronics unit, the
  // argon laser's two, the AOTF scale and the FCS unit's step DAC.
  EXPECT_EQ(count, 51);
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IDispatch> item;
    ASSERT_EQ(dacs->pItem(CComVariant(i), &item), S_OK);
    CComQIPtr<IDAC> dac(item.p);
    ASSERT_TRUE(dac);
    CComBSTR name, status;
    dac->strName(&name);
    dac->strStatus(&status);
    EXPECT_EQ(yrel::com::BstrToUtf8(status), "connected") << yrel::com::BstrToUtf8(name);
  }
  CComPtr<IDispatch> item;
  ASSERT_EQ(dacs->pItem(CComVariant(u"HV1"), &item), S_OK);
  CComQIPtr<IDAC> hv1(item.p);
  ASSERT_TRUE(hv1);
  // The boot has sent a great deal to this node, so the log is cleared to leave the one command of
  // this write.
  yrel::instrument::CanGateway::Instance().ClearLog();
  ASSERT_EQ(hv1->put_Voltage(2.5), S_OK);
  // 2.5 V is a quarter of the converter's 10 V, and so a quarter of its 12-bit range: 1024.
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().SentTexts(), (std::vector<std::string>{"APCV1,1024"}));
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().Register('A', "CV", 1), 1024);

  // A detector's gain reaches its supply's DAC once it is switched on.
  CComPtr<IDispatch> detectorsObject;
  ASSERT_EQ(root->get_pPhotoDetectors(&detectorsObject), S_OK);
  CComQIPtr<IPhotoDetector> detectors(detectorsObject.p);
  ASSERT_TRUE(detectors);
  ASSERT_EQ(detectors->lCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  CComPtr<IDispatch> channel;
  ASSERT_EQ(detectors->pItem(CComVariant(u"Pmt2"), &channel), S_OK);
  CComQIPtr<IPhotoDetector> chs2(channel.p);
  ASSERT_TRUE(chs2);
  CComBSTR status;
  chs2->strStatus(&status);
  EXPECT_EQ(yrel::com::BstrToUtf8(status), "connected");
  yrel::instrument::CanGateway::Instance().ClearLog();
  // The detector is switched on before the voltage is set, since the supply's converter receives
  // the voltage only while the detector is on.
  ASSERT_EQ(chs2->put_bOn(1), S_OK);
  ASSERT_EQ(chs2->put_dVoltage(625.0), S_OK);  // 5 V of the DAC's 10
  // 625 V at the detector corresponds to 5 V at the converter, half its range, hence 2048.
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().Register('A', "CV", 2), 2048);
  double gain = 0;
  ASSERT_EQ(chs2->get_dGain(&gain), S_OK);
  // The gain follows the sixth power of the voltage relative to 500 V: (625 / 500)^6 = 1.25^6,
  // about 3.81.
  EXPECT_NEAR(gain, std::pow(625.0 / 500.0, 6.0), 0.01);

  // An amplifier's gain and offset of a track reach the electronics unit as
  // video gain and offset of its channel (commands 23 and 24).
  CComPtr<IDispatch> amplifiersObject;
  ASSERT_EQ(root->get_pAmplifiers(&amplifiersObject), S_OK);
  CComQIPtr<IAmplifier> amplifiers(amplifiersObject.p);
  ASSERT_TRUE(amplifiers);
  CComPtr<IDispatch> second;
  ASSERT_EQ(amplifiers->pItem(CComVariant(u"Amplifier2"), &second), S_OK);
  CComQIPtr<IAmplifier> amp2(second.p);
  ASSERT_TRUE(amp2);
  ASSERT_EQ(amp2->PutdGain(3, 5.0), S_OK);
  ASSERT_EQ(amp2->PutdOffset(3, 2.5), S_OK);
  // The unit's commands go out through its queue. The boot sent track 0 of
  // every amplifier (gain 1, offset 0).
  std::vector<std::vector<int32_t>> video;
  // The queue empties on another thread, so the log is read again until nine matching commands are
  // there, for at most about ten seconds. The list is rebuilt on each pass because the log still
  // holds the entries already seen.
  for (int i = 0; i < 5000 && video.size() < 9; ++i) {
    video.clear();
    for (const auto& command : SimulatedBoard::Instance().CommandLog())
      if (command.Identifier() == 23 || command.Identifier() == 24)
        video.push_back({command.Identifier(), command.Param(0), command.Param(1), command.Param(2)});
    if (video.size() < 9) Sleep(2);
  }
  // The gain goes out logarithmically: 4095 * log10(5) is about 2862, while gain 1 gives 0 as in
  // the boot's commands.
  const int32_t gainValue = int32_t(4095 * std::log10(5.0));
  // The offset is divided by the gain and placed around mid-range: 2.5 / 5 = 0.5 gives 4095 * 0.5
  // / 2 = 1023.75, cut to 1023. An offset of 0 gives 2047, the value seen in the boot's rows.
  const int32_t offsetValue = int32_t(4095 * (1.0 - 0.5) / 2.0);  // 2.5 / gain 5
  // Three amplifiers send gain and offset at the boot, which makes six rows. Setting the gain of
  // track 3 sends its gain and, since the offset value depends on the gain, the offset again;
  // setting the offset then adds the ninth row.
  EXPECT_EQ(video, (std::vector<std::vector<int32_t>>{{23, 0, 0, 0},
                                                      {24, 0, 0, 2047},
                                                      {23, 0, 1, 0},
                                                      {24, 0, 1, 2047},
                                                      {23, 0, 2, 0},
                                                      {24, 0, 2, 2047},
                                                      {23, 3, 1, gainValue},
                                                      {24, 3, 1, 2047},
                                                      {24, 3, 1, offsetValue}}));

  // The status byte's signals, by name; a reboot reads the definitions again
  // in place of the old ones.
  CComPtr<IDispatch> statusObject;
  ASSERT_EQ(root->get_pStatus(&statusObject), S_OK);
  CComQIPtr<IStatus> statusCollection(statusObject.p);
  ASSERT_TRUE(statusCollection);
  CComPtr<IDispatch> statusItem;
  ASSERT_EQ(statusCollection->pItem(CComVariant(u"DetectorStatus"), &statusItem), S_OK);
  CComQIPtr<IStatus> detectorStatus(statusItem.p);
  ASSERT_TRUE(detectorStatus);
  SHORT rebooted = 0;
  // `detectorStatus` was fetched before this reload and must go on answering by signal name
  // afterwards.
  ASSERT_EQ(statusCollection->bRebootAll(&rebooted), S_OK);
  for (auto [signal, active] : {std::pair{u"HV Ready", 1}, std::pair{u"Overload", 0}, std::pair{u"Cooling", 0}}) {
    SHORT state = -1;
    ASSERT_EQ(detectorStatus->bIsStatus(CComBSTR(signal), &state), S_OK);
    EXPECT_EQ(state, active);
  }
  CComBSTR third, fourth;
  // The signals are numbered from 0, so index 2 is the third and last one. Index 3 must be empty;
  // a name there would mean that the reload had added the definitions to the old ones.
  detectorStatus->strAvailableStatus(2, &third);
  detectorStatus->strAvailableStatus(3, &fourth);
  EXPECT_EQ(yrel::com::BstrToUtf8(third), "Cooling");
  EXPECT_EQ(yrel::com::BstrToUtf8(fourth), "");

  // A digital port's value lands in the node's register.
  CComPtr<IDispatch> diosObject;
  ASSERT_EQ(root->get_pDIOs(&diosObject), S_OK);
  CComQIPtr<IDIO> dios(diosObject.p);
  ASSERT_TRUE(dios);
  CComPtr<IDispatch> portItem;
  ASSERT_EQ(dios->pItem(CComVariant(u"DetectorPort"), &portItem), S_OK);
  CComQIPtr<IDIO> port(portItem.p);
  ASSERT_TRUE(port);
  ASSERT_EQ(port->put_lValue(0x1234), S_OK);
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().Register('A', "CB", 9), 0x1234);

  // An integration time selects the integrator's range on that port. The
  // spectral integrator wrote its DigiPot rows at the boot (the last row's
  // settings stay) and activated row 1.
  CComPtr<IDispatch> integratorsObject;
  ASSERT_EQ(root->get_pIntegrators(&integratorsObject), S_OK);
  CComQIPtr<IIntegrator> integrators(integratorsObject.p);
  ASSERT_TRUE(integrators);
  CComPtr<IDispatch> firstIntegrator;
  ASSERT_EQ(integrators->pItem(CComVariant(u"Int1"), &firstIntegrator), S_OK);
  CComQIPtr<IIntegrator> int1(firstIntegrator.p);
  ASSERT_TRUE(int1);
  // Selecting the range writes to the port register set by hand above, so the 0x1234 of the
  // previous check is replaced by 10.
  ASSERT_EQ(int1->put_dIntegrationTime(5e-6), S_OK);
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().Register('A', "CB", 9), 10);
  double correction = 0;
  ASSERT_EQ(int1->dGainCorrection(&correction), S_OK);
  EXPECT_NEAR(correction, 9.92 / 5, 1e-9);
  CComPtr<IDispatch> spectralItem;
  ASSERT_EQ(integrators->pItem(CComVariant(u"IntSpectral"), &spectralItem), S_OK);
  CComQIPtr<IIntegrator> spectral(spectralItem.p);
  ASSERT_TRUE(spectral);
  CComBSTR spectralStatus;
  spectral->strStatus(&spectralStatus);
  EXPECT_EQ(yrel::com::BstrToUtf8(spectralStatus), "connected");
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().Register('A', "CV", 11), 112);
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().Register('A', "CV", 46), 115);

  // Video routing: a channel routed on a track reaches the switch's node
  // once the writer is done.
  CComPtr<IDispatch> switchesObject;
  ASSERT_EQ(root->get_pVideoSwitches(&switchesObject), S_OK);
  CComQIPtr<IVideoSwitches> switches(switchesObject.p);
  ASSERT_TRUE(switches);
  CComPtr<IVideoSwitch> videoSwitch;
  ASSERT_EQ(switches->ItemFromName(CComBSTR(u"VideoSwitch"), &videoSwitch), S_OK);
  ASSERT_EQ(videoSwitch->SetVideoChannel(2, 6, 3, TRUE), S_OK);
  // SetVideoChannel prepares the routing and this call starts sending it. The transfer goes on
  // after the call returns, which is why the register is compared only once IsBusy has turned
  // false.
  ASSERT_EQ(videoSwitch->WriteSwitchRegister(), S_OK);
  VARIANT_BOOL switching = VARIANT_TRUE;
  for (int i = 0; i < 5000 && switching; ++i) {
    videoSwitch->IsBusy(&switching);
    if (switching) Sleep(2);
  }
  EXPECT_EQ(switching, VARIANT_FALSE);
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().Register('V', "CK", 0x22), 0x8828);

  // Scan speeds and zoom limits of the fast axis.
  CComPtr<IDispatch> scannersObject;
  ASSERT_EQ(root->get_pScanner(&scannersObject), S_OK);
  CComQIPtr<IScanner> scanners(scannersObject.p);
  ASSERT_TRUE(scanners);
  CComPtr<IDispatch> fastItem;
  ASSERT_EQ(scanners->pItem(CComVariant(u"ScannerX"), &fastItem), S_OK);
  CComQIPtr<IScanner> fast(fastItem.p);
  ASSERT_TRUE(fast);
  CComBSTR scannerStatus;
  fast->strStatus(&scannerStatus);
  EXPECT_EQ(yrel::com::BstrToUtf8(scannerStatus), "connected");
  double frequency = 0, zoom = 0;
  // Speeds are numbered steps of a table. The checks read it both ways, from step to frequency and
  // from frequency to step, and read the zoom limit that belongs to a step.
  ASSERT_EQ(fast->dGetScannerFrequencyFromSpeed(9, &frequency), S_OK);
  EXPECT_EQ(frequency, 520.8333333);
  LONG speed = 0;
  ASSERT_EQ(fast->lGetSpeedFromFrequency(1000.0, &speed), S_OK);
  EXPECT_EQ(speed, 12);
  ASSERT_EQ(fast->dMaxZoom(13, &zoom), S_OK);
  EXPECT_EQ(zoom, 5.6);
}

// A value planted in the simulated node before the boot must come out of the parameter object, and
// a value written through the object must arrive in the node.
TEST_F(KetraServerTest, TheStandsFirmwareParametersAreReadAndWrittenOnItsNode) {
  yrel::instrument::CanGateway::Instance().Reset();
  // Placed between the reset and the boot: the parameter is read from the node while the server
  // boots, so a value set later would not be the one the object reports.
  yrel::instrument::CanGateway::Instance().SetFirmwareValue('H', 2, 1, 7, 1250);
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IHardware> root(hardware.p);
  ASSERT_TRUE(root);
  CComPtr<IDispatch> collection;
  ASSERT_EQ(root->get_pFirmwareParameters(&collection), S_OK);
  CComQIPtr<IFirmwareParameter> parameters(collection.p);
  ASSERT_TRUE(parameters);
  LONG count = 0;
  ASSERT_EQ(parameters->lCount(&count), S_OK);
  // The installation table also has entries with a negative module number. These do not appear in
  // the server's collection and are left out of the expected count.
  long listed = 0;
  for (const yrel::instrument::FirmwareParameterEntry& entry : yrel::instrument::FirmwareParameters())
    if (entry.module >= 0) ++listed;
  EXPECT_EQ(count, LONG(listed));
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IDispatch> item;
    ASSERT_EQ(parameters->pItem(CComVariant(i), &item), S_OK);
    CComQIPtr<IFirmwareParameter> parameter(item.p);
    ASSERT_TRUE(parameter);
    CComBSTR name, status;
    parameter->strName(&name);
    parameter->strStatus(&status);
    EXPECT_EQ(yrel::com::BstrToUtf8(status), "connected") << yrel::com::BstrToUtf8(name);
  }
  CComPtr<IDispatch> item;
  ASSERT_EQ(parameters->pItem(CComVariant(u"Line Frequency"), &item), S_OK);
  CComQIPtr<IFirmwareParameter> frequency(item.p);
  ASSERT_TRUE(frequency);
  LONG value = 0;
  SHORT done = 0;
  ASSERT_EQ(frequency->bGetValue(&value, &done), S_OK);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(value, 1250);  // read from the node at the boot
  ASSERT_EQ(frequency->bSetValue(1500, &done), S_OK);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().FirmwareValue('H', 2, 1, 7), 1500);
}

// Moves one servo, shuts down and boots again, then looks for the value in the servo table of the
// database. This shows that the shutdown stores the position the client left behind.
TEST_F(KetraServerTest, ServosMoveAndKeepTheirValueForTheNextBoot) {
  yrel::instrument::CanGateway::Instance().Reset();
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IHardware> root(hardware.p);
  ASSERT_TRUE(root);
  CComPtr<IDispatch> collection;
  ASSERT_EQ(root->get_pServos(&collection), S_OK);
  CComQIPtr<IServo> servos(collection.p);
  ASSERT_TRUE(servos);
  LONG count = 0;
  ASSERT_EQ(servos->lCount(&count), S_OK);
  EXPECT_EQ(count, LONG(yrel::instrument::Servos().size()));
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IDispatch> item;
    ASSERT_EQ(servos->pItem(CComVariant(i), &item), S_OK);
    CComQIPtr<IServo> servo(item.p);
    ASSERT_TRUE(servo);
    CComBSTR name, status;
    servo->strName(&name);
    servo->strStatus(&status);
    EXPECT_EQ(yrel::com::BstrToUtf8(status), "connected") << yrel::com::BstrToUtf8(name);
  }
  CComPtr<IDispatch> item;
  ASSERT_EQ(servos->pItem(CComVariant(u"Servo2"), &item), S_OK);
  CComQIPtr<IServo> aperture(item.p);
  ASSERT_TRUE(aperture);
  {
    // The clock is replaced just for the move. Up to 400 steps of 50 ms give the drive twenty
    // seconds of instrument time to arrive.
    yrel::platform::ManualClock clock;
    ASSERT_EQ(aperture->put_lValue(640), S_OK);
    SHORT busy = 1;
    for (int i = 0; i < 400 && busy; ++i) {
      clock.Advance(50);
      // The result is ignored on purpose: once the servo has arrived there may be no thread left
      // waiting on the clock, and the limit of two seconds then lets the loop go on to the busy
      // query.
      clock.WaitForTimedWaiters(1, std::chrono::seconds(2));
      aperture->bIsBusy(&busy);
    }
    EXPECT_EQ(busy, 0);
  }
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().ServoValue('H', 2), 640);
  DOUBLE position = 0;
  ASSERT_EQ(aperture->get_dPosition(&position), S_OK);
  // One position unit is 100 drive steps here, so 640 steps read as 6.4.
  EXPECT_DOUBLE_EQ(position, 6.4);
  // The client lets go of each object of the first system before shutting it down. `hardware` also
  // has to be empty because it receives the next system's root further down.
  aperture.Release();
  item.Release();
  servos.Release();
  collection.Release();
  root.Release();
  hardware.Release();
  // The shutdown keeps the value, the next boot starts from it.
  ASSERT_EQ(document->bBootAll(0, &ok), S_OK);
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IHardware> again(hardware.p);
  ASSERT_TRUE(again);
  CComVariant value;
  ASSERT_EQ(again->get_DBValue(CComBSTR(u"Available Servos"), CComBSTR(u"ID Available"), CComBSTR(u"Servo2"),
                              CComBSTR(u"Default Value"), &value),
            S_OK);
  // The database decides in which type the field comes back, so it is brought to a 32-bit integer
  // before comparing.
  ASSERT_EQ(value.ChangeType(VT_I4), S_OK);
  EXPECT_EQ(value.lVal, 640);
}

// Checks that each switch of the collection is connected, then follows one relay in both
// directions: the state the boot gave it, and the change a client makes, both in the node's
// register and through the switch object.
TEST_F(KetraServerTest, RelayAndServoSwitchesConnectAndSwitch) {
  yrel::instrument::CanGateway::Instance().Reset();
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IHardware> root(hardware.p);
  ASSERT_TRUE(root);
  CComPtr<IDispatch> collection;
  ASSERT_EQ(root->get_pSwitches(&collection), S_OK);
  CComQIPtr<ISwitch> switches(collection.p);
  ASSERT_TRUE(switches);
  LONG count = 0;
  ASSERT_EQ(switches->lCount(&count), S_OK);
  // And the lasers' mains and run relays, the AOTF's power relay and the FCS
  // unit's main shutters and mirrors.
  EXPECT_EQ(count, 11);
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IDispatch> item;
    ASSERT_EQ(switches->pItem(CComVariant(i), &item), S_OK);
    CComQIPtr<ISwitch> device(item.p);
    ASSERT_TRUE(device);
    CComBSTR name, status;
    device->strName(&name);
    device->strStatus(&status);
    EXPECT_EQ(yrel::com::BstrToUtf8(status), "connected") << yrel::com::BstrToUtf8(name);
  }
  CComPtr<IDispatch> item;
  ASSERT_EQ(switches->pItem(CComVariant(u"ArgonMains"), &item), S_OK);
  CComQIPtr<ISwitch> mains(item.p);
  ASSERT_TRUE(mains);
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().Register('H', "CK", 1), 1);  // started "on"
  SHORT on = -1;
  ASSERT_EQ(mains->get_bOn(&on), S_OK);
  EXPECT_EQ(on, 1);
  ASSERT_EQ(mains->put_bOn(0), S_OK);
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().Register('H', "CK", 1), 0);
  ASSERT_EQ(mains->get_bOn(&on), S_OK);
  EXPECT_EQ(on, 0);
}

// Checks type, line count and first wavelength of each installed laser, then switches two of them
// and watches the relays and the shared warning light. The light depends on all lasers together,
// so the order of the switching matters to the expected values.
TEST_F(KetraServerTest, LasersConnectAndASwitchedOnLaserReachesItsMainsRelay) {
  yrel::instrument::CanGateway::Instance().Reset();
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IHardware> root(hardware.p);
  ASSERT_TRUE(root);
  CComPtr<IDispatch> collection;
  ASSERT_EQ(root->get_pLasers(&collection), S_OK);
  CComQIPtr<ILaser> lasers(collection.p);
  ASSERT_TRUE(lasers);
  LONG count = 0;
  ASSERT_EQ(lasers->lCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  // `first` is the wavelength at index 0 of the laser's line list. Only the argon laser has more
  // than one line.
  const struct {
    const char* name;
    LONG kind;
    LONG lines;
    LONG first;
  } expected[] = {{"Argon", 532, 3, 458}, {"Laser Diode 405", 580, 1, 405}, {"HeNe1", 530, 1, 543}};
  for (const auto& e : expected) {
    CComPtr<IDispatch> item;
    ASSERT_EQ(lasers->pItem(CComVariant(e.name), &item), S_OK);
    CComQIPtr<ILaser> laser(item.p);
    ASSERT_TRUE(laser) << e.name;
    CComBSTR status;
    LONG kind = 0, lines = 0, first = 0;
    laser->strStatus(&status);
    laser->lLaserType(&kind);
    laser->lLineCount(&lines);
    laser->lWavelength(0, &first);
    EXPECT_EQ(yrel::com::BstrToUtf8(status), "connected") << e.name;
    EXPECT_EQ(kind, e.kind) << e.name;
    EXPECT_EQ(lines, e.lines) << e.name;
    EXPECT_EQ(first, e.first) << e.name;
  }
  CComPtr<IDispatch> item;
  ASSERT_EQ(lasers->pItem(CComVariant(u"HeNe1"), &item), S_OK);
  CComQIPtr<ILaser> heNe(item.p);
  ASSERT_TRUE(heNe);
  auto& gateway = yrel::instrument::CanGateway::Instance();
  // The helium-neon laser starts switched off while the argon laser is running. This is why the
  // warning light is already lit before anything is switched on, and why it stays lit when the
  // helium-neon laser goes off again.
  EXPECT_EQ(gateway.Register('H', "CK", 4), 0);
  EXPECT_EQ(gateway.Register('A', "CB", 52), 1) << "the argon laser, running from boot, lights the warning light";
  ASSERT_EQ(heNe->put_lState(1), S_OK);
  EXPECT_EQ(gateway.Register('H', "CK", 4), 1) << "the mains relay is on";
  EXPECT_EQ(gateway.Register('A', "CB", 52), 1) << "the warning light is lit";
  LONG state = -1;
  ASSERT_EQ(heNe->get_lState(&state), S_OK);
  EXPECT_EQ(state, 1);
  ASSERT_EQ(heNe->put_lState(0), S_OK);
  EXPECT_EQ(gateway.Register('H', "CK", 4), 0);
  EXPECT_EQ(gateway.Register('A', "CB", 52), 1) << "the argon laser still runs";
  // The last running laser switched off darkens it.
  item.Release();
  ASSERT_EQ(lasers->pItem(CComVariant(u"Argon"), &item), S_OK);
  CComQIPtr<ILaser> argon(item.p);
  ASSERT_TRUE(argon);
  ASSERT_EQ(argon->put_lState(0), S_OK);
  EXPECT_EQ(gateway.Register('H', "CK", 1), 0);
  EXPECT_EQ(gateway.Register('A', "CB", 52), 0);
}

// The installed instrument's argon laser runs when the server boots it (its
// mains relay on), so the 488 nm line the default recording scans with is
// lit; at shutdown the server switches it off, whether or not the user's
// lasers-off-on-exit was handed over, with no warning that a laser still
// runs. The boot finds the exit time the installation wrote; without it the
// running laser reports the time missing.
TEST_F(KetraServerTest, TheInstalledArgonLaserRunsFromBootAndGoesOffAtShutdownWithoutAWarning) {
  const std::string home = yrel::testing::TestHome(), log = home + "/Error.log";
  const struct {
    SHORT allOffOnExit;  // what the log-out hands over from the user's options
    bool exitTimeKept;   // the installation's exit time left in the registry
    const char* reports;
  } cases[] = {{0, true, ""}, {1, true, ""}, {0, false, "KqvExitTime not found!\n"}};
  // Each row begins from a fresh installation and ends with a complete shutdown. The three rows
  // are the exit option off, the option on, and the exit time removed; only the last may leave a
  // report in the log.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.allOffOnExit) + (c.exitTimeKept ? " kept" : " removed"));
    // The shutdown of the preceding row stored an exit time of its own. Deleting it before
    // installing again makes sure that the time found at the boot is the one the installation
    // writes.
    DeleteRegistryValue(HKEY_LOCAL_MACHINE, "Ketra", "KqvExitTime");
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(home));
    if (!c.exitTimeKept) DeleteRegistryValue(HKEY_LOCAL_MACHINE, "Ketra", "KqvExitTime");
    std::filesystem::remove(log);
    CComQIPtr<IHardware> root = BootedHardware();
    ASSERT_TRUE(root);
    auto& gateway = yrel::instrument::CanGateway::Instance();
    EXPECT_EQ(gateway.Register('H', "CK", 1), 1) << "the argon laser's mains relay is on";
    CComPtr<IDispatch> collection, item, linesObject;
    ASSERT_EQ(root->get_pLasers(&collection), S_OK);
    CComQIPtr<ILaser> lasers(collection.p);
    ASSERT_TRUE(lasers);
    ASSERT_EQ(lasers->pItem(CComVariant(u"Argon"), &item), S_OK);
    CComQIPtr<ILaser> argon(item.p);
    ASSERT_TRUE(argon);
    // An argon laser starts idling in standby (its power at the standby level).
    LONG state = -1;
    ASSERT_EQ(argon->get_lState(&state), S_OK);
    EXPECT_EQ(state, 2);
    double current = 0;
    ASSERT_EQ(argon->dTubeCurrent(&current), S_OK);
    EXPECT_NEAR(current, 10.0, 0.1) << "the tube current of a running tube";
    ASSERT_EQ(root->get_pLaserLines(&linesObject), S_OK);
    CComQIPtr<ILaserLines> lines(linesObject.p);
    ASSERT_TRUE(lines);
    // The three lines of the argon laser count as on although the laser idles in standby, so a
    // nonzero answer means that the tube is running and not that the line is in use.
    for (LONG nm : {458L, 488L, 514L}) {
      SHORT on = 0;
      ASSERT_EQ(lines->bIsLaserOn(nm, &on), S_OK);
      EXPECT_NE(on, 0) << nm << " nm";
    }
    SHORT on = 1;
    ASSERT_EQ(lines->bIsLaserOn(543, &on), S_OK);
    EXPECT_EQ(on, 0) << "the helium-neon laser stays off";
    ASSERT_EQ(lasers->put_bAllLaserOffOnExit(c.allOffOnExit), S_OK);
    // Every reference is given up before the shutdown, as a client does at log-out, so that the
    // devices are not held by the test while the server stops them.
    item.Release();
    argon.Release();
    lasers.Release();
    collection.Release();
    lines.Release();
    linesObject.Release();
    root.Release();
    // Taking the calls empties the record. What is found after the shutdown was therefore asked
    // during the shutdown and not during the boot.
    yrel::platform::TakeUiCalls();
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(document->bBootAll(0, &ok), S_OK);
    Pump();
    EXPECT_EQ(gateway.Register('H', "CK", 1), 0) << "the mains relay is off after the shutdown";
    EXPECT_EQ(gateway.Register('H', "CK", 3), 1) << "the run relay stopped the tube (it runs at 0)";
    for (const auto& call : yrel::platform::TakeUiCalls())
      ADD_FAILURE() << "the shutdown asked: " << call.caption << ": " << call.text;
    std::ifstream in(log);
    std::string line, reports;
    // The same look-back as in the test of the running minute, but here just the text after each
    // object line is kept, so the expected report names no device.
    for (bool report = false; std::getline(in, line); report = line.rfind("Object:", 0) == 0)
      if (report) reports += line + "\n";
    EXPECT_EQ(reports, c.reports);
    // The laser's exit time, for its next boot, in the form it reads.
    int day = 0, month = 0, year = 0, hour = 0, minute = 0;
    // The format has to yield all five numbers: day, month, year, hour and minute. The lower limit
    // on the year shows that it is stored in full, and in the third place.
    EXPECT_EQ(std::sscanf(RegistryText(HKEY_LOCAL_MACHINE, "Ketra", "KqvExitTime").c_str(), "%d.%d.%d %d %d", &day,
                          &month, &year, &hour, &minute),
              5);
    EXPECT_GE(year, 2000);
  }
}

// The expected sets and their filter counts are taken from the installation tables rather than
// written out, so the test keeps up with changes there. Afterwards one wheel is turned by filter
// name.
TEST_F(KetraServerTest, FilterSetsConnectWithTheirFiltersAndTurn) {
  yrel::instrument::CanGateway::Instance().Reset();
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IHardware> root(hardware.p);
  ASSERT_TRUE(root);
  CComPtr<IDispatch> collection;
  ASSERT_EQ(root->get_pFilterSets(&collection), S_OK);
  CComQIPtr<IFiltersets> sets(collection.p);
  ASSERT_TRUE(sets);
  LONG count = 0;
  ASSERT_EQ(sets->lCount(&count), S_OK);
  EXPECT_EQ(count, LONG(yrel::instrument::Revolvers().size()));
  for (const yrel::instrument::RevolverEntry& entry : yrel::instrument::Revolvers()) {
    CComPtr<IDispatch> item;
    ASSERT_EQ(sets->pItem(CComVariant(entry.name), &item), S_OK);
    CComQIPtr<IFiltersets> set(item.p);
    ASSERT_TRUE(set) << entry.name;
    CComBSTR status;
    set->strStatus(&status);
    EXPECT_EQ(yrel::com::BstrToUtf8(status), "connected") << entry.name;
    LONG filters = 0, expected = 0;
    set->lPositionCount(&filters);
    for (const yrel::instrument::FilterEntry& filter : yrel::instrument::Filters())
      if (std::string(filter.set) == entry.name) ++expected;
    EXPECT_EQ(filters, expected) << entry.name;
  }
  CComPtr<IDispatch> item;
  ASSERT_EQ(sets->pItem(CComVariant(u"EF1"), &item), S_OK);
  CComQIPtr<IFiltersets> emission(item.p);
  ASSERT_TRUE(emission);
  SHORT done = 0;
  ASSERT_EQ(emission->bSetByFilterID(CComBSTR(u"LP 560"), &done), S_OK);
  EXPECT_EQ(done, 1);
  CComPtr<IDispatch> current;
  ASSERT_EQ(emission->pCurrentFilter(&current), S_OK);
  // The filter is read back through the wheel's current position instead of from the name that was
  // asked for. Its lower edge of 560 nm confirms that the long-pass filter is really the one in
  // place.
  CComQIPtr<IFilter> filter(current.p);
  ASSERT_TRUE(filter);
  LONG lower = 0;
  filter->lLowerWavelength(&lower);
  EXPECT_EQ(lower, 560);
}

TEST_F(KetraServerTest, ACoupledWheelFollowsTheWheelItNamesWhenAClientTurnsThatWheel) {
  // The FCS unit's first emission wheel made a coupled wheel of the scan
  // head's emission wheel: each filter of that wheel has its partner at the
  // same logical position.
  const std::string path = yrel::testing::TestHome() + "/Database/Coupled.mdb";
  ASSERT_TRUE(yrel::instrument::WriteDefaultHardwareDatabase(path, yrel::instrument::kDefaultProgramFile));
  {
    CDaoDatabase database;
    database.Open(path.c_str());
    // Three parameters fill the statement in order: the new kind, the wheel to follow, and the
    // record to change. A database file of its own keeps this altered wheel out of the other
    // tests.
    database.Execute("UPDATE [Available Filtersets] SET [Kind] = ?, [Next Optical Device] = ? WHERE [ID Available] = ?",
                     {COleVariant("Coupled Filterwheel"), COleVariant("F/ EF1"), COleVariant("FCS_EF1")});
    // Closed before the boot, which opens the same file for the server.
    database.Close();
  }
  yrel::instrument::CanGateway::Instance().Reset();
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, CComBSTR(path.c_str()), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> hardware, collection;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IHardware> root(hardware.p);
  ASSERT_TRUE(root);
  ASSERT_EQ(root->get_pFilterSets(&collection), S_OK);
  CComQIPtr<IFiltersets> sets(collection.p);
  ASSERT_TRUE(sets);
  auto wheel = [&](const char16_t* name) {
    CComPtr<IDispatch> item;
    EXPECT_EQ(sets->pItem(CComVariant(name), &item), S_OK);
    return CComQIPtr<IFiltersets>(item.p);
  };
  CComQIPtr<IFiltersets> emission = wheel(u"EF1"), coupled = wheel(u"FCS_EF1"), plain = wheel(u"FCS_EF2");
  ASSERT_TRUE(emission && coupled && plain);
  // Takes a plain pointer and returns the name of the filter now in the beam, so the same reading
  // serves the leading, the following and the unrelated wheel.
  auto filter = [](IFiltersets* set) {
    CComBSTR name;
    set->strGetCurrentFilterID(&name);
    return yrel::com::BstrToUtf8(name);
  };
  const std::string untouched = filter(plain);
  // Pairs of filters at the same position of the two wheels. Each choice differs from the one
  // before, so the follower has to move again in each round.
  struct Case {
    const char16_t* chosen;
    const char* partner;
  } cases[] = {{u"KP 685", "BP 530-600"}, {u"NF 10%", "LP 650"}, {u"BP 500-550", "BP 505-530"}};
  for (const Case& c : cases) {
    SHORT done = 0;
    ASSERT_EQ(emission->bSetByFilterID(CComBSTR(c.chosen), &done), S_OK);
    ASSERT_EQ(done, 1);
    // The follower turns some time after the wheel it is coupled to. The loop delivers messages
    // while it waits, 500 rounds of 2 ms, and the check after it decides whether the partner
    // arrived.
    for (int i = 0; i < 500 && filter(coupled) != c.partner; ++i) {
      Pump();
      Sleep(2);
    }
    EXPECT_EQ(filter(coupled), c.partner);
  }
  // The second FCS wheel was not made a coupled one and serves as the control: it must still show
  // the filter it had before the three moves.
  EXPECT_EQ(filter(plain), untouched);  // a wheel of the plain kind stays
}

// Compares the collection with the installation table, then moves a slider and the main shutter
// and looks at the node for the result.
TEST_F(KetraServerTest, ShuttersAndSlidersConnectAndMove) {
  yrel::instrument::CanGateway::Instance().Reset();
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IHardware> root(hardware.p);
  ASSERT_TRUE(root);
  CComPtr<IDispatch> collection;
  ASSERT_EQ(root->get_pShutters(&collection), S_OK);
  CComQIPtr<IShutter> shutters(collection.p);
  ASSERT_TRUE(shutters);
  LONG count = 0;
  ASSERT_EQ(shutters->lCount(&count), S_OK);
  EXPECT_EQ(count, LONG(yrel::instrument::Shutters().size()));
  auto item = [&](const char16_t* name) {
    CComPtr<IDispatch> dispatch;
    EXPECT_EQ(shutters->pItem(CComVariant(name), &dispatch), S_OK);
    return CComQIPtr<IShutter>(dispatch.p);
  };
  for (const yrel::instrument::ShutterEntry& entry : yrel::instrument::Shutters()) {
    if (std::string(entry.kind) == "Switch") continue;  // its switch comes one step later
    CComPtr<IDispatch> dispatch;
    ASSERT_EQ(shutters->pItem(CComVariant(entry.name), &dispatch), S_OK);
    CComQIPtr<IShutter> shutter(dispatch.p);
    ASSERT_TRUE(shutter) << entry.name;
    CComBSTR status;
    shutter->strStatus(&status);
    EXPECT_EQ(yrel::com::BstrToUtf8(status), "connected") << entry.name;
  }
  CComQIPtr<IShutter> vis = item(u"Vis Slider");
  ASSERT_TRUE(vis);
  LONG value = 0;
  ASSERT_EQ(vis->get_lValue(&value), S_OK);
  EXPECT_EQ(value, 2);
  ASSERT_EQ(vis->put_lValue(1), S_OK);
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().ShutterPosition('H', 8), 1);
  // The main shutter finds its relay when first used.
  CComQIPtr<IShutter> main = item(u"Main Shutter");
  ASSERT_TRUE(main);
  ASSERT_EQ(main->put_lValue(1), S_OK);
  EXPECT_EQ(yrel::instrument::CanGateway::Instance().Register('H', "CK", 1), 1);
  // The main shutter's status is read only after its first use, in contrast to the loop above,
  // which leaves out shutters of its kind because they have no switch at that point.
  CComBSTR status;
  main->strStatus(&status);
  EXPECT_EQ(yrel::com::BstrToUtf8(status), "connected");
}

// Reads the light path state twice with a slider move in between. Event 19 reports a change of
// that state, and the recorder is not emptied on the way, so the counts to expect are 1 and then
// 2.
TEST_F(KetraServerTest, TheLightPathStateFollowsTheSlidersAndIsToldOnce) {
  yrel::instrument::CanGateway::Instance().Reset();
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IHardware> root(hardware.p);
  ASSERT_TRUE(root);
  // An Ulvi stand without FCS unit: vis slider 2, side port slider 1 is VIS.
  LONG state = -1, kind = -1;
  VARIANT_BOOL done = VARIANT_FALSE;
  ASSERT_EQ(root->bGetSystemState(&state, &kind, &done), S_OK);
  EXPECT_EQ(done, VARIANT_TRUE);
  EXPECT_EQ(state, 3);
  EXPECT_EQ(kind, 2);
  Pump();
  long told = 0;
  for (const auto& event : events->Events())
    if (event.first == 19) ++told;
  EXPECT_EQ(told, 1);
  // Moving the vis slider by hand is seen at the next poll and told.
  CComPtr<IDispatch> collection;
  ASSERT_EQ(root->get_pShutters(&collection), S_OK);
  CComQIPtr<IShutter> shutters(collection.p);
  CComPtr<IDispatch> item;
  ASSERT_EQ(shutters->pItem(CComVariant(u"Vis Slider"), &item), S_OK);
  CComQIPtr<IShutter> vis(item.p);
  ASSERT_TRUE(vis);
  ASSERT_EQ(vis->put_lValue(1), S_OK);
  // This query is the poll that notices the moved slider. The event it causes still has to be
  // pumped to the document before it can be counted.
  ASSERT_EQ(root->bGetSystemState(&state, &kind, &done), S_OK);
  EXPECT_EQ(state, 1);  // KQV
  Pump();
  told = 0;
  for (const auto& event : events->Events())
    if (event.first == 19) ++told;
  EXPECT_EQ(told, 2);
  // The stand has no light manager; the preference is kept for the shutdown.
  BOOL preference = -1;
  ASSERT_EQ(root->get_SwitchLightmanager(&preference), S_OK);
  EXPECT_EQ(preference, 0);
  // Any nonzero value is stored as plain true: 5 goes in and 1 comes out.
  ASSERT_EQ(root->put_SwitchLightmanager(5), S_OK);
  ASSERT_EQ(root->get_SwitchLightmanager(&preference), S_OK);
  EXPECT_EQ(preference, 1);
  ASSERT_EQ(root->bIsSystemModeBusy(&done), S_OK);
  EXPECT_EQ(done, VARIANT_FALSE);
}

TEST_F(KetraServerTest, ANodeThatDoesNotAnswerLeavesItsDevicesInaccessibleAndTheBootGoesOn) {
  yrel::instrument::CanGateway::Instance().Reset();
  // The fault is set before the boot, when the node's version is checked, and after the reset so
  // that it is still in force at that point.
  yrel::instrument::CanGateway::Instance().InjectFault('A', yrel::instrument::CanFault::NoAnswer);
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  // The node answers again from here on. The devices must nevertheless stay inaccessible, which
  // shows that their status was settled during the boot.
  yrel::instrument::CanGateway::Instance().ClearFaults();
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IHardware> root(hardware.p);
  ASSERT_TRUE(root);
  // The node failed its version check; its DACs and the detectors behind
  // them stand inaccessible, the other node's switch is connected.
  CComPtr<IDispatch> collection;
  ASSERT_EQ(root->get_pDACs(&collection), S_OK);
  CComQIPtr<IDAC> dacs(collection.p);
  ASSERT_TRUE(dacs);
  CComPtr<IDispatch> item;
  ASSERT_EQ(dacs->pItem(CComVariant(u"HV1"), &item), S_OK);
  CComQIPtr<IDAC> hv1(item.p);
  ASSERT_TRUE(hv1);
  CComBSTR status;
  hv1->strStatus(&status);
  EXPECT_EQ(yrel::com::BstrToUtf8(status), "inaccessible");
  CComPtr<IDispatch> detectorsObject;
  ASSERT_EQ(root->get_pPhotoDetectors(&detectorsObject), S_OK);
  CComQIPtr<IPhotoDetector> detectors(detectorsObject.p);
  CComPtr<IDispatch> detectorItem;
  ASSERT_EQ(detectors->pItem(CComVariant(u"Pmt1"), &detectorItem), S_OK);
  CComQIPtr<IPhotoDetector> chs1(detectorItem.p);
  ASSERT_TRUE(chs1);
  // The string object still owns the previous answer and is emptied before its address is handed
  // out again.
  status.Empty();
  chs1->strStatus(&status);
  EXPECT_EQ(yrel::com::BstrToUtf8(status), "inaccessible");
  CComPtr<IDispatch> switchesObject;
  ASSERT_EQ(root->get_pVideoSwitches(&switchesObject), S_OK);
  CComQIPtr<IVideoSwitches> switches(switchesObject.p);
  CComPtr<IVideoSwitch> videoSwitch;
  ASSERT_EQ(switches->ItemFromName(CComBSTR(u"VideoSwitch"), &videoSwitch), S_OK);
  status.Empty();
  videoSwitch->strStatus(&status);
  EXPECT_EQ(yrel::com::BstrToUtf8(status), "connected");
}

// bBootAll takes its database from the registry and returns when the boot is over. The test
// accordingly asks for completion straight away, without waiting for it.
TEST_F(KetraServerTest, SynchronousBootFromTheRegistryPath) {
  // The registry of the test home names the default database.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Gorm Kvist Pelm GmbH\\Ketra\\Database", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::string path = "C:\\Database\\KetraHardware.mdb";
  RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()), DWORD(path.size()));
  RegCloseKey(key);
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAll(1, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  VARIANT_BOOL complete = VARIANT_FALSE;
  document->bIsBootComplete(&complete);
  EXPECT_EQ(complete, VARIANT_TRUE);
  EXPECT_TRUE(Dsp1());
}

TEST_F(KetraServerTest, CancelledBootIsAbortedAndShutDownByTheDocument) {
  // The unit's program never answers: its start-up queries wait, so the boot
  // is still running when it is cancelled.
  SimulatedBoard::Instance().InjectFault(yrel::instrument::BoardFault::Stall, 1000000);
  VARIANT_BOOL started = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &started), S_OK);
  ASSERT_EQ(started, VARIANT_TRUE);
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  // A sink of the test's own is attached to the system object while the boot is still running. It
  // hears events at the source, whereas the fixture's recorder hears what the document passes on.
  CComQIPtr<IConnectionPointContainer> container(hardware.p);
  CComPtr<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(IID__IHardwareEvent, &point), S_OK);
  CComObject<EventRecorder>* sink = nullptr;
  ASSERT_EQ(CComObject<EventRecorder>::CreateInstance(&sink), S_OK);
  // CreateInstance gives an object without references. This pointer holds it for the whole test,
  // independent of the connection point.
  CComPtr<IDispatch> keep(sink);
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
  ASSERT_EQ(document->BootCancel(), S_OK);
  auto aborts = [](CComObject<EventRecorder>* r) {
    int count = 0;
    for (const auto& e : r->Events()) count += e.first == 23;
    return count;
  };
  // The queue is left alone while waiting, so an abort that arrives here has come straight from
  // the server's thread. The document learns of it by a posted message and acts only at the Pump
  // below.
  for (int i = 0; i < 5000 && aborts(sink) == 0; ++i) Sleep(2);
  EXPECT_EQ(aborts(sink), 1);
  // The abort reaches the document through the main window: it shuts the
  // system down and is not forwarded to the client's handler.
  Pump();
  EXPECT_EQ(aborts(events), 0);
  LONG mode = -1;
  document->lBootMode(&mode);
  EXPECT_EQ(mode, 0);
  VARIANT_BOOL complete = VARIANT_TRUE;
  document->bIsBootComplete(&complete);
  EXPECT_EQ(complete, VARIANT_FALSE);
  CComQIPtr<IHardware> root(hardware.p);
  CComPtr<IDispatch> collection;
  EXPECT_EQ(root->get_pDsps(&collection), E_NOINTERFACE);
  // The test still holds the system object, so the connection can be ended properly even though
  // the document has already shut the system down.
  point->Unadvise(cookie);
}

// The stalled board keeps the boot thread busy, and the shutdown request comes from the same
// document right after the start. The call has to end that thread and wait for it before
// returning, because otherwise the checks below could find devices made after the shutdown.
TEST_F(KetraServerTest, ShutdownDuringARunningBootCancelsItAndWaits) {
  SimulatedBoard::Instance().InjectFault(yrel::instrument::BoardFault::Stall, 1000000);
  VARIANT_BOOL started = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &started), S_OK);
  ASSERT_EQ(started, VARIANT_TRUE);
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAll(0, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IHardware> root(hardware.p);
  CComPtr<IDispatch> collection;
  // The boot thread has ended: nothing it made is left, and no later step runs.
  EXPECT_EQ(root->get_pDsps(&collection), E_NOINTERFACE);
  VARIANT_BOOL complete = VARIANT_TRUE;
  document->bIsBootComplete(&complete);
  EXPECT_EQ(complete, VARIANT_FALSE);
}

// The electronics unit's timer must be heard at both places: by a sink attached to the system
// object and by the document's handler. Mode 2 is enough, since the simulated unit fires it as
// well.
TEST_F(KetraServerTest, TimerEventsReachAdvisedSinksAndTheDocument) {
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(2, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IConnectionPointContainer> container(hardware.p);
  ASSERT_TRUE(container);
  CComPtr<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(IID__IHardwareEvent, &point), S_OK);
  CComObject<EventRecorder>* sink = nullptr;
  ASSERT_EQ(CComObject<EventRecorder>::CreateInstance(&sink), S_OK);
  CComPtr<IDispatch> keep(sink);
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
  CComPtr<IYrelDsp> dsp = Dsp1();
  ASSERT_TRUE(dsp);
  ASSERT_EQ(dsp->SetTimer(14, 0.1), S_OK);
  auto fired = [](CComObject<EventRecorder>* r) {
    for (const auto& e : r->Events())
      if (e.first == 14 && e.second == "YrelDsp") return true;
    return false;
  };
  // Waits for both receivers, up to 2000 rounds of 2 ms. The pumping is for the document, which
  // forwards events from its message queue.
  for (int i = 0; i < 2000 && !(fired(sink) && fired(events)); ++i) {
    Sleep(2);
    Pump();
  }
  EXPECT_TRUE(fired(sink));
  EXPECT_TRUE(fired(events));
  dsp->SetTimer(0, 1.0);
  point->Unadvise(cookie);
}

// The COM call itself succeeds. The failure is told through the output flag, and the boot mode
// stays 0.
TEST_F(KetraServerTest, AMissingDatabaseFailsTheBoot) {
  VARIANT_BOOL ok = VARIANT_TRUE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, CComBSTR(u"/nonexistent/KetraHardware.mdb"), &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_FALSE);
  LONG mode = -1;
  document->lBootMode(&mode);
  EXPECT_EQ(mode, 0);
}

}  // namespace

namespace {

// The default database as the registry holds it, in Windows spelling. Database() in the fixture
// names the same installed file by its path in the test home.
const char* kDefaultDatabase = "C:\\Database\\KetraHardware.mdb";

// The version text can be had from the document before any boot and from the system information
// after one. The boot that reads only the database is enough for the second, and both must agree.
TEST_F(KetraServerTest, TheVersionIsTheModulesFileVersion) {
  BSTR version = nullptr;
  ASSERT_EQ(document->strKetraVersion(&version), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(version), "1, 0, 0, 1");
  SysFreeString(version);
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(3, Database(), &ok), S_OK);
  ASSERT_EQ(ok, VARIANT_TRUE);
  CComPtr<IDispatch> hardware;
  document->pHardwareObjects(&hardware);
  CComQIPtr<IHardware> root(hardware.p);
  CComPtr<IDispatch> system;
  ASSERT_EQ(root->get_pSystemInfo(&system), S_OK);
  CComQIPtr<ISystemInfo> info(system.p);
  ASSERT_TRUE(info);
  ASSERT_EQ(info->strKetraVersion(&version), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(version), "1, 0, 0, 1");
  SysFreeString(version);
}

TEST_F(KetraServerTest, SetSystemDbStoresTheChosenFileInTheRegistry) {
  HWND frame = FindWindowA(nullptr, "Ketra");
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(IsWindowVisible(frame));
  // The rows depend on their order: the cancelled dialog has to leave in place the path that the
  // first row stored.
  struct Case {
    int result;  // the file dialog's answer: 1 chosen, 0 cancelled
    const char* chosen;
    const char* stored;
  } cases[] = {{1, "C:\\Other\\Chosen.mdb", "C:\\Other\\Chosen.mdb"}, {0, "", "C:\\Other\\Chosen.mdb"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    yrel::platform::TakeUiCalls();
    yrel::platform::UiAnswer answer;
    answer.result = c.result;
    answer.text = c.chosen;
    // The script is the answer waiting for the next dialog and has to be set before the command
    // that opens it.
    yrel::platform::SetUiScript({answer});
    // Read before the command, because a chosen file replaces the path, while the dialog is
    // expected to have started in the folder of the old one.
    const std::string before = RegistryText(HKEY_LOCAL_MACHINE, "Ketra\\Database", "Path");
    // SendMessage returns when the command has been handled, dialog included, so registry and
    // dialog record can be checked at once. The hidden frame window takes commands like a visible
    // one.
    SendMessageA(frame, WM_COMMAND, 32771, 0);
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, "Ketra\\Database", "Path"), c.stored);
    auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::OpenFile);
    // It starts in the folder of the database the registry names.
    std::string folder;
    // The folder is the part before the last backslash, turned into the path it has in the test
    // home. If no path was stored, the expected folder stays empty.
    if (const size_t slash = before.find_last_of('\\'); slash != std::string::npos) {
      ASSERT_TRUE(yrel::platform::ToPosixPath(before.substr(0, slash).c_str(), folder));
    }
    EXPECT_EQ(calls[0].path, folder);
  }
}

// The frame carries the server's own icon (not the system's stand-in), the
// about box shows it beside the version, and the server's keys are the
// framework's standard ones.
TEST_F(KetraServerTest, TheFrameAndTheAboutBoxShowTheServersIcon) {
  HWND frame = FindWindowA(nullptr, "Ketra");
  ASSERT_NE(frame, nullptr);
  const HICON icon = reinterpret_cast<HICON>(SendMessageA(frame, WM_GETICON, ICON_BIG, 0));
  EXPECT_NE(icon, nullptr);
  EXPECT_NE(icon, LoadIconA(nullptr, MAKEINTRESOURCE(32512))) << "the stand-in of a missing icon";
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(frame, WM_GETICON, ICON_SMALL, 0)), icon);
  HICON shown = nullptr;
  std::string version;
  // The responder runs while the about box is open, which is the one time its child windows can be
  // inspected. It writes into locals of this test by reference, so it is removed again as soon as
  // the command has returned.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind != yrel::platform::UiKind::Dialog || call.caption != "About Ketra") return answer;
    for (HWND child = GetWindow(call.window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if ((GetWindowLongPtrA(child, GWL_STYLE) & 0x1F) == SS_ICON)
        shown = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
    char text[128] = {};
    GetDlgItemTextA(call.window, 1000, text, sizeof text);
    version = text;
    return answer;
  });
  SendMessageA(frame, WM_COMMAND, 57664, 0);
  yrel::platform::ClearUiScript();
  EXPECT_EQ(shown, icon);
  EXPECT_EQ(version, "Ketra Version 1, 0, 0, 1");
  HACCEL keys = LoadAcceleratorsA(GetModuleHandleA(KETRA_SERVER_PATH), MAKEINTRESOURCE(128));
  ASSERT_NE(keys, nullptr);
  ACCEL entries[16] = {};
  // The array has room for more than the expected 13 entries, so an additional key in the table
  // would show up in the count instead of being cut off.
  ASSERT_EQ(CopyAcceleratorTableA(keys, entries, 16), 13);
  struct Key {
    WORD key;
    BYTE modifiers;
    WORD command;
  } expected[] = {{'N', FCONTROL, 57600}, {VK_BACK, FALT, 57643}, {VK_INSERT, FSHIFT, 57637}, {VK_F6, FSHIFT, 57681}};
  for (const Key& k : expected) {
    bool found = false;
    for (const ACCEL& e : entries)
      found |= e.key == k.key && (e.fVirt & (FCONTROL | FALT | FSHIFT)) == k.modifiers && e.cmd == k.command;
    EXPECT_TRUE(found) << k.key << " " << k.command;
  }
}

// The server's "Spectra" dialog, as its resources hold it: a group box
// (control 1012) for the spectrum window and a "Close" button.
TEST_F(KetraServerTest, TheSpectraDialogHoldsAGroupBoxAndACloseButton) {
  HMODULE server = GetModuleHandleA(KETRA_SERVER_PATH);
  ASSERT_NE(server, nullptr);
  // The dialog is created from the server's own resources with a procedure that handles nothing.
  // What is found in it thus comes from the template alone.
  HWND dialog = CreateDialogParamA(server, MAKEINTRESOURCE(134), nullptr,
                                   [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  ASSERT_NE(dialog, nullptr);
  char text[64] = {};
  GetWindowTextA(dialog, text, sizeof text);
  EXPECT_STREQ(text, "Spectra");
  HWND group = GetDlgItem(dialog, 1012);
  ASSERT_NE(group, nullptr);
  GetClassNameA(group, text, sizeof text);
  // A group box is a control of the Button class, so the class name alone is not enough; the style
  // bits on the next line tell it from a push button.
  EXPECT_STREQ(text, "Button");
  EXPECT_EQ(GetWindowLongPtrA(group, GWL_STYLE) & 0xF, BS_GROUPBOX);
  HWND close = GetDlgItem(dialog, IDCANCEL);
  ASSERT_NE(close, nullptr);
  GetWindowTextA(close, text, sizeof text);
  EXPECT_STREQ(text, "Close");
  int controls = 0;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++controls;
  EXPECT_EQ(controls, 2);
  DestroyWindow(dialog);
}

// Each menu command boots without a file dialog, because the registry names a database that
// exists. The message is sent and not posted, so the mode and the unit can be read as soon as it
// returns.
TEST_F(KetraServerTest, TheBootCommandsBootFromTheRegistryPath) {
  SetRegistryText(HKEY_LOCAL_MACHINE, "Ketra\\Database", "Path", kDefaultDatabase);
  HWND frame = FindWindowA(nullptr, "Ketra");
  ASSERT_NE(frame, nullptr);
  struct Case {
    UINT command;
    LONG mode;
    bool simulated;
    const char* prompt;  // the command's text in the server's string table
  } cases[] = {{32772, 2, true, "Initialize dummy objects from database"}, {32774, 1, false, "Intialize all HW objects"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    char prompt[128] = {};
    // The prompt is loaded from the server's string table under the command's own number, and
    // compared as the resource spells it.
    LoadStringA(GetModuleHandleA(KETRA_SERVER_PATH), c.command, prompt, sizeof prompt);
    EXPECT_STREQ(prompt, c.prompt);
    SimulatedBoard::Instance().Reset();
    SendMessageA(frame, WM_COMMAND, c.command, 0);
    LONG mode = -1;
    document->lBootMode(&mode);
    EXPECT_EQ(mode, c.mode);
    CComPtr<IYrelDsp> dsp = Dsp1();
    ASSERT_TRUE(dsp);
    VARIANT_BOOL simulated = VARIANT_FALSE;
    dsp->IsSimulation(&simulated);
    EXPECT_EQ(simulated == VARIANT_TRUE, c.simulated);
  }
}

// The threaded boot announces 33 steps, while this one announces two. The events are still posted,
// so the queue is pumped before they are compared as a whole list, order included.
TEST_F(KetraServerTest, ASynchronousBootFiresOnlyItsStatusAndFcsControllerSteps) {
  SetRegistryText(HKEY_LOCAL_MACHINE, "Ketra\\Database", "Path", kDefaultDatabase);
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAll(2, &ok), S_OK);
  ASSERT_EQ(ok, VARIANT_TRUE);
  Pump();
  std::vector<std::pair<long, std::string>> progress;
  for (const auto& e : events->Events())
    if (e.first == 21) progress.push_back(e);
  EXPECT_EQ(progress, (std::vector<std::pair<long, std::string>>{{21, "Ketra Status"}, {21, "FcsController"}}));
}

// Prepares one setting with an unusual value and removes three others, then boots. The present one
// must come through unchanged and the missing ones must appear with their defaults; all are
// compared as decimal text.
TEST_F(KetraServerTest, BootWritesMissingSettingsAndKeepsPresentOnes) {
  SetRegistryLong(HKEY_LOCAL_MACHINE, "Ketra", "UVthreshold", 400);
  DeleteRegistryValue(HKEY_LOCAL_MACHINE, "Ketra", "IRthreshold");
  DeleteRegistryValue(HKEY_CURRENT_USER, "Ketra", "Lightmanager");
  DeleteRegistryValue(HKEY_CURRENT_USER, "Ketra", "AccessLightmanager");
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(3, Database(), &ok), S_OK);
  struct Case {
    HKEY root;
    const char* name;
    const char* value;
  } cases[] = {{HKEY_LOCAL_MACHINE, "UVthreshold", "400"},
               {HKEY_LOCAL_MACHINE, "IRthreshold", "650"},
               {HKEY_CURRENT_USER, "Lightmanager", "0"},
               {HKEY_CURRENT_USER, "AccessLightmanager", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool present = false;
    EXPECT_EQ(RegistryText(c.root, "Ketra", c.name, &present), c.value);
    EXPECT_TRUE(present);
  }
}

TEST_F(KetraServerTest, AnEmptyRegistryPathAsksForTheDatabase) {
  DeleteRegistryValue(HKEY_LOCAL_MACHINE, "Ketra\\Database", "Path");
  // The cancelled dialog comes first, while there is no path yet. It must neither start a boot nor
  // store anything, so the second row finds the registry as empty as the first did.
  struct Case {
    int result;
    const char* chosen;
    bool started;
    bool stored;
  } cases[] = {{0, "", false, false}, {1, kDefaultDatabase, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    yrel::platform::TakeUiCalls();
    yrel::platform::UiAnswer answer;
    answer.result = c.result;
    answer.text = c.chosen;
    yrel::platform::SetUiScript({answer});
    VARIANT_BOOL started = VARIANT_FALSE;
    ASSERT_EQ(document->bBootAllNew(2, &started), S_OK);
    EXPECT_EQ(started == VARIANT_TRUE, c.started);
    bool present = false;
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, "Ketra\\Database", "Path", &present), c.stored ? c.chosen : "");
    EXPECT_EQ(present, c.stored);
    // The file dialog has to be the first thing the user sees. More calls may follow it, so the
    // number is left open.
    auto calls = yrel::platform::TakeUiCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::OpenFile);
    // bBootAllNew starts the boot and returns, so a started one is waited for before the next row
    // or TearDown shuts it down.
    if (c.started) {
      EXPECT_TRUE(WaitForBoot());
    }
  }
}

// The three paths are a write-protected file, a folder and a missing file. The first boots; the
// other two are refused with the same message, since a folder does not count as a database.
TEST_F(KetraServerTest, DatabasePathsAreCheckedBeforeTheBoot) {
  const std::string home = yrel::testing::TestHome();
  const std::string readOnly = home + "/Database/ReadOnly.mdb";
  std::filesystem::copy_file(home + "/Database/KetraHardware.mdb", readOnly,
                             std::filesystem::copy_options::overwrite_existing);
  // Takes away the write permission with `replace`, so that just reading by the owner is left.
  // After the boot the owner's write bit is expected to be back.
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
  struct Case {
    std::string path;
    bool started;
    const char* message;  // the box shown, or null
  } cases[] = {
      {readOnly, true, nullptr},
      {home + "/Database", false, "does not exist!"},
      {home + "/Database/Missing.mdb", false, "does not exist!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    yrel::platform::TakeUiCalls();
    VARIANT_BOOL started = VARIANT_FALSE;
    ASSERT_EQ(document->bBootAllWithDatabase(2, CComBSTR(c.path.c_str()), &started), S_OK);
    EXPECT_EQ(started == VARIANT_TRUE, c.started);
    auto calls = yrel::platform::TakeUiCalls();
    if (c.message) {
      ASSERT_EQ(calls.size(), 1u);  // no file dialog for a client-named database
      EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::Box);
      EXPECT_NE(calls[0].text.find(c.message), std::string::npos);
    }
    if (c.started) {
      EXPECT_TRUE(WaitForBoot());
      const auto perms = std::filesystem::status(c.path).permissions();
      EXPECT_NE(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none);
    }
  }
}

}  // namespace

namespace {

// The keys are expected from the registration that SetUp performs, so the test only opens them and
// boots nothing.
TEST_F(KetraServerTest, RegistrationMakesTheKeysEveryUserWrites) {
  for (const char* key : {"Ketra", "Ketra\\Database", "Ketra\\LaserHours", "Ketra\\StepDAC"}) {
    SCOPED_TRACE(key);
    HKEY opened = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string("SOFTWARE\\Gorm Kvist Pelm GmbH\\") + key).c_str(), 0,
                            KEY_READ, &opened),
              ERROR_SUCCESS);
    if (opened) RegCloseKey(opened);
  }
}

}  // namespace

namespace {

TEST_F(KetraServerTest, AWrongRegistryPathIsReportedAndAnotherFileChosen) {
  SetRegistryText(HKEY_LOCAL_MACHINE, "Ketra\\Database", "Path", "C:\\Database\\Moved.mdb");
  struct Case {
    int result;  // the file dialog's answer
    const char* chosen;
    bool booted;
    const char* stored;
  } cases[] = {{0, "", false, "C:\\Database\\Moved.mdb"}, {1, kDefaultDatabase, true, kDefaultDatabase}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    yrel::platform::TakeUiCalls();
    yrel::platform::UiAnswer ok;
    yrel::platform::UiAnswer answer;
    answer.result = c.result;
    answer.text = c.chosen;
    // Two dialogs are expected, so two answers are queued in their order: the first for the
    // message box, the second for the file dialog.
    yrel::platform::SetUiScript({ok, answer});
    VARIANT_BOOL booted = VARIANT_FALSE;
    ASSERT_EQ(document->bBootAll(2, &booted), S_OK);
    EXPECT_EQ(booted == VARIANT_TRUE, c.booted);
    auto calls = yrel::platform::TakeUiCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::Box);
    EXPECT_EQ(calls[0].text, "Wrong Database Path in Registry!");
    EXPECT_EQ(calls[1].kind, yrel::platform::UiKind::OpenFile);
    // The chooser offers the database files and starts where the moved one stood.
    EXPECT_EQ(calls[1].text, "Jet Database Files |*.mdb");
    std::string folder;
    ASSERT_TRUE(yrel::platform::ToPosixPath("C:\\Database", folder));
    EXPECT_EQ(calls[1].path, folder);
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, "Ketra\\Database", "Path"), c.stored);
  }
}

}  // namespace

namespace {

TEST_F(KetraServerTest, DocumentsOfAProcessShareOneSystem) {
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(3, Database(), &ok), S_OK);
  ASSERT_EQ(ok, VARIANT_TRUE);
  CComPtr<IKetra> second;
  ASSERT_EQ(second.CoCreateInstance(u"Ketra.Document"), S_OK);
  CComPtr<IDispatch> first, shared;
  ASSERT_EQ(document->pHardwareObjects(&first), S_OK);
  ASSERT_EQ(second->pHardwareObjects(&shared), S_OK);
  // Two documents of one process must return the very same object, so the raw pointers are
  // compared.
  EXPECT_EQ(first.p, shared.p);
  // The first document going leaves the system to the second.
  document.Release();
  VARIANT_BOOL complete = VARIANT_FALSE;
  ASSERT_EQ(second->bIsBootComplete(&complete), S_OK);
  EXPECT_EQ(complete, VARIANT_TRUE);
  // The surviving document takes the place of the released one, so that TearDown has a document
  // through which to shut the shared system down.
  document = second;
}

// A second client's boot replaces the system the first one still holds:
// the old one is retired at once (no devices, its device objects detached,
// its sinks silent) and, whenever its last holder lets it go, it takes
// nothing of its successor with it.
TEST_F(KetraServerTest, AReplacedSystemIsRetiredWhileAClientStillHoldsIt) {
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(2, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  // Looks the shutter up from a given system object and returns null where that system has no
  // shutters. The same lambda thus serves the old and the new system.
  auto shutterOf = [](IDispatch* hardware) {
    CComQIPtr<IHardware> root(hardware);
    CComPtr<IDispatch> collection, item;
    if (!root || root->get_pShutters(&collection) != S_OK) return CComQIPtr<IShutter>();
    CComQIPtr<IShutter>(collection.p)->pItem(CComVariant(u"KQV Shutter"), &item);
    return CComQIPtr<IShutter>(item.p);
  };
  // Attaches a new recorder straight to one system object and returns it held. The cookie belongs
  // to that system and is needed to end the connection later.
  auto advised = [](IDispatch* hardware, DWORD* cookie) {
    CComObject<EventRecorder>* sink = nullptr;
    EXPECT_EQ(CComObject<EventRecorder>::CreateInstance(&sink), S_OK);
    CComPtr<CComObject<EventRecorder>> kept(sink);
    EXPECT_EQ(AtlAdvise(hardware, static_cast<IDispatch*>(sink), IID__IHardwareEvent, cookie), S_OK);
    return kept;
  };
  CComPtr<IDispatch> old;
  ASSERT_EQ(document->pHardwareObjects(&old), S_OK);
  DWORD oldCookie = 0;
  CComPtr<CComObject<EventRecorder>> oldSink = advised(old, &oldCookie);
  CComQIPtr<IShutter> oldShutter = shutterOf(old);
  ASSERT_TRUE(oldShutter);

  CComPtr<IKetra> second;
  ASSERT_EQ(second.CoCreateInstance(u"Ketra.Document"), S_OK);
  ASSERT_EQ(second->bBootAllWithDatabase(2, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> current;
  // Asked through the first document on purpose: it did not start the second boot, yet it must now
  // see the new system too.
  ASSERT_EQ(document->pHardwareObjects(&current), S_OK);
  EXPECT_NE(current.p, old.p) << "a boot makes a new system";
  CComPtr<IDispatch> collection;
  EXPECT_EQ(CComQIPtr<IHardware>(old.p)->get_pShutters(&collection), E_NOINTERFACE) << "the old one has no devices";
  EXPECT_EQ(oldShutter->put_lValue(1), E_FAIL) << "its devices are detached";

  DWORD cookie = 0;
  CComPtr<CComObject<EventRecorder>> sink = advised(current, &cookie);
  CComQIPtr<IShutter> shutter = shutterOf(current);
  ASSERT_TRUE(shutter);
  // Moves the shutter to the position it does not have, 1 or 2, so that each call is a real change
  // with one event to hear. It then pumps until the document's handler has heard it.
  auto move = [&] {
    {
      std::lock_guard<std::mutex> guard(events->lock);
      events->events.clear();  // the boots' own
    }
    LONG value = 0;
    EXPECT_EQ(shutter->get_lValue(&value), S_OK);
    EXPECT_EQ(shutter->put_lValue(value == 1 ? 2 : 1), S_OK);
    for (int i = 0; i < 2000 && !events->Count(4, "KQV Shutter"); ++i) {
      Pump();
      Sleep(1);
    }
  };
  move();
  EXPECT_EQ(sink->Count(4, "KQV Shutter"), 1u) << "the new system's sink hears its shutter";
  EXPECT_EQ(events->Count(4, "KQV Shutter"), 1u) << "so does the document's handler";
  EXPECT_EQ(oldSink->Count(4, "KQV Shutter"), 0u) << "the retired system tells nothing";

  // The old system's last holder lets go: the new one keeps its events.
  EXPECT_EQ(AtlUnadvise(old, IID__IHardwareEvent, oldCookie), S_OK);
  oldShutter.Release();
  old.Release();
  move();
  // The directly attached sink is not cleared between the moves and so counts both. The fixture's
  // recorder is emptied at the start of each move and stays at one.
  EXPECT_EQ(sink->Count(4, "KQV Shutter"), 2u);
  EXPECT_EQ(events->Count(4, "KQV Shutter"), 1u);
  EXPECT_EQ(sink->wronglyTyped + events->wronglyTyped, 0) << "event and property numbers as VT_I4";
  EXPECT_EQ(AtlUnadvise(current, IID__IHardwareEvent, cookie), S_OK);
  shutter.Release();
  current.Release();
  second.Release();
}

TEST_F(KetraServerTest, BeforeAnyBootThereIsNoSystem) {
  double percent = 0;
  // A name is passed in by reference to see whether the call touches it. With no system there is
  // no step to name, so the text must stay and the percentage reads -1, different from the 0 after
  // a finished boot.
  CComVariant name(u"untouched");
  VARIANT reference;
  VariantInit(&reference);
  reference.vt = VT_VARIANT | VT_BYREF;
  reference.pvarVal = &name;
  ASSERT_EQ(document->dGetBootPercent(&reference, &percent), S_OK);
  EXPECT_EQ(percent, -1.0);
  EXPECT_EQ(yrel::com::BstrToUtf8(name.bstrVal), "untouched");
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  // Having no system is not an error: the call succeeds and the pointer stays null, so clients
  // have to test the pointer as well as the result.
  EXPECT_FALSE(hardware);
  VARIANT_BOOL set = VARIANT_TRUE;
  ASSERT_EQ(document->bOleSetEventHandler(nullptr, &set), S_OK);
  EXPECT_EQ(set, VARIANT_FALSE);
}

}  // namespace

namespace {

// The window is found by its title and driven with the messages a user would cause. It first
// checks the window's appearance, then which reports reach the list and which reach the file.
TEST_F(KetraServerTest, TheErrorLogWindowShowsTheReportsWhileItsFlagIsSet) {
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(2, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  HWND log = FindWindowA(nullptr, "Error Log");
  ASSERT_NE(log, nullptr);
  // Its own icon, large and small; a list that scrolls sideways over four
  // times its width; Size and Maximize greyed, so it keeps its size.
  const LRESULT icon = SendMessageA(log, WM_GETICON, ICON_BIG, 0);
  EXPECT_NE(icon, 0);
  EXPECT_NE(icon, reinterpret_cast<LRESULT>(LoadIconA(nullptr, MAKEINTRESOURCE(32512)))) << "not the stand-in";
  EXPECT_NE(icon, SendMessageA(FindWindowA(nullptr, "Ketra"), WM_GETICON, ICON_BIG, 0)) << "its own, not the frame's";
  EXPECT_EQ(SendMessageA(log, WM_GETICON, ICON_SMALL, 0), icon);
  RECT listClient{};
  GetClientRect(GetDlgItem(log, 1002), &listClient);
  EXPECT_GT(listClient.right, 0);
  EXPECT_EQ(SendDlgItemMessageA(log, 1002, LB_GETHORIZONTALEXTENT, 0, 0), 4 * listClient.right);
  HMENU windowMenu = GetSystemMenu(log, FALSE);
  for (UINT command : {SC_RESTORE, SC_SIZE, SC_MAXIMIZE, SC_CLOSE})
    EXPECT_EQ((GetMenuState(windowMenu, command, MF_BYCOMMAND) & MF_GRAYED) != 0,
              command == SC_SIZE || command == SC_MAXIMIZE)
        << command;
  // The command is sent even though its menu entry is greyed, because a greyed entry alone does
  // not show that the window ignores the command.
  SendMessageA(log, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_FALSE(IsZoomed(log));
  CComPtr<IDispatch> hardware;
  document->pHardwareObjects(&hardware);
  CComQIPtr<IHardware> root(hardware.p);
  CComPtr<IDispatch> interfaces, item;
  ASSERT_EQ(root->get_pInterfaces(&interfaces), S_OK);
  CComQIPtr<IInterfaces> links(interfaces.p);
  ASSERT_EQ(links->pItem(CComVariant(u"Dsp"), &item), S_OK);
  CComQIPtr<IInterfaces> unitQueue(item.p);
  ASSERT_TRUE(unitQueue);
  auto lines = [log] { return SendDlgItemMessageA(log, 1002, LB_GETCOUNT, 0, 0); };
  // Empties and hides the window, so that both the new lines and its reappearance can be put down
  // to the reports below.
  SendDlgItemMessageA(log, 1002, LB_RESETCONTENT, 0, 0);
  ShowWindow(log, SW_HIDE);
  // Rebooting the unit's queue reports that it has no columns to read: the
  // object line, the text and the separator.
  struct Case {
    VARIANT_BOOL show;
    LRESULT added;
  } cases[] = {{VARIANT_TRUE, 3}, {VARIANT_FALSE, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show);
    ASSERT_EQ(document->put_bShowErrorLog(c.show), S_OK);
    const LRESULT before = lines();
    SHORT rebooted = 0;
    ASSERT_EQ(unitQueue->bReboot(&rebooted), S_OK);
    EXPECT_EQ(lines() - before, c.added);
  }
  // The window came up for the report of the first row. Clearing the flag in the second row stops
  // further lines but does not hide the window again.
  EXPECT_TRUE(IsWindowVisible(log));
  SendMessageA(log, WM_COMMAND, 1003, 0);  // Clear Errors
  EXPECT_EQ(lines(), 0);
  // The file keeps the reports, under a head naming the server's own version.
  std::ifstream in(yrel::testing::TestHome() + "/Error.log");
  std::string line, head;
  int objects = 0;
  while (std::getline(in, line)) {
    if (line.rfind("*** Error Log", 0) == 0) head = line;
    objects += line.rfind("Object: ", 0) == 0;
  }
  EXPECT_EQ(head, "*** Error Log  KQV7 Ketra-Version: 1, 0, 0, 1 *** ");
  // The list was given one of the two reports, but the file must hold both, so at least two object
  // lines are expected; the boot may have added others.
  EXPECT_GE(objects, 2) << "both reports, shown or not";
  SendMessageA(log, WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(IsWindowVisible(log));
}

}  // namespace

namespace {

// The limit lies just above 2.8: that version itself is warned about and 2.81 is not. The warning
// is a message box only, and the boot succeeds in each row.
TEST_F(KetraServerTest, ADatabaseOnlyBootWarnsOfAnOldDatabase) {
  struct Case {
    const char* version;
    bool warned;
  } cases[] = {{"2.8", true}, {"2.81", false}, {"3.0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // Each version gets a database file of its own, written fresh with the default content and
    // then changed in the one field under test.
    const std::string path = yrel::testing::TestHome() + "/Database/Version" + c.version + ".mdb";
    ASSERT_TRUE(yrel::instrument::WriteDefaultHardwareDatabase(path, yrel::instrument::kDefaultProgramFile));
    {
      CDaoDatabase database;
      database.Open(path.c_str());
      database.Execute("UPDATE [Ketra System] SET [Version Name] = ?", {COleVariant(c.version)});
      database.Close();
    }
    yrel::platform::TakeUiCalls();
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(document->bBootAllWithDatabase(3, CComBSTR(path.c_str()), &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);  // the warning does not stop it
    bool warned = false;
    for (const auto& call : yrel::platform::TakeUiCalls()) warned |= call.text == "Database version should be > 2.8 !";
    EXPECT_EQ(warned, c.warned);
  }
}

}  // namespace

namespace {

// Follows three optical settings from the client's request to the device: a laser line up to the
// unit's AOTF command, a pinhole in Airy units, and a collimator for a wavelength.
TEST_F(KetraServerTest, AClientSwitchesALaserLineSetsAPinholeInAiryUnitsAndACollimatorForAWavelength) {
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IHardware> root(hardware.p);
  ASSERT_TRUE(root);
  // Finds an item the way a late-bound client does: the method's number is looked up by name on
  // the collection, then called with the item's name. Any collection getter of the root object can
  // be passed in.
  auto item = [&](HRESULT (IHardware::*collection)(IDispatch**), const char16_t* name) {
    CComPtr<IDispatch> all, one;
    EXPECT_EQ((root.p->*collection)(&all), S_OK);
    CComVariant key(name), found;
    DISPID id = 0;
    EXPECT_EQ(yrel::com::DispatchIdOfName(all, u"pItem", &id), S_OK);
    EXPECT_EQ(yrel::com::DispatchInvoke(all, id, DISPATCH_METHOD, &key, 1, &found), S_OK);
    // The smart pointer takes a reference of its own, so the object survives when `found` releases
    // the variant's.
    if (found.vt == VT_DISPATCH) one = found.pdispVal;
    return one;
  };
  // The argon laser runs at half power; with none of its lines in use it waits in standby.
  CComPtr<IDispatch> argonObject = item(&IHardware::get_pLasers, u"Argon");
  CComQIPtr<ILaser> argon(argonObject.p);
  ASSERT_TRUE(argon);
  ASSERT_EQ(argon->put_lState(1), S_OK);
  ASSERT_EQ(argon->put_dTotalPowerPerc(50.0), S_OK);
  CComPtr<IDispatch> linesObject;
  ASSERT_EQ(root->get_pLaserLines(&linesObject), S_OK);
  CComQIPtr<ILaserLines> lines(linesObject.p);
  ASSERT_TRUE(lines);
  // With the line switched off on track 0, no line of the laser is in use and its state drops to
  // 2, standby. Switching the line on for track 1 below must bring it back to 1.
  ASSERT_EQ(lines->PutbChannelOn(0, 488, 0), S_OK);
  LONG state = 0;
  ASSERT_EQ(argon->get_lState(&state), S_OK);
  EXPECT_EQ(state, 2);
  // Cleared before the line is set up, so that a command 28 found in the log comes from this
  // setting and not from the boot.
  SimulatedBoard::Instance().ClearCommandLog();
  SHORT done = 0;
  ASSERT_EQ(lines->bPutChannelPowerPerc(1, 488, 50.0, &done), S_OK);
  EXPECT_EQ(done, 1);
  ASSERT_EQ(lines->PutbChannelOn(1, 488, 1), S_OK);
  ASSERT_EQ(argon->get_lState(&state), S_OK);
  EXPECT_EQ(state, 1);
  std::vector<int32_t> dac;
  for (int i = 0; i < 5000 && dac.empty(); ++i) {
    // If several such commands are in the log, the last one read is kept, which is the latest
    // value sent for the line.
    for (const auto& command : SimulatedBoard::Instance().CommandLog())
      if (command.Identifier() == 28) dac = {command.Param(0), command.Param(1), command.Param(2)};
    if (dac.empty()) Sleep(2);
  }
  ASSERT_EQ(dac.size(), 3u);
  EXPECT_EQ(dac[0], 1);  // track
  EXPECT_EQ(dac[1], 1);  // the unit's AOTF channel of 488 nm
  EXPECT_GT(dac[2], 0);

  // One Airy unit at 520 nm for the objective in the beam.
  CComPtr<IDispatch> pinholeObject = item(&IHardware::get_pPinholes, u"PH1");
  CComQIPtr<IPinhole> pinhole(pinholeObject.p);
  ASSERT_TRUE(pinhole);
  ASSERT_EQ(pinhole->bSetAiryUnits(520, 1.0, &done), S_OK);
  EXPECT_EQ(done, 1);
  double units = 0;
  ASSERT_EQ(pinhole->dAiryUnits(520, 0.0, &units), S_OK);
  EXPECT_NEAR(units, 1.0, 0.1);

  // The collimator goes where the base data put 600 nm.
  CComPtr<IDispatch> collimatorObject = item(&IHardware::get_pCollimators, u"Collimator VIS");
  CComQIPtr<ICollim> collimator(collimatorObject.p);
  ASSERT_TRUE(collimator);
  SHORT found = 0;
  double position = 99;
  ASSERT_EQ(collimator->dCollPosFromWavelength(600, &found, &position), S_OK);
  EXPECT_EQ(found, 1);
  ASSERT_EQ(collimator->put_dPosition(position), S_OK);
  LONG value = 0;
  ASSERT_EQ(collimator->get_lValue(&value), S_OK);
  // The drive counts steps of 0.01 from the lower end at -10: a position of 0.1 would be (0.1 +
  // 10) / 0.01 = 1010 steps.
  EXPECT_EQ(value, LONG(std::lround((position + 10.0) / 0.01)));
}

// The collimators answer from the base data of the objective the revolver
// holds: reloaded after each objective change and after the revolver's
// reboot, also while another client keeps asking.
TEST_F(KetraServerTest, TheCollimatorsFollowTheRevolversObjectiveAfterAChangeAndAReboot) {
  CComQIPtr<IHardware> root = BootedHardware();
  ASSERT_TRUE(root);
  auto item = [&](HRESULT (IHardware::*collection)(IDispatch**), const char16_t* name) {
    CComPtr<IDispatch> all, one;
    EXPECT_EQ((root.p->*collection)(&all), S_OK);
    CComVariant key(name), found;
    DISPID id = 0;
    EXPECT_EQ(yrel::com::DispatchIdOfName(all, u"pItem", &id), S_OK);
    EXPECT_EQ(yrel::com::DispatchInvoke(all, id, DISPATCH_METHOD, &key, 1, &found), S_OK);
    if (found.vt == VT_DISPATCH) one = found.pdispVal;
    return one;
  };
  CComPtr<IDispatch> collimatorObject = item(&IHardware::get_pCollimators, u"Collimator VIS");
  CComPtr<IDispatch> revolverObject = item(&IHardware::get_pObjectiveRevolvers, u"OBJREV");
  CComQIPtr<ICollim> collimator(collimatorObject.p);
  CComQIPtr<IObjRev> revolver(revolverObject.p);
  ASSERT_TRUE(collimator);
  ASSERT_TRUE(revolver);
  const std::string file = yrel::testing::TestHome() + "/bin/collim.bin";
  auto write = [&](const std::string& text) {
    std::ofstream(file, std::ios::trunc) << text;
  };
  // Writes the installed light files back when the test ends, also when an ASSERT leaves it early.
  // The file is shared with the other tests, which rely on the installed data.
  struct Restore {
    ~Restore() { yrel::instrument::WriteDefaultLightFiles(yrel::testing::TestHome()); }
  } restore;
  // A change of objective is over when the revolver reports the new position and is no longer
  // busy. Both are polled for at most about five seconds, and the messages are left unpumped
  // meanwhile.
  auto select = [&](LONG position) {
    SHORT done = 0;
    EXPECT_EQ(revolver->bSetByPosition(position, &done), S_OK);
    LONG now = 0;
    SHORT busy = 1;
    for (int i = 0; i < 2500 && (now != position || busy); ++i) {
      revolver->lGetPosition(&now);
      revolver->bIsBusy(&busy);
      if (now != position || busy) Sleep(2);
    }
    return now == position && !busy;
  };
  struct Answer {
    SHORT available, found;
    double collimator, pinholeZ;
  };
  // The results start with values that no case expects, 9 and 99, so an output the collimator
  // leaves unwritten is noticed.
  auto answer = [&] {
    Answer a{9, 9, 99, 99};
    SHORT zFound = 9;
    EXPECT_EQ(collimator->bAreObjectiveDataAvailable(&a.available), S_OK);
    EXPECT_EQ(collimator->dCollPosFromWavelength(600, &a.found, &a.collimator), S_OK);
    EXPECT_EQ(collimator->dPHZPosFromWavelength(600, &zFound, &a.pinholeZ), S_OK);
    EXPECT_EQ(zFound, a.found);
    return a;
  };
  LONG start = 0;
  ASSERT_EQ(revolver->lGetPosition(&start), S_OK);
  ASSERT_EQ(start, 1) << "the 10x objective is in the beam";
  EXPECT_NEAR(answer().collimator, 0.1, 1e-12) << "the installed base data";

  const std::string corrupt20x = "[440320]\n450 0 0\n650 2 2\n[440640]\n500 1 1\n500.5 2 2\n[440762]\n500 1 2\n700 3 4\n";
  // A section belongs to one objective, and its rows hold a wavelength, a collimator position and
  // a pinhole z. Values between rows are interpolated: in the first case 600 nm lies three
  // quarters of the way from 450 to 650, which gives -1 + 2 * 0.75 = 0.5 and 0.1 + 0.2 * 0.75 =
  // 0.25. The rows run in order, each from the objective the one before has left in the beam.
  const struct {
    const char* what;
    std::string file;
    LONG position;  // 0: reboot the revolver where it stands
    SHORT available;
    double collimator, pinholeZ;
  } cases[] = {
      {"a change reads the new file", "[440640]\n450 -1 0.1\n650 1 0.3\n[440762]\n450 -2 0\n650 2 0\n", 2, 1, 0.5,
       0.25},
      {"no section for the 40x", "[440640]\n450 -1 0.1\n650 1 0.3\n", 3, 0, 0.0, 0.0},
      {"a reboot reads the new file", "[440762]\n450 -3 0\n650 3 1\n", 0, 1, 1.5, 0.75},
      {"back to the 10x", "[440320]\n500 1 2\n700 3 4\n[440762]\n450 0 0\n650 1 1\n", 1, 1, 2.0, 3.0},
      {"a corrupt section after the 10x's keeps it", corrupt20x, 0, 1, 1.5, 1.5},
      {"and ends the loading before the 40x's", corrupt20x, 3, 0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    // The file is replaced before the revolver moves or reboots, since that is the moment at which
    // the data are read again.
    write(c.file);
    Pump();
    const size_t moved = events->Count(2, "OBJREV"), rebooted = events->Count(28, "OBJREV");
    if (c.position) {
      ASSERT_TRUE(select(c.position)) << c.what;
    } else {
      SHORT done = 0;
      ASSERT_EQ(revolver->bReboot(&done), S_OK) << c.what;
      EXPECT_EQ(done, 1) << c.what;
    }
    // Asked before any message is pumped: the collimator must already have the new data when the
    // revolver is ready, independent of the client's message loop.
    const Answer a = answer();
    EXPECT_EQ(a.available, c.available) << c.what;
    EXPECT_EQ(a.found, c.available) << c.what;
    EXPECT_NEAR(a.collimator, c.collimator, 1e-12) << c.what;
    EXPECT_NEAR(a.pinholeZ, c.pinholeZ, 1e-12) << c.what;
    for (int i = 0; i < 500 && events->Count(2, "OBJREV") == moved; ++i) {
      Pump();
      Sleep(2);
    }
    // A change and a reboot each tell event 2 exactly once. The reboot adds event 28, which a mere
    // change must not send.
    EXPECT_EQ(events->Count(2, "OBJREV"), moved + 1) << c.what;
    EXPECT_EQ(events->Count(28, "OBJREV"), rebooted + (c.position ? 0 : 1)) << c.what;
  }

  // Another client asks on its own thread while the revolver reboots and turns.
  write("[440320]\n450 -1 0.1\n650 1 0.3\n[440640]\n450 -3 0\n650 3 1\n[440762]\n450 -2 0\n650 2 0\n");
  std::atomic<bool> run{true};
  std::atomic<int> answers{0}, wrong{0};
  // The thread just counts, and the test judges the counts after the join. It uses locals of this
  // test by reference, so it has to be joined before they go.
  std::thread asker([&] {
    const double expected[] = {0.0, 0.5, 1.5, 1.0};
    while (run) {
      SHORT found = 0;
      double position = 99;
      if (collimator->dCollPosFromWavelength(600, &found, &position) != S_OK) ++wrong;
      bool known = false;
      for (double e : expected) known = known || std::abs(position - e) < 1e-12;
      if (!known) ++wrong;
      ++answers;
    }
  });
  // Six rounds take the revolver through positions 1, 2 and 3 twice, with a reboot before each
  // turn, so both ways of reloading happen while the questions keep coming.
  for (int i = 0; i < 6; ++i) {
    SHORT done = 0;
    EXPECT_EQ(revolver->bReboot(&done), S_OK);
    EXPECT_TRUE(select(LONG(1 + i % 3)));
  }
  run = false;
  asker.join();
  // Without this check the test would also pass if the second thread had not asked a single
  // question.
  EXPECT_GT(answers.load(), 0);
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace

namespace {

// The stand's light manager (firmware block 64, parameter 6: 2 on, 1 off).
long LightManagerOnTheStand() { return yrel::instrument::CanGateway::Instance().FirmwareValue('H', -1, 64, 6); }

// On a stand with a light manager the threaded boot switches it off and the
// first shutdown of the process puts the client's preference back; a later
// shutdown leaves it as it is.
TEST_F(KetraServerTest, TheThreadedBootSwitchesAKaspStandsLightManagerOffAndTheFirstShutdownRestoresIt) {
  const std::string path = yrel::testing::TestHome() + "/Database/KaspStand.mdb";
  ASSERT_TRUE(yrel::instrument::WriteDefaultHardwareDatabase(path, yrel::instrument::kDefaultProgramFile,
                                                             yrel::instrument::kLightManagerStand));
  SetRegistryLong(HKEY_CURRENT_USER, "Ketra", "AccessLightmanager", 1);
  auto boot = [&] {
    VARIANT_BOOL ok = VARIANT_FALSE;
    CComPtr<IDispatch> hardware;
    EXPECT_EQ(document->bBootAllWithDatabase(1, CComBSTR(path.c_str()), &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    EXPECT_TRUE(WaitForBoot());
    EXPECT_EQ(document->pHardwareObjects(&hardware), S_OK);
    return CComQIPtr<IHardware>(hardware.p);
  };
  auto shutdown = [&] {
    VARIANT_BOOL ok = VARIANT_FALSE;
    EXPECT_EQ(document->bBootAll(0, &ok), S_OK);
  };
  yrel::instrument::CanGateway::Instance().Reset();
  ASSERT_EQ(LightManagerOnTheStand(), 2) << "the stand powers up with its light manager on";
  CComQIPtr<IHardware> root = boot();
  ASSERT_TRUE(root);
  SHORT kasp = 0;
  CComPtr<IDispatch> info;
  ASSERT_EQ(root->get_pSystemInfo(&info), S_OK);
  CComQIPtr<ISystemInfo> system(info.p);
  ASSERT_TRUE(system);
  ASSERT_EQ(system->bIsUlviktonKasp(&kasp), S_OK);
  EXPECT_TRUE(kasp);
  EXPECT_EQ(LightManagerOnTheStand(), 1) << "switched off by the threaded boot";
  ASSERT_EQ(root->put_SwitchLightmanager(1), S_OK);
  EXPECT_EQ(LightManagerOnTheStand(), 1) << "the preference waits for the shutdown";
  // The root pointer is emptied before the shutdown, so the client holds nothing of the old system
  // and the variable is free to take the next one.
  root.Release();
  shutdown();
  EXPECT_EQ(LightManagerOnTheStand(), 2) << "the first shutdown restores the preference";

  root = boot();
  ASSERT_TRUE(root);
  EXPECT_EQ(LightManagerOnTheStand(), 1) << "every threaded boot switches it off";
  ASSERT_EQ(root->put_SwitchLightmanager(1), S_OK);
  root.Release();
  shutdown();
  EXPECT_EQ(LightManagerOnTheStand(), 1) << "only the first shutdown of the process restores it";
}

}  // namespace

namespace {

// The spectral scan unit's instrument: its database names the spectral
// detector, the grating and the unit that sends eight summing channels a
// track. Eight neighbouring outputs routed one to each summing channel
// under the reference line show the green beads' emission band by band as
// the specimen holds it.
TEST_F(KetraServerTest, ASpectralScanUnitBootsItsDetectorAndSendsItsOutputsBandByBandAsTheSpecimenHoldsThem) {
  namespace inst = yrel::instrument;
  const std::string home = yrel::testing::TestHome();
  // The spectral variant of the unit's program is written first, because the database made next
  // refers to it by name.
  ASSERT_TRUE(inst::WriteDefaultProgramFile(home + "/bin/YrelDspSpectral.out", true));
  const std::string path = home + "/Database/Spectral.mdb";
  ASSERT_TRUE(inst::WriteDefaultHardwareDatabase(path, "bin\\YrelDspSpectral.out", inst::kDefaultStand, true));
  inst::CanGateway::Instance().Reset();
  SimulatedBoard::Instance().Reset();
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, CComBSTR(path.c_str()), &ok), S_OK);
  ASSERT_EQ(ok, VARIANT_TRUE);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IHardware> root(hardware.p);
  ASSERT_TRUE(root);

  CComPtr<IDispatch> object;
  ASSERT_EQ(root->get_pSystemInfo(&object), S_OK);
  CComQIPtr<ISystemInfo> system(object.p);
  ASSERT_TRUE(system);
  SHORT zov = 0;
  ASSERT_EQ(system->bIsZOV(&zov), S_OK);
  EXPECT_TRUE(zov);
  object.Release();
  ASSERT_EQ(root->get_pPhotoDetectors(&object), S_OK);
  CComQIPtr<IPhotoDetector> detectors(object.p);
  ASSERT_TRUE(detectors);
  // Starts as "exists", so the check shows that the detector is really reported missing.
  SHORT exists = 1;
  detectors->bExists(CComBSTR(u"Pmt1"), &exists);
  EXPECT_FALSE(exists) << "the spectral detector takes the first detector's place";
  CComPtr<IDispatch> item;
  ASSERT_EQ(detectors->pItem(CComVariant(u"PmtZOV1"), &item), S_OK);
  CComQIPtr<IPhotoDetector> spectral(item.p);
  ASSERT_TRUE(spectral);
  LONG outputs = 0, type = 0;
  double bandwidth = 0;
  spectral->lOutputChannels(&outputs);
  spectral->lDetectorType(&type);
  spectral->dSpectralBandwidth(&bandwidth);
  EXPECT_EQ(outputs, inst::kSpectralOutputs);
  EXPECT_EQ(type, 6);
  EXPECT_DOUBLE_EQ(bandwidth, inst::kSpectralBandNm);
  CComBSTR status;
  spectral->strStatus(&status);
  EXPECT_EQ(yrel::com::BstrToUtf8(status), "connected") << "its supply and the supply's DAC are there";
  // Switched on at the supplies' reference voltage: the specimen's reference gain.
  ASSERT_EQ(spectral->put_bOn(1), S_OK);
  ASSERT_EQ(spectral->put_dVoltage(200.0), S_OK);
  EXPECT_EQ(inst::CanGateway::Instance().Register('A', "CV", 6), inst::SpecimenDetection::kReferenceRegister);
  object.Release();
  item.Release();
  ASSERT_EQ(root->get_pServos(&object), S_OK);
  CComQIPtr<IServo> servos(object.p);
  ASSERT_TRUE(servos);
  ASSERT_EQ(servos->pItem(CComVariant(u"GS1"), &item), S_OK);
  CComQIPtr<IServo> grating(item.p);
  ASSERT_TRUE(grating);
  double low = 0, high = 0, centre = 0;
  grating->dMinPosition(&low);
  grating->dMaxPosition(&high);
  // Kept for the end of the test: the spectral windows of the expected picture are calculated from
  // this centre, which is why the grating is brought back to 550 nm after its trial move.
  grating->get_dPosition(&centre);
  EXPECT_DOUBLE_EQ(low, 400.0);
  EXPECT_DOUBLE_EQ(high, 700.0);
  EXPECT_NEAR(centre, 550.0, 1e-9);
  // A move is busy from the write until the drive stands at the new centre.
  ASSERT_EQ(grating->put_dPosition(500.0), S_OK);
  SHORT moving = 0;
  ASSERT_EQ(grating->bIsBusy(&moving), S_OK);
  EXPECT_TRUE(moving) << "busy from the write on";
  for (int i = 0; i < 2000 && moving; ++i) {
    grating->bIsBusy(&moving);
    if (moving) Sleep(2);
  }
  EXPECT_FALSE(moving);
  long value = 0;
  ASSERT_TRUE(inst::CanGateway::Instance().ServoPosition('I', 40, &value));
  EXPECT_EQ(value, 1500) << "the drive stands at 500 nm when no longer busy";
  ASSERT_EQ(grating->put_dPosition(550.0), S_OK);
  // Waits for the way back. The bands of the outputs depend on the grating, so the scan must not
  // begin while it is still moving.
  for (int i = 0; i < 2000; ++i) {
    grating->bIsBusy(&moving);
    if (!moving) break;
    Sleep(2);
  }

  CComPtr<IYrelDsp> dsp = Dsp1();
  ASSERT_TRUE(dsp);
  VARIANT_BOOL board = VARIANT_FALSE;
  ASSERT_EQ(dsp->IsZovInterfaceBoard(&board), S_OK);
  EXPECT_EQ(board, VARIANT_TRUE);
  object.Release();
  ASSERT_EQ(root->get_pVideoSwitches(&object), S_OK);
  CComQIPtr<IVideoSwitches> switches(object.p);
  ASSERT_TRUE(switches);
  CComPtr<IVideoSwitch> routing;
  ASSERT_EQ(switches->ItemFromName(CComBSTR(u"VideoSwitch"), &routing), S_OK);
  // Outputs 12-19 (bands from 502 to 587 nm) to summing channels 1-8.
  constexpr int kFirst = 12;
  // Track 0 is cleared first, so each summing channel receives the one output routed to it and
  // nothing left over from an earlier routing.
  ASSERT_EQ(routing->ClearVideoChannels(0), S_OK);
  // The switch counts outputs and summing channels from 1, while SpectralWindow below counts
  // outputs from 0. Output 12 is thus routed as 13, to summing channel 1.
  for (int k = 0; k < 8; ++k) ASSERT_EQ(routing->SetVideoChannel(0, kFirst + k + 1, k + 1, TRUE), S_OK);
  ASSERT_EQ(routing->WriteSwitchRegister(), S_OK);
  VARIANT_BOOL busy = VARIANT_TRUE;
  for (int i = 0; i < 2000 && busy; ++i) {
    routing->IsBusy(&busy);
    if (busy) Sleep(2);
  }
  ASSERT_FALSE(busy);

  constexpr int kPixels = 64, kLineCount = 64;
  CComQIPtr<IYrelDspGrabBuffers> grab(dsp.p);
  ASSERT_TRUE(grab);
  ASSERT_EQ(dsp->SetTrackCount(1, 0, 0, 0, 0), S_OK);
  ASSERT_EQ(dsp->SetZovInputDataType(8, TRUE), S_OK);
  ASSERT_EQ(dsp->SetZovMultiplexer(0, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE),
            S_OK);
  ASSERT_EQ(dsp->SetImageProcessingMode(8, 1, 1, FALSE), S_OK);
  // The reference line: 488 nm at its reference power.
  using yrel::instrument::SpecimenSpectra;
  // The AOTF channel is found by its wavelength and not assumed. The -1 remains if no channel
  // carries the reference line, and the ASSERT stops the test before it could be used as an index.
  int line488 = -1;
  for (int k = 0; k < SpecimenSpectra::kAotfChannels; ++k)
    if (SpecimenSpectra::AotfChannelNm(k) == SpecimenSpectra::kReferenceNm) line488 = k;
  ASSERT_GE(line488, 0);
  const LONG referenceDac = LONG(std::lround(SpecimenSpectra::kReferencePower * 4095));
  ASSERT_EQ(dsp->EnableAOTF(0, line488, TRUE), S_OK);
  ASSERT_EQ(dsp->SetAOTFDac(0, line488, referenceDac, 0.0), S_OK);
  ASSERT_EQ(dsp->SetScanFrequency(1000.0, 1.0), S_OK);
  ASSERT_EQ(dsp->SetScanField(4095, 2048, kPixels, 1, 0, 0, 1.0f, 4095, 0, kLineCount, 1, 0, 0, 1.0f, 0, 0, 1, 1,
                              1.0f, 1, 1, 0, 0, 0, 0, 0),
            S_OK);
  ASSERT_EQ(dsp->StartScan(SCANFLAG_CONTINUOUS), S_OK);
  std::vector<BYTE> frame;
  // One frame holds 8 channels of 64 x 64 pixels at one byte each, 32768 bytes.
  const size_t frameBytes = size_t(8) * kPixels * kLineCount;
  for (int i = 0; i < 200 && frame.size() < frameBytes; ++i) {
    long bytes = 0, stamps = 0, handle = 0;
    void* data = nullptr;
    ASSERT_EQ(grab->WaitForNextGrabBuffer(10.0, &bytes, &data, &stamps, &handle), S_OK);
    const BYTE* begin = static_cast<const BYTE*>(data);
    // The pixels are copied out before the buffer is given back. The scan is continuous and the
    // last buffer may reach into the next frame, so the copy stops at the end of the first.
    frame.insert(frame.end(), begin, begin + std::min(size_t(bytes), frameBytes - frame.size()));
    ASSERT_EQ(grab->ReleaseGrabBuffer(handle), S_OK);
  }
  EXPECT_EQ(dsp->StopScan(), S_OK);
  ASSERT_EQ(frame.size(), frameBytes);

  // Each line carries the eight summing channels one after the other.
  using yrel::instrument::Specimen;
  const yrel::instrument::SpecimenGeometry::Placement at = yrel::instrument::SpecimenGeometry::FromDevices();
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE("summing channel " + std::to_string(k));
    Specimen::Sight sight = Specimen::Through(SpecimenSpectra::SpectralWindow(kFirst + k, centre),
                                              SpecimenSpectra::kReferenceNm, SpecimenSpectra::kReferencePower);
    // The light from the specimen is scaled by the share that passes for track 0. The dark part of
    // the sight is not light and stays as it is.
    for (double& d : sight.dye) d *= at.PassOf(0);
    double measured = 0, truth = 0;
    for (int y = 0; y < kLineCount; ++y)
      for (int x = 0; x < kPixels; ++x) {
        measured += frame[size_t(y) * 8 * kPixels + size_t(k) * kPixels + size_t(x)];
        // The specimen is sampled at the middle of each pixel, hence the half added to both
        // coordinates before they are scaled to the range from 0 to 1.
        truth += Specimen::MeanPhotons((x + 0.5) / kPixels, (y + 0.5) / kLineCount, at.focusZ, sight);
      }
    measured /= kPixels * kLineCount;
    truth /= kPixels * kLineCount;
    // Within five standard deviations of the Poisson mean over the frame.
    EXPECT_NEAR(measured, truth, 5 * std::sqrt(truth / (kPixels * kLineCount)) + 0.02);
    // A band that saw nothing but the dark level would also pass the comparison above. This makes
    // sure that the specimen adds something in each of the eight bands.
    EXPECT_GT(truth - sight.dark, 0.1) << "the band sees the specimen";
  }
  ASSERT_EQ(document->bBootAll(0, &ok), S_OK);
}

}  // namespace

namespace {

// The settings keeper of the fixture puts back every value and key as it
// was, whatever the test did to them, and removes a tree that was not there.
TEST(KeptRegistryTreeTest, EverySettingComesBackAsItWas) {
  const char* base = "Keeper";  // under the vendor key
  SetRegistryLong(HKEY_CURRENT_USER, base, "Changed", 7);
  SetRegistryText(HKEY_CURRENT_USER, base, "Deleted", "gone for a while");
  SetRegistryLong(HKEY_CURRENT_USER, "Keeper\\Sub", "Inner", 3);
  {
    KeptRegistryTree kept(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Keeper");
    SetRegistryText(HKEY_CURRENT_USER, base, "Changed", "text now");
    DeleteRegistryValue(HKEY_CURRENT_USER, base, "Deleted");
    SetRegistryLong(HKEY_CURRENT_USER, base, "Added", 1);
    // Removes a whole key, so restoring must create it again before its value can come back.
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Keeper\\Sub"), ERROR_SUCCESS);
    SetRegistryLong(HKEY_CURRENT_USER, "Keeper\\New", "Inner", 4);
    KeptRegistryTree absent(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Absent");
    SetRegistryLong(HKEY_CURRENT_USER, "Absent", "Value", 5);
  }
  struct Case {
    const char* key;
    const char* name;
    bool present;
    const char* value;
  } cases[] = {{base, "Changed", true, "7"},          {base, "Deleted", true, "gone for a while"},
               {base, "Added", false, ""},            {"Keeper\\Sub", "Inner", true, "3"},
               {"Keeper\\New", "Inner", false, ""},   {"Absent", "Value", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "\\" + c.name);
    // Set to the opposite of what is expected, so the comparison also proves that the reader wrote
    // the flag.
    bool present = !c.present;
    EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, c.key, c.name, &present), c.value);
    EXPECT_EQ(present, c.present);
  }
  HKEY key = nullptr;
  // RegistryText cannot tell a missing value from a missing key. The two keys made inside the
  // block are therefore opened directly, to show that they are gone and not merely empty.
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Keeper\\New", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Absent", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  // This test runs without the fixture and its keepers, so it removes the tree it made at the
  // start itself.
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Keeper");
}

}  // namespace
