/*
 * Drives a CYrelDsp object against the simulated board and checks what reaches the board's command
 * log, what comes back through the COM interfaces and what lands in the error reports. The fixture
 * registers a SCSI link and prepares a record; a test then creates the object, lets it read the
 * record and, where it needs a running unit, calls Init, in that order. Commands are queued, so a
 * test that reads the log right after its calls runs Flush first. Image data goes the other way:
 * StartScan sets the unit going, WaitForNextGrabBuffer lends a piece and ReleaseGrabBuffer gives
 * it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/link/YrelDsp.h"
#include "hardware/testing/BoardFixture.h"
#include "hardware/testing/MapRecord.h"
#include "platform/atl/CComPtr.h"
#include "platform/base/Clock.h"
#include "platform/base/ProgramFolder.h"
#include "platform/com/Bstr.h"

using namespace yrel::hardware;
using yrel::hardware::testing::MapRecord;
using yrel::instrument::LoggedCommand;
using yrel::instrument::ProgramImage;

namespace {

class YrelDspTest : public yrel::hardware::testing::BoardFixture {
 protected:
  void SetUp() override {
    ScsiLinkRecord link;
    link.name = "SCSI1";
    // The registry is one instance for the whole process, so a link left by another test would
    // still be in it.
    InterfaceRegistry::Instance().Clear();
    auto scsi = std::make_unique<CiSCSI>(link);
    ASSERT_TRUE(scsi->Init());
    ASSERT_TRUE(InterfaceRegistry::Instance().Add(std::move(scsi)));
    // "Control" must name the link registered above, and an empty "Status" asks for the real unit
    // rather than the simulator. Tests change single columns of this record before they read it.
    record = MapRecord{{"ID Available", std::string("Dsp1")}, {"Status", std::string("")},
                       {"Clock", 50.0},                        {"Software File", std::string("bin\\dsp.out")},
                       {"Control", std::string("SCSI1")},     {"Summary", std::string("scan electronics")}};
  }
  // Close comes first because it needs the living object, and the registry is emptied last so that
  // the link outlasts the unit using it. A test may already have released dsp, hence the check.
  void TearDown() override {
    if (dsp) static_cast<CYrelDsp*>(dsp.p)->Close();
    dsp.Release();
    InterfaceRegistry::Instance().Clear();
  }
  // CreateInstance hands out an object with a reference count of zero; storing it in dsp takes the
  // first reference. The returned pointer is borrowed and is valid only as long as dsp holds the
  // object.
  CYrelDsp* Create() {
    CComObject<CYrelDsp>* object = nullptr;
    EXPECT_EQ(CComObject<CYrelDsp>::CreateInstance(&object), S_OK);
    dsp = object;
    return object;
  }
  // Boots the object with the given program image; answers Init's result.
  bool Boot(const ProgramImage& image = ProgramImage()) {
    // The file has to exist before Init runs. It is the one that "bin\dsp.out" in the record
    // resolves to.
    yrel::hardware::testing::WriteProgramFile("dsp.out", image);
    CYrelDsp* object = Create();
    EXPECT_TRUE(object->ReadFieldsData(record, false, false));
    return object->Init();
  }
  // Copies the logged commands with this identifier in the order the board received them, so an
  // index into the result follows the order of the calls.
  std::vector<LoggedCommand> Sent(int id) {
    std::vector<LoggedCommand> found;
    for (const auto& c : board().CommandLog())
      if (c.Identifier() == id) found.push_back(c);
    return found;
  }
  void Flush() {
    // A query is answered only after every command queued before it went out.
    uint8_t secrets[12];
    DspCommand query(C_GET_DSP_SECRETS);
    // The answer itself is not looked at; only its arrival counts. A failing ASSERT leaves this
    // helper but not the test that called it.
    ASSERT_TRUE(static_cast<CYrelDsp*>(dsp.p)->Transceiver()->QueryDsp(query, secrets, 12, 5.0));
  }

  MapRecord record;
  CComPtr<IYrelDsp> dsp;
};

TEST_F(YrelDspTest, BootsTheUnitAndReportsItsIdentity) {
  ASSERT_TRUE(Boot());
  // Each result variable starts at the opposite of what is expected, so a getter that writes
  // nothing makes the test fail.
  LONG status = 0;
  dsp->lStatus(&status);
  EXPECT_EQ(status, 1);
  VARIANT_BOOL simulated = VARIANT_TRUE;
  dsp->IsSimulation(&simulated);
  EXPECT_EQ(simulated, VARIANT_FALSE);
  BSTR version = nullptr;
  ASSERT_EQ(dsp->GetFirmwareVersion(&version), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(version), ProgramImage().versionText);
  SysFreeString(version);
  Flush();
  ASSERT_EQ(Sent(C_SETUP_AOTF).size(), 1u);
  EXPECT_EQ(Sent(C_SETUP_AOTF)[0].Param(0), 8319);
  EXPECT_EQ(Sent(C_STARTUP_35).size(), 1u);  // board code 2 asks for it
}

struct StartupCase {
  const char* what;
  uint32_t pal, program;
  const char* report;
};

// Init still succeeds for a unit that is too old: the object reports the reason and carries on as
// a simulation, so callers see no failure.
TEST_F(YrelDspTest, AnOutdatedUnitBecomesASimulation) {
  // Each case breaks one condition only. Version 269 stands for 2.69, just below the required
  // 2.70, while 281 in the first case is new enough.
  const StartupCase cases[] = {
      {"PAL revision 0", 0, 281, "Obsolete PAL Revision in DRVK1!"},
      {"program 2.69", 3, 269, "System configration problem!\nDSP program version must be least 2.70."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Board and reports start afresh, or the report of the first case could still be there in the
    // second.
    board().Reset();
    errors.Clear();
    ProgramImage image;
    image.palRevision = c.pal;
    image.programVersion = c.program;
    EXPECT_TRUE(Boot(image));
    VARIANT_BOOL simulated = VARIANT_FALSE;
    dsp->IsSimulation(&simulated);
    EXPECT_EQ(simulated, VARIANT_TRUE);
    EXPECT_TRUE(errors.Contains(c.report));
    EXPECT_EQ(dsp->SetUserDac(5), S_OK);  // accepted and dropped
    // The loop boots again on the same board, so the unit is closed here and not left to TearDown,
    // which sees only the last one.
    static_cast<CYrelDsp*>(dsp.p)->Close();
    dsp.Release();
  }
}

// Two outcomes are told apart. A bad clock or an unknown interface makes ReadFieldsData fail,
// whereas a boot file outside the program folder is reported and its path left empty, with the
// record still accepted.
TEST_F(YrelDspTest, RecordsThatCannotWorkAreRefused) {
  struct Case {
    const char* what;
    const char* column;
    yrel::hardware::testing::ColumnValue value;
    bool accepted;
    const char* report;
  } cases[] = {
      {"clock of 50 kHz", "Clock", 0.05, false, "The DSP clock of 0.05 MHz is invalid"},
      {"unknown interface", "Control", std::string("SCSI9"), false, "SCSI9: Interface not found"},
      {"firmware outside the program folder", "Software File", std::string("..\\..\\etc\\passwd"), true,
       "The DSP boot file ..\\..\\etc\\passwd lies outside the program folder"},
      {"firmware on a network share", "Software File", std::string("\\\\host\\share\\dsp.out"), true,
       "The DSP boot file \\\\host\\share\\dsp.out lies outside the program folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    errors.Clear();
    // Works on a copy, so that a column changed for one case does not reach the next.
    MapRecord changed = record;
    changed.Set(c.column, c.value);
    CYrelDsp* object = Create();
    EXPECT_EQ(object->ReadFieldsData(changed, false, false), c.accepted);
    EXPECT_TRUE(errors.Contains(c.report));
    if (c.accepted) EXPECT_TRUE(object->FirmwarePath().empty());
    dsp.Release();
  }
}

TEST_F(YrelDspTest, ClockAndFirmwarePathFromTheRecord) {
  CYrelDsp* object = Create();
  ASSERT_TRUE(object->ReadFieldsData(record, false, false));
  // The record gives the clock in MHz and Clock() answers in Hz: 50.0 becomes 50000000.
  EXPECT_EQ(object->Clock(), 50000000.0);
  // The backslash of the record becomes a slash and the program folder is put in front.
  EXPECT_EQ(object->FirmwarePath(), yrel::platform::ProgramFolder() + "/bin/dsp.out");
  // Until Init has run the transceiver has no tick period and answers -1. Afterwards it is 80 ns,
  // which is four periods of 20 ns at 50 MHz.
  EXPECT_EQ(object->Transceiver()->TickPeriod(), -1.0);
  yrel::hardware::testing::WriteProgramFile("dsp.out");
  object->Init();
  EXPECT_DOUBLE_EQ(object->Transceiver()->TickPeriod(), 80e-9);
}

// With "Mirror Y" missing, the two flags that are set count for nothing and the mode is 0. Once
// the third column is there, reading the record again into the same object gives 7.
TEST_F(YrelDspTest, TransformationFlagsNeedAllThreeColumns) {
  record.Set("Exchange XY", true);
  record.Set("Mirror X", true);
  CYrelDsp* object = Create();
  ASSERT_TRUE(object->ReadFieldsData(record, false, false));
  // Starts at a value neither expectation uses, so a call that leaves it untouched is noticed.
  LONG mode = -1;
  object->GetImageFlipMode(&mode, TRUE);
  EXPECT_EQ(mode, 0);
  record.Set("Mirror Y", true);
  ASSERT_TRUE(object->ReadFieldsData(record, false, false));
  object->GetImageFlipMode(&mode, TRUE);
  EXPECT_EQ(mode, 7);
}

TEST_F(YrelDspTest, ScanOfTheSimulatedBoardDeliversGrabBuffersUntilStop) {
  ASSERT_TRUE(Boot());
  CComQIPtr<IYrelDspGrabBuffers> grab(dsp.p);
  ASSERT_TRUE(grab);
  // At 8 bits and one channel a line is 256 bytes and a frame 256 * 32 = 8192 bytes, so the three
  // frames awaited below are 24576 bytes.
  const LONG pixels = 256, lines = 32;
  ASSERT_EQ(dsp->SetTrackCount(1, 0, 0, 0, 0), S_OK);
  ASSERT_EQ(dsp->SetMultiplexer(0, 0, -1, -1, -1), S_OK);
  ASSERT_EQ(dsp->SetImageProcessingMode(8, 1, 1, FALSE), S_OK);
  ASSERT_EQ(dsp->SetScanFrequency(2000.0, 1.0), S_OK);
  ASSERT_EQ(dsp->SetScanField(4095, 2048, pixels, 1, 0, 0, 1.0f, 4095, 2048, lines, 1, 0, 0, 1.0f, 0, 0, 1, 1, 1.0f,
                              1, 1, 0, 0, 0, 0, 0),
            S_OK);
  ASSERT_EQ(dsp->StartScan(SCANFLAG_CONTINUOUS), S_OK);
  VARIANT_BOOL grabbing = VARIANT_FALSE;
  dsp->IsGrabbing(&grabbing);
  EXPECT_EQ(grabbing, VARIANT_TRUE);
  long total = 0, frames = 0;
  // A piece need not be a whole frame, so bytes are summed up until three frames are there. The
  // bound of 100 pieces ends the loop if they stay too small.
  for (int i = 0; i < 100 && total < 3 * pixels * lines; ++i) {
    long bytes = 0, stamps = 0, handle = 0;
    void* data = nullptr;
    ASSERT_EQ(grab->WaitForNextGrabBuffer(10.0, &bytes, &data, &stamps, &handle), S_OK);
    EXPECT_NE(handle, 0);
    EXPECT_NE(data, nullptr);
    total += bytes;
    frames += stamps;
    ASSERT_EQ(grab->ReleaseGrabBuffer(handle), S_OK);
    EXPECT_EQ(grab->ReleaseGrabBuffer(handle), E_FAIL);  // only the piece lent last, once
  }
  EXPECT_GE(total, 3 * pixels * lines);
  EXPECT_GE(frames, 3);
  ASSERT_EQ(dsp->StopScan(), S_OK);
  VARIANT_BOOL stopped = VARIANT_FALSE;
  // StopScan returns before the unit has come to rest, so the state is polled, for 1000 rounds at
  // most.
  for (int i = 0; i < 1000 && !stopped; ++i) {
    dsp->IsStopped(&stopped);
    Sleep(1);
  }
  EXPECT_EQ(stopped, VARIANT_TRUE);
  // The unit was told one scan start with the line size in bytes.
  auto starts = Sent(C_SCAN_START);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].Param(0), 0x1);
  // Parameter 5 is the line size in bytes, equal to the pixel count only because a pixel takes one
  // byte here.
  EXPECT_EQ(starts[0].Param(5), pixels);
  long timestamps = 0;
  grab->GetNumberTimestamps(&timestamps);
  // Room for at least one value, so that data() is a usable pointer even when no timestamp came.
  std::vector<double> times(size_t(std::max(timestamps, 1L)));
  ASSERT_EQ(grab->RemoveTimestamps(times.data(), timestamps), S_OK);
  // The difference below reads the first two entries. Its expected value is 32 / 2000 = 0.016 s.
  ASSERT_GE(timestamps, 3);
  // One frame of 32 lines at 2000 lines/s apart.
  EXPECT_NEAR(times[1] - times[0], lines / 2000.0, 1e-6);
  // The call above took all the timestamps, and asking for more than are left fails.
  EXPECT_EQ(grab->RemoveTimestamps(times.data(), 1), E_FAIL);
}

// Lines a scan left in the unit when its host went away are not handed to
// the FCS client of the next program: every byte it gets is a photon word.
TEST_F(YrelDspTest, AFreshProgramHandsTheFcsClientOnlyPhotonWords) {
  board().SetUnpaced(true);
  ASSERT_TRUE(Boot());
  ASSERT_EQ(dsp->SetTrackCount(1, 0, 0, 0, 0), S_OK);
  ASSERT_EQ(dsp->SetMultiplexer(0, 0, -1, -1, -1), S_OK);
  ASSERT_EQ(dsp->SetImageProcessingMode(8, 1, 1, FALSE), S_OK);
  ASSERT_EQ(dsp->SetScanFrequency(2000.0, 1.0), S_OK);
  ASSERT_EQ(dsp->SetScanField(4095, 2048, 256, 1, 0, 0, 1.0f, 4095, 2048, 32, 1, 0, 0, 1.0f, 0, 0, 1, 1, 1.0f, 1,
                              1, 0, 0, 0, 0, 0),
            S_OK);
  ASSERT_EQ(dsp->StartScan(SCANFLAG_CONTINUOUS), S_OK);
  {
    // The inner block ends this pointer's reference, so that the Release below is not left with a
    // second holder of the object.
    CComQIPtr<IYrelDspGrabBuffers> grab(dsp.p);
    long bytes = 0, stamps = 0, handle = 0;
    void* data = nullptr;
    ASSERT_EQ(grab->WaitForNextGrabBuffer(10.0, &bytes, &data, &stamps, &handle), S_OK);
    grab->ReleaseGrabBuffer(handle);
  }
  // This is the condition the test rests on: without unread lines in the unit, the check after the
  // second boot would prove nothing.
  ASSERT_GT(static_cast<CYrelDsp*>(dsp.p)->Transceiver()->OutputFill(), 0u) << "lines wait in the unit";
  // Gone without draining them.
  static_cast<CYrelDsp*>(dsp.p)->Close();
  dsp.Release();
  // The board is deliberately not reset in between, so it still holds what the first program left
  // behind.
  ASSERT_TRUE(Boot());
  // Once the query is answered, the new program is running and has worked off its queue, so the
  // fill level read next is its own.
  Flush();
  EXPECT_EQ(static_cast<CYrelDsp*>(dsp.p)->Transceiver()->OutputFill(), 0u) << "the new program starts empty";
  CComQIPtr<IYrelDspGrabBuffers> grab(dsp.p);
  ASSERT_EQ(dsp->FCSEnter(), S_OK);
  ASSERT_EQ(dsp->FCSSwitchAPDs(TRUE), S_OK);
  ASSERT_EQ(dsp->FCSStartMeasure(), S_OK);
  long received = 0;
  for (int i = 0; i < 4; ++i) {
    long bytes = 0, stamps = 0, handle = 0;
    void* data = nullptr;
    ASSERT_EQ(grab->WaitForNextGrabBuffer(10.0, &bytes, &data, &stamps, &handle), S_OK);
    received += bytes;
    grab->ReleaseGrabBuffer(handle);
  }
  // A photon word has two bytes. The board may have sent words that are not read yet, so the bytes
  // received may be fewer than that, but stale line data would add bytes the board never counted
  // as words.
  EXPECT_LE(uint64_t(received), 2 * board().FcsWordsSent());
  ASSERT_EQ(dsp->FCSStopMeasure(), S_OK);
  board().SetUnpaced(false);
}

// A scan under event control is armed by its start and scans from its
// SCAN_GO on: a software event, a trigger input or the timer given that action.
TEST_F(YrelDspTest, AScanUnderEventControlWaitsForItsGo) {
  enum Go { kSoftware, kTrigger, kTimer };
  struct Case {
    const char* name;
    Go go;
  } cases[] = {{"software event", kSoftware}, {"trigger input 1", kTrigger}, {"timer 3 s after the start", kTimer}};
  ASSERT_TRUE(Boot());
  CComQIPtr<IYrelDspGrabBuffers> grab(dsp.p);
  ASSERT_EQ(dsp->SetTrackCount(1, 0, 0, 0, 0), S_OK);
  ASSERT_EQ(dsp->SetMultiplexer(0, 0, -1, -1, -1), S_OK);
  ASSERT_EQ(dsp->SetImageProcessingMode(8, 1, 1, FALSE), S_OK);
  ASSERT_EQ(dsp->SetScanFrequency(2000.0, 1.0), S_OK);
  ASSERT_EQ(dsp->SetScanField(4095, 2048, 64, 1, 0, 0, 1.0f, 4095, 2048, 8, 1, 0, 0, 1.0f, 0, 0, 1, 1, 1.0f, 1, 1,
                              0, 0, 0, 0, 0),
            S_OK);
  // The object is booted once and used for three scans in a row, so each round must leave no armed
  // event, no running grab and no waiting piece to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.go == kTrigger)
      ASSERT_EQ(dsp->ConfigureEvent(eYrelDspEventTriggerIn1, eYrelDspActionScanGo, TRUE, 0, 0.0f, 0.0f, 0), S_OK);
    if (c.go == kTimer)
      ASSERT_EQ(dsp->ConfigureEvent(eYrelDspEventTimer, eYrelDspActionScanGo, TRUE, 0, 3.0f, 0.0f, 0), S_OK);
    ASSERT_EQ(dsp->StartScan(SCANFLAG_CONTINUOUS | SCANFLAG_SCAN_UNDER_EVENT_CONTROL), S_OK);
    // Makes sure that the start has reached the unit; otherwise the silence checked next could
    // just mean that the command was still queued.
    Flush();
    long bytes = 0, stamps = 0, handle = 0;
    void* data = nullptr;
    // The wait of 0.3 s ends long before the timer fires at 3 s, so this holds in the timer case
    // too.
    EXPECT_EQ(grab->WaitForNextGrabBuffer(0.3, &bytes, &data, &stamps, &handle), E_PENDING) << "armed, not scanning";
    // Must read 0 in the second and third round as well, so lines of an earlier scan may not be
    // counted here.
    EXPECT_EQ(board().LinesProduced(), 0u);
    if (c.go == kTrigger) {
      board().FireTriggerIn(0);  // another input starts nothing
      // Gives the unit the chance to act on the wrong trigger before the line count is read.
      Flush();
      EXPECT_EQ(board().LinesProduced(), 0u);
      board().FireTriggerIn(1);
      ASSERT_EQ(dsp->ConfigureEvent(eYrelDspEventTriggerIn1, eYrelDspActionScanGo, FALSE, 0, 0.0f, 0.0f, 0), S_OK);
    } else if (c.go == kSoftware) {
      // A software event carries its action with it and needs no ConfigureEvent before. The timer
      // case has no branch here: the wait of 10 s below covers its 3 s.
      ASSERT_EQ(dsp->SetSoftwareEvent(eYrelDspActionScanGo, 0), S_OK);
    }
    ASSERT_EQ(grab->WaitForNextGrabBuffer(10.0, &bytes, &data, &stamps, &handle), S_OK) << "scanning after the go";
    EXPECT_GT(bytes, 0);
    grab->ReleaseGrabBuffer(handle);
    ASSERT_EQ(dsp->StopScan(), S_OK);
    // Drained to the end, so the next start finds the grab engine idle and
    // no piece of this scan waiting: the engine goes idle once the unit has
    // sent its last lines, which may still wait unread (a loaded host reads
    // fewer of them while it drains).
    VARIANT_BOOL grabbing = VARIANT_TRUE;
    bool waiting = true;
    // The loop ends only when one pass finds the engine idle and then nothing waiting. IsGrabbing
    // is asked before the poll, so a last piece arriving between the two calls is still picked up;
    // the other way round it could be missed.
    for (int i = 0; i < 5000 && (grabbing || waiting); ++i) {
      dsp->IsGrabbing(&grabbing);
      waiting = grab->WaitForNextGrabBuffer(0, &bytes, &data, &stamps, &handle) == S_OK;
      if (waiting) grab->ReleaseGrabBuffer(handle);
      else if (grabbing) Sleep(1);
    }
    ASSERT_EQ(grabbing, VARIANT_FALSE);
    ASSERT_FALSE(waiting) << "pieces of the stopped scan still came";
    // The timer is taken back only after the scan, since it had to fire first to start it.
    if (c.go == kTimer)
      ASSERT_EQ(dsp->ConfigureEvent(eYrelDspEventTimer, eYrelDspActionScanGo, FALSE, 0, 0.0f, 0.0f, 0), S_OK);
  }
}

TEST_F(YrelDspTest, MembersSendTheirCommands) {
  ASSERT_TRUE(Boot());
  // Drops what the boot sent, so that the counts below concern the calls of this test.
  board().ClearCommandLog();
  LONG positions[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(dsp->SendScannerPositions(8, positions), S_OK);
  ASSERT_EQ(dsp->SetUserPortOut(0, 0x10), S_OK);
  ASSERT_EQ(dsp->SetRoiMask(2, 3, 1, 2, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0), S_OK);
  ASSERT_EQ(dsp->SetScanOffsetCorrection(0, 10), S_OK);
  ASSERT_EQ(dsp->SetScanOffset(0, 100), S_OK);
  ASSERT_EQ(dsp->SetScanOffset(2, 100), S_OK);
  ASSERT_EQ(dsp->ScannerShutter(TRUE), S_OK);
  ASSERT_EQ(dsp->SetAOTFDac(1, 2, 300, 1.5), S_OK);
  Flush();
  auto lines = Sent(C_SET_BASE_LINE);
  // Eight positions do not fit into one command: the first carries 6, the second the remaining 2,
  // whose last value 8 is parameter 2, and a third with count 0 ends the series.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].Param(0), 6);
  EXPECT_EQ(lines[1].Param(0), 2);
  EXPECT_EQ(lines[1].Param(2), 8);
  EXPECT_EQ(lines[2].Param(0), 0);
  EXPECT_EQ(lines[2].Number(), 2);
  auto port = Sent(C_SET_USERPORT_OUT);
  ASSERT_EQ(port.size(), 1u);
  // The first argument 0 goes out as 0x11, and the value follows unchanged.
  EXPECT_EQ(port[0].Param(0), 0x11);
  EXPECT_EQ(port[0].Param(1), 0x10);
  auto mask = Sent(C_SET_ROI_MASK);
  ASSERT_EQ(mask.size(), 1u);
  EXPECT_EQ(mask[0].Number(), 2);
  // Two values share a parameter, one in the low and one in the high 16 bits: 3 | 2 << 16 is
  // 0x20003.
  EXPECT_EQ(mask[0].Param(0), 3 | 2 << 16);
  EXPECT_EQ(mask[0].Param(1), 1 | 2 << 16);
  auto offsets = Sent(C_SET_SCAN_OFFSET);
  // Setting a correction sends an offset by itself, here the 2048 in force before any
  // SetScanOffset plus 10. The correction is then added to later offsets of the same index, 100 +
  // 10 = 110, while index 2 has none and stays at 100.
  ASSERT_EQ(offsets.size(), 3u);
  EXPECT_EQ(offsets[0].Param(1), 2048 + 10);
  EXPECT_EQ(offsets[1].Param(1), 110);
  EXPECT_EQ(offsets[2].Param(1), 100);
  ASSERT_EQ(Sent(C_SET_EXT_PARK_POSITION).size(), 1u);
  EXPECT_EQ(Sent(C_SET_EXT_PARK_POSITION)[0].Param(4), 600);
  // The factor 1.5 travels as an integer scaled by 256: 1.5 * 256 = 384.
  EXPECT_EQ(Sent(C_SET_AOTF_DAC)[0].Param(3), 384);
  // Unsupported events send nothing.
  for (LONG event : {eYrelDspEventSoftware, eYrelDspEventScanInterval, eYrelDspEventBleachDone})
    EXPECT_EQ(dsp->ConfigureEvent(event, 1, TRUE, 0, 0, 0, 0), E_FAIL);
  // Needed before checking for absence, as a command still in the queue would not show in the log.
  Flush();
  EXPECT_TRUE(Sent(C_CONFIG_EVENT).empty());
}

TEST_F(YrelDspTest, AutomationClientsCallByDispid) {
  ASSERT_TRUE(Boot());
  CComQIPtr<IDispatch> dispatch(dsp.p);
  ASSERT_TRUE(dispatch);
  // Clients bound by number depend on these pairs, so a changed number breaks them even if the
  // name stays.
  struct Name {
    const char16_t* name;
    DISPID dispid;
  } names[] = {{u"strName", 1}, {u"SetUserDac", 135}, {u"StartScan", 200}, {u"IsGrabbing", 301},
               {u"SetImageFlipMode", 712}, {u"TraceFlags", 800}, {u"SetTrackAOTFConstantIllumination", 141}};
  for (const auto& n : names) {
    // GetIDsOfNames takes a pointer to non-const text, though it only reads the name.
    LPOLESTR text = const_cast<LPOLESTR>(n.name);
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, &text, 1, 0, &id), S_OK);
    EXPECT_EQ(id, n.dispid);
  }
  board().ClearCommandLog();
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_I4;
  arg.lVal = 77;
  DISPPARAMS params{&arg, nullptr, 1, 0};
  // 135 is SetUserDac from the table above; the single argument must arrive at the board as 77.
  ASSERT_EQ(dispatch->Invoke(135, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  Flush();
  auto dac = Sent(C_SET_USER_DAC);
  ASSERT_EQ(dac.size(), 1u);
  EXPECT_EQ(dac[0].Param(0), 77);
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // The out parameter of IsGrabbing comes back as the result of Invoke. No scan was started, so it
  // is false.
  ASSERT_EQ(dispatch->Invoke(301, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_BOOL);
  EXPECT_EQ(result.boolVal, VARIANT_FALSE);
}

// The conversions need only the clock from the record, so Init is not called. At 50 MHz they count
// in ticks of 80 ns.
TEST_F(YrelDspTest, TimingConversions) {
  CYrelDsp* object = Create();
  ASSERT_TRUE(object->ReadFieldsData(record, false, false));
  double out = 0;
  EXPECT_EQ(dsp->AdjustScanSpeed(1000, 512, &out), S_OK);
  // 1000 lines/s with 2 * 512 pixel times per line asks for 976.6 ns per pixel, or 12.2 ticks. It
  // becomes 12 whole ticks, 960 ns, and so the speed rises to 1017.25.
  EXPECT_NEAR(out, 1.0 / (12 * 80e-9) / 1024, 1e-9);
  EXPECT_NEAR(out, 1017.2526, 1e-3);
  EXPECT_EQ(dsp->AdjustScanSpeed(0.00005, 512, &out), E_INVALIDARG);
  // A refused speed is handed back as it was given.
  EXPECT_EQ(out, 0.00005);
  EXPECT_EQ(dsp->AdjustScanSpeed(1000, 512, nullptr), E_INVALIDARG);
  // Goes through float because single precision can shift the tick by some parts in 10^8, which
  // over 8 ticks may exceed the 1e-15 allowed at the end.
  const double T = double(float(80e-9));
  // The result stays between 3 and 2049 ticks, 240 ns to about 164 us. 0 and 1 ns lie below that
  // range, 1 ms above it, and 1 us inside.
  for (double pixel : {0.0, 1e-9, 1e-6, 1e-3}) {
    ASSERT_EQ(dsp->IntegrationTimeFromPixelTime(pixel, 1.0, &out), S_OK);
    EXPECT_GE(out, 3 * T * 0.999999);
    EXPECT_LE(out, 2049 * T * 1.000001);
  }
  ASSERT_EQ(dsp->PixelTimeFromIntegrationTime(8 * T, 1.0, &out), S_OK);
  EXPECT_NEAR(out, 8 * T, 1e-15);
}

TEST_F(YrelDspTest, DummyRecordRunsTheRampSimulator) {
  record.Set("Status", std::string("Dummy"));
  board().Reset(yrel::instrument::BoardIdentity());
  CYrelDsp* object = Create();
  ASSERT_TRUE(object->ReadFieldsData(record, false, false));
  ASSERT_TRUE(object->Init());
  // The dummy brings its own data source, so Init succeeds without loading a program into the
  // board.
  EXPECT_FALSE(board().ProgramRunning());
  BSTR version = nullptr;
  dsp->GetFirmwareVersion(&version);
  EXPECT_EQ(yrel::com::BstrToUtf8(version), "Simulation");
  SysFreeString(version);
  CComQIPtr<IYrelDspGrabBuffers> grab(dsp.p);
  dsp->SetTrackCount(1, 0, 0, 0, 0);
  dsp->SetMultiplexer(0, 0, -1, -1, -1);
  dsp->SetScanField(4095, 2048, 64, 1, 0, 0, 1.0f, 4095, 2048, 4, 1, 0, 0, 1.0f, 0, 0, 1, 1, 1.0f, 1, 1, 0, 0, 0, 0,
                    0);
  dsp->SetScanFrequency(100000.0, 1.0);
  // Without SCANFLAG_CONTINUOUS one frame is made: 64 * 4 = 256 bytes in a single piece, after
  // which the next wait runs out with E_PENDING.
  ASSERT_EQ(dsp->StartScan(0), S_OK);
  long bytes = 0, stamps = 0, handle = 0;
  void* data = nullptr;
  ASSERT_EQ(grab->WaitForNextGrabBuffer(1.0, &bytes, &data, &stamps, &handle), S_OK);
  EXPECT_EQ(bytes, 64 * 4);
  EXPECT_EQ(grab->ReleaseGrabBuffer(handle), S_OK);
  EXPECT_EQ(grab->WaitForNextGrabBuffer(1.0, &bytes, &data, &stamps, &handle), E_PENDING);
}

}  // namespace
