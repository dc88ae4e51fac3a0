// Macros run by the host's macro engine against the real servers: the
// engine taken from "Kqv7Vba.Application", a macro recorded by the host's
// recorder stored in a project file, loaded again and replayed on the
// simulated instrument; a hand-written macro that logs in, waits for a
// continuous scan with DoEvents and stops it; and "Voxcalc.Voxcalc" on a
// Single array of a fake recording document, and on a region mask and a
// float channel.
#include "automation/host/tests/MacroRunFixture.h"
#include "automation/testing/FakeVectorOverlay.h"

namespace macro_run {

// The scan runs in the middle of the macro, so this test depends on time passing while
// RunProcedure is still busy on this thread. The macro hands control over with DoEvents, and a
// second thread moves the manual clock on.
TEST_F(MacroRun, AMacroLogsInWaitsForAContinuousScanWithDoEventsAndStopsIt) {
  ASSERT_NO_FATAL_FAILURE(LogInByMacro());
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  // The board is one shared instance whose line count is not reset here, so the test compares with
  // a count taken before the scan instead of with zero.
  const uint64_t before = board.LinesProduced();
  // The wait loop has two ways out: the scan has started, or n has reached 100001. The cap turns a
  // scan that never starts into a failed comparison instead of a hang, because "scanning" would
  // then be followed by False. The 400 further DoEvents leave the scan time to produce lines
  // before StopScan. The last Print also asks whether RecordingDoc is Nothing; False is expected,
  // as the variable still holds the document after the stop.
  ASSERT_EQ(project->PutSource(u"Module1",
                               u"Sub ScanAndStop()\n"
                               u"  Dim RecordingDoc As DarvoRecordingDoc, n As Long\n"
                               u"  Set RecordingDoc = Kqv7.StartContinuousScan()\n"
                               u"  Do Until Kqv7.Hardware.KetraScancontrol.IsScanning Or n > 100000\n"
                               u"    DoEvents\n"
                               u"    n = n + 1\n"
                               u"  Loop\n"
                               u"  Debug.Print \"scanning\"; Kqv7.Hardware.KetraScancontrol.IsScanning\n"
                               u"  For n = 1 To 400\n"
                               u"    DoEvents\n"
                               u"  Next\n"
                               u"  Kqv7.StopScan\n"
                               u"  Debug.Print \"stopped\"; Not Kqv7.Hardware.KetraScancontrol.IsScanning; RecordingDoc Is Nothing\n"
                               u"End Sub\n"),
            S_OK);
  // Ticking has to begin before the run, since RunMacro does not return until the macro ends and
  // this thread cannot advance the clock meanwhile. If an assertion leaves the test early,
  // TearDown joins the thread.
  StartTicking();
  // The streamed part is evaluated only when the assertion fails, so on success the log is still
  // there for the comparison below.
  ASSERT_EQ(RunMacro(project, u"Module1", u"ScanAndStop"), S_OK) << yrel::vba::TakeMacroLog().size();
  StopTicking();
  // Items parted by semicolons are printed without a separator after text or a Boolean, hence
  // "stoppedTrueFalse" from one string and two Booleans.
  EXPECT_EQ(yrel::vba::TakeMacroLog(), (Lines{"scanningTrue", "stoppedTrueFalse"}));
  EXPECT_GT(board.LinesProduced(), before) << "the instrument scanned while the macro waited";
  EXPECT_FALSE(board.Scanning());
  // LogInByMacro ends by taking the events of the log-in, and RunMacro pumps after the run, so
  // this list holds what the scan itself raised.
  const std::vector<std::string> events = sink.Take();
  EXPECT_TRUE(Saw(events, kScanStart));
  EXPECT_TRUE(Saw(events, kScanStop));
}

// Three stages build on one another: record a start and a stop into a macro, carry the project
// through a file, and run the loaded copy. Ticking lasts from the recording to the end of the
// replay because both of them scan.
TEST_F(MacroRun, AMacroRecordedByTheHostsRecorderIsStoredLoadedAndReplayed) {
  ASSERT_NO_FATAL_FAILURE(LogInByMacro());
  CComPtr<IKqv> root;
  ASSERT_EQ(entry->get_Kqv7(&root), S_OK);
  // Recording: the host's line writer on the engine's recorder, as the macro commands start it.
  IApcRecorder* recorder = nullptr;
  ASSERT_EQ(engine->CreateRecorder(&recorder), S_OK);
  // The order matters: the engine's recorder is started with the macro's name, the list of
  // declared variables is emptied, the host is given the recorder, and only then does the line
  // writer begin. The text checked below includes a Dim line for RecordingDoc, so the macro has to
  // declare its own variables. The end goes the other way round: EndMacro, Stop, detach, Release.
  ASSERT_EQ(recorder->Start(project, u"Macro1"), S_OK);
  app->DeclaredVariables().clear();
  app->SetEngineRecorder(recorder);
  ASSERT_TRUE(app->GetLineWriter().BeginMacro("scan and stop"));
  StartTicking();
  CComVariant document;
  ASSERT_EQ(Call(root, 17, DISPATCH_METHOD, {}, &document), S_OK);  // StartContinuousScan
  Pump();
  ASSERT_EQ(Call(root, 28, DISPATCH_METHOD, {}, nullptr), S_OK);  // StopScan
  Pump();
  // The returned document is let go here and not at the end of the test, so this variable keeps no
  // reference to it during the save and the replay.
  document.Clear();
  ASSERT_TRUE(app->GetLineWriter().EndMacro());
  ASSERT_EQ(recorder->Stop(), S_OK);
  app->SetEngineRecorder(nullptr);
  recorder->Release();
  // Drops the events of the recorded scan. Without this the start and stop found at the end could
  // come from the recording, and a replay that did nothing would pass.
  sink.Take();

  BSTR recorded = nullptr;
  // The test never adds a module called NewMacros; the recording brought it into the project. The
  // string returned belongs to the caller, so it is converted first and then freed.
  ASSERT_EQ(project->GetSource(u"NewMacros", &recorded), S_OK);
  const std::string text = yrel::com::BstrToUtf8(recorded);
  SysFreeString(recorded);
  EXPECT_NE(text.find("Sub Macro1()\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\tDim RecordingDoc As DarvoRecordingDoc\n"), std::string::npos);
  EXPECT_NE(text.find("\tSet RecordingDoc = Kqv7.StartContinuousScan()\n"), std::string::npos);
  EXPECT_NE(text.find("\tKqv7.StopScan\n"), std::string::npos);
  EXPECT_NE(text.find("\tSet Recording = Kqv7.DarvoRecording\n"), std::string::npos) << "the header runs as it is";

  // Stored in a compound file and loaded into a project of its own.
  const std::u16string file = U(yrel::testing::TestHome() + "/recorded.qvb");
  IStorage* storage = nullptr;
  // STGM_CREATE replaces a file left by an earlier run. The file is held exclusively, so this
  // storage must be released before StgOpenStorage can open the same path.
  ASSERT_EQ(StgCreateDocfile(file.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage), S_OK);
  ASSERT_EQ(project->Save(storage), S_OK);
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  storage->Release();
  // A new project starts without the recorded module, so a successful run of Macro1 in it proves
  // that the module came out of the file.
  IApcProject* loaded = nullptr;
  ASSERT_EQ(engine->CreateProject(&loaded), S_OK);
  ASSERT_EQ(StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage), S_OK);
  ASSERT_EQ(loaded->Load(storage), S_OK);
  storage->Release();

  // The replay starts and stops the scan again on the instrument.
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  // This project is put into run mode before its macro is called; the fixture's own project is run
  // without such a call.
  ASSERT_EQ(loaded->put_Mode(APC_MODE_RUN), S_OK);
  const HRESULT replayed = RunMacro(loaded, u"NewMacros", u"Macro1");
  // The result and the log are kept first, and the assertion waits until the project is released
  // and the clock thread has stopped, because a failed ASSERT returns from the test at once.
  const Lines log = yrel::vba::TakeMacroLog();
  loaded->Release();
  StopTicking();
  ASSERT_EQ(replayed, S_OK) << (log.empty() ? "" : log.back());
  const std::vector<std::string> events = sink.Take();
  EXPECT_TRUE(Saw(events, kScanStart));
  EXPECT_TRUE(Saw(events, kScanStop));
  EXPECT_FALSE(board.Scanning());
}

// The recorded macro is checked by its effect: set values while recording, change them with the
// recorder detached, run the macro and compare. No scan takes place, so the clock is not needed.
TEST_F(MacroRun, ARecordedMacroOfTheRecordingObjectRunsAgainToTheSameParameters) {
  ASSERT_NO_FATAL_FAILURE(LogInByMacro());
  CComPtr<IKqv> root;
  ASSERT_EQ(entry->get_Kqv7(&root), S_OK);
  CComVariant object;
  ASSERT_EQ(Call(root, 14, DISPATCH_METHOD, {}, &object), S_OK);  // DarvoRecording
  ASSERT_EQ(object.vt, VT_DISPATCH);
  // A borrowed pointer: object owns the reference and has to outlive each use of recording,
  // including those inside get.
  IDispatch* recording = object.pdispVal;
  enum : DISPID { kName = 1, kSamplesPerLine = 4, kFrameSpacing = 8, kZoomX = 16, kTimeSeries = 21, kLaserCount = 48,
                  kLaserAddNew = 51 };
  // The laser count is a method of the recording and the other members read here are properties,
  // so the call flag depends on the id. EXPECT is used because ASSERT cannot return from a lambda
  // that yields a value.
  auto get = [&](DISPID id) {
    CComVariant value;
    EXPECT_EQ(Call(recording, id, id == kLaserCount ? DISPATCH_METHOD : DISPATCH_PROPERTYGET, {}, &value), S_OK);
    return value;
  };
  IApcRecorder* recorder = nullptr;
  ASSERT_EQ(engine->CreateRecorder(&recorder), S_OK);
  ASSERT_EQ(recorder->Start(project, u"Macro1"), S_OK);
  app->DeclaredVariables().clear();
  app->SetEngineRecorder(recorder);
  ASSERT_TRUE(app->GetLineWriter().BeginMacro("recording"));
  const LONG lasers = get(kLaserCount).lVal;
  ASSERT_EQ(road::Put(recording, kName, CComVariant("Zelle \"B\" µ")), S_OK);
  ASSERT_EQ(road::Put(recording, kSamplesPerLine, CComVariant(LONG(256))), S_OK);
  ASSERT_EQ(road::Put(recording, kFrameSpacing, CComVariant(0.75)), S_OK);
  ASSERT_EQ(road::Put(recording, kZoomX, CComVariant(2.0)), S_OK);
  ASSERT_EQ(road::Put(recording, kTimeSeries, CComVariant(true)), S_OK);
  ASSERT_EQ(Call(recording, kLaserAddNew, DISPATCH_METHOD, {CComVariant("L9")}, nullptr), S_OK);
  ASSERT_TRUE(app->GetLineWriter().EndMacro());
  ASSERT_EQ(recorder->Stop(), S_OK);
  app->SetEngineRecorder(nullptr);
  recorder->Release();
  // Holds what the recording answers, not the literals put in. If it adjusts a value, the replay
  // only has to arrive at the same adjusted value.
  const std::vector<CComVariant> recorded{get(kName), get(kSamplesPerLine), get(kFrameSpacing), get(kZoomX),
                                          get(kTimeSeries)};
  EXPECT_EQ(get(kLaserCount).lVal, lasers + 1);

  // Other values, then the recorded macro again.
  ASSERT_EQ(road::Put(recording, kName, CComVariant("anders")), S_OK);
  ASSERT_EQ(road::Put(recording, kSamplesPerLine, CComVariant(LONG(128))), S_OK);
  ASSERT_EQ(road::Put(recording, kFrameSpacing, CComVariant(1.0)), S_OK);
  ASSERT_EQ(road::Put(recording, kZoomX, CComVariant(1.0)), S_OK);
  ASSERT_EQ(road::Put(recording, kTimeSeries, CComVariant(false)), S_OK);
  BSTR source = nullptr;
  ASSERT_EQ(project->GetSource(u"NewMacros", &source), S_OK);
  const std::string text = yrel::com::BstrToUtf8(source);
  SysFreeString(source);
  // A quote inside a Basic string literal is written twice, so the name Zelle "B" µ must be
  // recorded with doubled quotes or the line would not compile on replay.
  EXPECT_NE(text.find("\tRecording.Name = \"Zelle \"\"B\"\" µ\"\n"), std::string::npos) << text;
  const HRESULT ran = RunMacro(project, u"NewMacros", u"Macro1");
  const Lines log = yrel::vba::TakeMacroLog();
  ASSERT_EQ(ran, S_OK) << (log.empty() ? text : log.back());
  const std::vector<CComVariant> replayed{get(kName), get(kSamplesPerLine), get(kFrameSpacing), get(kZoomX),
                                          get(kTimeSeries)};
  for (size_t i = 0; i < recorded.size(); ++i) EXPECT_TRUE(replayed[i] == recorded[i]) << i << "\n" << text;
  // The laser added while recording is not removed before the replay. The count therefore goes
  // from lasers to lasers + 1 and then to lasers + 2.
  EXPECT_EQ(get(kLaserCount).lVal, lasers + 2) << "the laser was added again";
}

TEST_F(MacroRun, RecordedSwitchAndCheckLinesOfATrackRunAgainToTheSameTrack) {
  ASSERT_NO_FATAL_FAILURE(LogInByMacro());
  ASSERT_NO_FATAL_FAILURE(SetUpFrame(session));
  CComPtr<IKqv> root;
  ASSERT_EQ(entry->get_Kqv7(&root), S_OK);
  CComVariant recording;
  ASSERT_EQ(Call(root, 14, DISPATCH_METHOD, {}, &recording), S_OK);  // DarvoRecording
  ASSERT_EQ(recording.vt, VT_DISPATCH);
  enum : DISPID { kTrackObjectByIndex = 54, kDetectionChannelCount = 26, kSwitchDetectionChannel = 30,
                  kNumberOfActiveChannels = 35, kCheckTrack = 36 };
  // Arguments are passed last first, as IDispatch expects: the by-reference Success comes before
  // the index 0, while the recorded line reads TrackObjectByIndex(0, Success).
  auto trackObject = [&] {
    SHORT found = 0;
    CComVariant track;
    EXPECT_EQ(Call(recording.pdispVal, kTrackObjectByIndex, DISPATCH_METHOD, {RefI2(&found), CComVariant(LONG(0))},
                   &track),
              S_OK);
    EXPECT_EQ(found, 1);
    return track;
  };
  // Reduces a track to its number of detection channels and its number of active ones, which is
  // what the test compares. active starts at -1, so a call that leaves it unwritten does not look
  // like a count of zero.
  auto state = [&](IDispatch* track) {
    CComVariant count, done;
    LONG active = -1;
    EXPECT_EQ(Call(track, kDetectionChannelCount, DISPATCH_METHOD, {}, &count), S_OK);
    EXPECT_EQ(Call(track, kNumberOfActiveChannels, DISPATCH_METHOD, {RefI4(&active)}, &done), S_OK);
    return std::make_pair(count.lVal, active);
  };
  CComVariant track = trackObject();
  CComVariant checked;
  ASSERT_EQ(Call(track.pdispVal, kCheckTrack, DISPATCH_METHOD, {}, &checked), S_OK);  // the track as the hardware has it
  // Taken after a check of the track, as the recorded part also ends with one. The difference from
  // switched is then due to the switch and not to the check.
  const auto before = state(track.pdispVal);

  IApcRecorder* recorder = nullptr;
  ASSERT_EQ(engine->CreateRecorder(&recorder), S_OK);
  ASSERT_EQ(recorder->Start(project, u"Macro1"), S_OK);
  app->DeclaredVariables().clear();
  app->SetEngineRecorder(recorder);
  ASSERT_TRUE(app->GetLineWriter().BeginMacro("track"));
  // The track is fetched a second time while the recorder is attached, so that the macro gets its
  // own Set Track line. The earlier variable would give the replay nothing to call the switch on.
  CComVariant recorded = trackObject();
  CComVariant done;
  // Ch2 on, in green, with 8 bits; then the check against the hardware.
  ASSERT_EQ(Call(recorded.pdispVal, kSwitchDetectionChannel, DISPATCH_METHOD,
                 {CComVariant(LONG(8)), CComVariant(LONG(0x00FF00)), CComVariant(SHORT(-1)), CComVariant(LONG(11))},
                 &done),
            S_OK);
  ASSERT_EQ(Call(recorded.pdispVal, kCheckTrack, DISPATCH_METHOD, {}, &done), S_OK);
  ASSERT_TRUE(app->GetLineWriter().EndMacro());
  ASSERT_EQ(recorder->Stop(), S_OK);
  app->SetEngineRecorder(nullptr);
  recorder->Release();
  const auto switched = state(track.pdispVal);
  EXPECT_NE(switched, before) << "the switch changed the track";

  // Back as it was, then the recorded macro again.
  ASSERT_EQ(Call(track.pdispVal, kSwitchDetectionChannel, DISPATCH_METHOD,
                 {CComVariant(LONG(0)), CComVariant(LONG(0)), CComVariant(SHORT(0)), CComVariant(LONG(11))}, &done),
            S_OK);
  BSTR source = nullptr;
  ASSERT_EQ(project->GetSource(u"NewMacros", &source), S_OK);
  const std::string text = yrel::com::BstrToUtf8(source);
  SysFreeString(source);
  EXPECT_NE(text.find("\tSet Track = Recording.TrackObjectByIndex(0, Success)\n"), std::string::npos) << text;
  // The call above passed 8, 0x00FF00, -1, 11, and the macro shows them in Basic order: 11, -1,
  // 65280, 8. The colour appears in decimal, 0x00FF00 being 255 * 256 = 65280.
  EXPECT_NE(text.find("\tCall Track.SwitchDetectionChannel( 11, -1, 65280, 8 )\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\tCall Track.CheckTrack\n"), std::string::npos) << text;
  const HRESULT ran = RunMacro(project, u"NewMacros", u"Macro1");
  const Lines log = yrel::vba::TakeMacroLog();
  ASSERT_EQ(ran, S_OK) << (log.empty() ? text : log.back());
  EXPECT_EQ(state(track.pdispVal), switched) << text;
}

TEST_F(MacroRun, AMacroHandsVoxcalcASingleArrayThatItFillsAndScales) {
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(VOXCALC_SERVER_PATH), S_OK);
  FakeRecordingDocument image(4, 3, 1, 1, {1});
  // The three lines hold 1 to 4, 11 to 14 and 21 to 24. Doubled, the largest is 48, which still
  // fits the channel's 8-bit samples.
  image.Fill(0, [](LONG, LONG, LONG line, LONG x) { return 10 * line + x + 1; });
  ASSERT_EQ(project->AddItem(u"Source", APC_ITEM_DOCUMENT, &image), S_OK);
  // Passing p(0) by reference hands the component the address of the first element, and n tells it
  // how many follow. The arrays must therefore be dimensioned to n elements, 0 to n - 1, before
  // the calls.
  const std::optional<Lines> log = RunInModule1(u"Plane",
                                                u"Sub Plane()\n"
                                                u"  Dim vc As Object, n As Long, p() As Single, q() As Single\n"
                                                u"  Set vc = CreateObject(\"Voxcalc.Voxcalc\")\n"
                                                u"  n = vc.ImagePlaneSizeXY(Source)\n"
                                                u"  ReDim p(n - 1)\n"
                                                u"  ReDim q(n - 1)\n"
                                                u"  vc.ReadImagePlaneXY Source, 0, 0, 0, n, p(0)\n"
                                                u"  vc.MultiplyConst n, p(0), 2, q(0)\n"
                                                u"  vc.WriteImagePlaneXY Source, 0, 0, 0, n, q(0)\n"
                                                u"  Debug.Print n; p(0); p(n - 1); q(n - 1)\n"
                                                u"End Sub\n");
  ASSERT_TRUE(log);
  // n is 4 * 3 = 12. A positive number is printed with a blank in place of its sign and one after
  // it, so neighbours stand two blanks apart.
  EXPECT_EQ(*log, (Lines{" 12  1  24  48"}));
  for (LONG line = 0; line < 3; ++line)
    for (LONG x = 0; x < 4; ++x) EXPECT_EQ(image.Sample(0, 0, 0, line, x), 2 * (10 * line + x + 1));
  // image lives on this test's stack, so the project must give it up before the test returns. The
  // count below then shows that neither the macro nor the component kept a reference.
  project->AddItem(u"Source", APC_ITEM_DOCUMENT, nullptr);
  EXPECT_EQ(image.ExtraReferences(), 0u);
}

TEST_F(MacroRun, AMacroMeasuresARegionWithVoxcalcAndReadsAFloatChannelWithoutAnError) {
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(VOXCALC_SERVER_PATH), S_OK);
  // Channel 0 of bytes 10 * line + x + 1; channel 1 of floats.
  FakeRecordingDocument image(4, 3, 1, 1, {1, 4});
  image.Fill(0, [](LONG, LONG, LONG line, LONG x) { return 10 * line + x + 1; });
  FakeVectorOverlay regions;
  regions.elements.push_back({1, 0, 3, 2, {}});  // columns 1 and 2 of lines 0 and 1: 2, 3, 12, 13
  ASSERT_EQ(project->AddItem(u"Source", APC_ITEM_DOCUMENT, &image), S_OK);
  ASSERT_EQ(project->AddItem(u"Regions", APC_ITEM_DOCUMENT, &regions), S_OK);
  // f is filled with -1 first, so a read that leaves the array alone can be told from one that
  // writes zeros. On Error Resume Next comes only after that read; an error raised by it would end
  // the run and fail the test, while the refused write is caught and its number printed.
  const std::optional<Lines> log = RunInModule1(u"Region",
                                                u"Sub Region()\n"
                                                u"  Dim vc As Object, n As Long, i As Long, p() As Single, f() As Single\n"
                                                u"  Dim m() As Byte, k() As Byte, h(3) As Long\n"
                                                u"  Set vc = CreateObject(\"Voxcalc.Voxcalc\")\n"
                                                u"  n = vc.ImagePlaneSizeXY(Source)\n"
                                                u"  ReDim p(n - 1)\n"
                                                u"  ReDim f(n - 1)\n"
                                                u"  ReDim m(n - 1)\n"
                                                u"  ReDim k(n - 1)\n"
                                                u"  vc.ReadImagePlaneXY Source, 0, 0, 0, n, p(0)\n"
                                                u"  vc.ReadRoiMaskXY Source, Regions, -1, n, m(0)\n"
                                                u"  vc.MaskNegate n, m(0), k(0)\n"
                                                u"  vc.CalculateHistogram n, p(0), k(0), 0, 40, 4, h(0)\n"
                                                u"  Debug.Print vc.CalculateMinimum(n, p(0), m(0)); "
                                                u"vc.CalculateMaximum(n, p(0), m(0)); "
                                                u"vc.CalculateAverage(n, p(0), m(0)); h(0); h(1); h(2); h(3)\n"
                                                u"  For i = 0 To n - 1\n"
                                                u"    f(i) = -1\n"
                                                u"  Next\n"
                                                u"  vc.ReadImagePlaneXY Source, 1, 0, 0, n, f(0)\n"
                                                u"  Debug.Print \"float\"; f(0); f(n - 1)\n"
                                                u"  On Error Resume Next\n"
                                                u"  vc.WriteImagePlaneXY Source, 1, 0, 0, n, p(0)\n"
                                                u"  Debug.Print \"write\"; Err.Number\n"
                                                u"End Sub\n");
  ASSERT_TRUE(log);
  // Inside: 2, 3, 12, 13. Outside, in bins of 10 from 0: 1, 4 | 11, 14 | 21 to 24 | none.
  // The float channel is read without converting anything; writing it is refused
  // as out of memory, which a macro sees as error 7.
  EXPECT_EQ(*log, (Lines{" 2  13  7.5  2  2  4  0", "float-1 -1", "write 7"}));
  EXPECT_TRUE(image.stored.empty());
  // Both stack objects are taken out of the project before their references are counted, since the
  // project's own hold would otherwise show up in the count.
  project->AddItem(u"Source", APC_ITEM_DOCUMENT, nullptr);
  project->AddItem(u"Regions", APC_ITEM_DOCUMENT, nullptr);
  EXPECT_EQ(image.ExtraReferences(), 0u);
  EXPECT_EQ(regions.ExtraReferences(), 0u);
}

}  // namespace macro_run
