// The FCS session root: its documents and the current one, the controller
// session behind it, reuse of parameters, events and notifications to the
// client, and the jobs that outlive their documents.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/document/FcsJob.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsDevice.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/objects/FcsSampleCarrier.h"
#include "fcs/display/root/FcsDocumentManager.h"
#include "fcs/display/root/FcsSessionRoot.h"
#include "interfaces/fcsdisplay/IFcsDocument.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/OleDispatchDriver.h"
#include "platform/atl/CComVariant.h"
#include "platform/com/Bstr.h"
#include "platform/win/WindowStyles.h"

namespace {

namespace dispid = yrel::fcs;

// A client's event handler: records every call as "dispid(arg,arg,...)".
class RecordingHandler : public IDispatch {
 public:
  std::vector<std::string> calls;
  // What Invoke returns to its caller; a test sets a failure here to play a client whose handler
  // fails.
  HRESULT answer = S_OK;

  // Gives out a reference with the pointer, as COM demands, and sets the pointer to null for an
  // interface it doesn't have.
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    *out = (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDispatch)) ? this : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  // Counts but doesn't delete, because the handler is a member of the fixture and not an object on
  // the heap.
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    // A method call opens with a round bracket and a property access with a square one, so a call
    // made the wrong way shows in the text. Member 1 with the arguments 16 and 3 becomes
    // "1(16,3)".
    std::string call = std::to_string(member) + (flags & DISPATCH_METHOD ? "(" : "[");
    // Arguments arrive last first.
    for (UINT i = parameters->cArgs; i-- > 0;) {
      const VARIANT& v = parameters->rgvarg[i];
      // The first argument written is the one with the highest index, so it alone gets no comma
      // before it.
      if (i + 1 != parameters->cArgs) call += ",";
      // Numbers and strings are written by value, an empty variant as "empty", and a variant
      // passed by reference as what it refers to. Another type shows as "vt" with its number,
      // which makes it stand out in a failed comparison.
      if (v.vt == VT_I4) call += std::to_string(v.lVal);
      else if (v.vt == VT_BSTR) call += yrel::com::BstrToUtf8(v.bstrVal);
      else if (v.vt == VT_EMPTY) call += "empty";
      else if (v.vt == (VT_VARIANT | VT_BYREF)) call += v.pvarVal->vt == VT_EMPTY ? "empty" : std::to_string(v.pvarVal->lVal);
      else call += "vt" + std::to_string(v.vt);
    }
    calls.push_back(call + ")");
    // The call is recorded before the failure is returned, so a refused event is still seen in the
    // list.
    return answer;
  }
  // Starts at 1 for the fixture itself; a root that holds the handler makes it 2.
  ULONG references = 1;
};

class FcsSessionRootTest : public FcsSessionFixture {
 protected:
  void SetUp() override {
    FcsSessionFixture::SetUp();
    root = std::make_unique<CFcsSessionRoot>();
  }
  void TearDown() override {
    // The root is ended here and not left to the destructor, because the handler is declared after
    // it and would be destroyed first.
    root.reset();
    FcsSessionFixture::TearDown();
  }
  // Needs a document whose window is open, since the front of an empty list of frames may not be
  // taken.
  HWND FrameOf(CFcsDocument* document) { return document->WindowSet().GetFrames().front()->GetSafeHwnd(); }
  bool Connect() {
    IDispatch* program = ControlProgram();
    const bool connected = root->Bind(program);
    program->Release();
    // Drops the calls made while binding, so a test finds only those of its own steps.
    standIn->ClearCalls();
    return connected;
  }

  std::unique_ptr<CFcsSessionRoot> root;
  RecordingHandler handler;
};

TEST_F(FcsSessionRootTest, DocumentsBelongToTheTemplateAndOneWithAWindowBecomesCurrent) {
  // Null stands for the current document. There is none yet, so this call also shows a message,
  // checked further down.
  EXPECT_EQ(root->ResolveDocument(nullptr), nullptr);
  CFcsDocument* document = root->CreateDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->GetAutomationRoot(), root.get());
  EXPECT_EQ(document->GetDocTemplate(), root->GetDocumentTemplate());
  EXPECT_EQ(root->GetDocumentTemplate()->m_nIDResource, 5007u);
  EXPECT_TRUE(root->IsDocumentKnown(document));
  // An object that isn't a document at all is answered with no.
  EXPECT_FALSE(root->IsDocumentKnown(&handler));
  EXPECT_EQ(root->GetCurrentDocument(), nullptr) << "no window yet";
  EXPECT_EQ(root->ResolveDocument(nullptr), nullptr);
  EXPECT_EQ(root->ResolveDocument(document), document);
  // The two refusals have different texts. The first came when the template held no document, the
  // second when it held one that had no window.
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("No current FCM window"), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find("Action aborted. No FCS data."), std::string::npos) << texts[1];
  ASSERT_TRUE(document->OpenWindow(0, TRUE));
  EXPECT_EQ(root->GetCurrentDocument(), document);
  EXPECT_EQ(root->ResolveDocument(nullptr), document);
}

TEST_F(FcsSessionRootTest, ADocumentThatIsNotTheTemplatesIsRefused) {
  // Made directly and not through the root, so the template doesn't know it.
  CFcsDocument stray;
  EXPECT_EQ(root->ResolveDocument(&stray), nullptr);
  CFcsDocument* document = root->CreateDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(root->ResolveDocument(&stray), nullptr);
  // The first text is from the call before any document existed, the second from the call after
  // one was made, though the same stray document was asked for both times.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "No current FCM window\nOpen new window by measuring\nor load one from a file.",
                            "Action aborted. No FCS data. "}));
  EXPECT_FALSE(root->GetDocumentManager()->SaveDocument("C:\\Data\\stray.fcs", &stray));
  EXPECT_FALSE(stray.HasJobs()) << "no save job for a document the template does not hold";
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Action aborted. No FCS data. "});
}

TEST_F(FcsSessionRootTest, TheDocumentManagerWithoutItsRootRefusesEveryOperation) {
  // Null in the place of the root is the case under test; the document below is a proper one of
  // the fixture's root, so the refusals don't come from it.
  CFcsDocumentManager manager(nullptr);
  CFcsDocument* document = root->CreateDocument();
  CFcsMeasureParameters parameters;
  // The operations return pointers or BOOL values; each is turned into a bool so that one loop can
  // check them.
  const struct {
    const char* operation;
    std::function<bool()> run;
  } cases[] = {
      {"EvaluateFiles", [&] { return manager.EvaluateFiles("\"C:\\a.fcs\"") != nullptr; }},
      {"SaveDocument", [&] { return manager.SaveDocument("C:\\a.fcs", document) != FALSE; }},
      {"ExportDocument", [&] { return manager.ExportDocument(document) != FALSE; }},
      {"StartMeasure", [&] { return manager.StartMeasure(&parameters, document) != nullptr; }},
      {"StartMeasureOnePosition", [&] { return manager.StartMeasureOnePosition(0, 0, document, &parameters) != nullptr; }},
      {"StartFit", [&] { return manager.StartFit(document, 0, 0) != FALSE; }},
      {"StartApplyToAllFit", [&] { return manager.StartApplyToAllFit(document, 0, 0) != FALSE; }},
      {"StartAverageFit", [&] { return manager.StartAverageFit(document, 0, 0) != FALSE; }},
      {"WriteFitToMethod", [&] { return manager.WriteFitToMethod(&parameters, document, 0, 0) != FALSE; }},
  };
  // Empties the record, so that the first case is compared with its own message alone.
  BoxTexts();
  for (const auto& c : cases) {
    EXPECT_FALSE(c.run()) << c.operation;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Internal program error.\nModule: Image Operations"}) << c.operation;
  }
  // None of the refused operations has left a job behind at the document.
  EXPECT_FALSE(document->HasJobs());
}

TEST_F(FcsSessionRootTest, TheDocumentManagerAsksTheRootsOptions) {
  // The values are set on the root after it was made and read through the manager, which shows
  // that the manager asks the root.
  root->m_rawCount = 37;
  root->m_distance = 0.0025;
  root->m_axisY = 1;
  root->m_rawBaseName.Assign("Cells");
  CFcsDocumentManager* manager = root->GetDocumentManager();
  ASSERT_NE(manager, nullptr);
  // The root is cast to the interface before comparing, as the address of a base class may differ
  // from that of the whole object.
  EXPECT_EQ(manager->GetParentLink(), static_cast<IFcsOptionQuery*>(root.get()));
  EXPECT_EQ(manager->GetRawFileCount(), 37);
  EXPECT_EQ(manager->GetMoveDistance(), 0.0025);
  EXPECT_EQ(manager->GetMoveAxis(), 1);
  CSafeString name;
  ASSERT_TRUE(manager->GetRawFileBaseName(name));
  EXPECT_STREQ(name, "Cells");
}

TEST_F(FcsSessionRootTest, TheCurrentDocumentIsTheOneWhoseFrameStandsHighest) {
  CFcsDocument* first = root->CreateDocument();
  CFcsDocument* second = root->CreateDocument();
  ASSERT_TRUE(first->OpenWindow(2, TRUE));
  ASSERT_TRUE(second->OpenWindow(2, TRUE));
  // The window opened last stands on top, so its document is the current one without further ado.
  EXPECT_EQ(root->GetCurrentDocument(), second);
  // The flags keep position and size, so this changes nothing but the order of the windows.
  SetWindowPos(FrameOf(first), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // After a change of the order made from outside, the root is told to look again. Closing a
  // document below needs no such call.
  root->RecomputeCurrentDocument();
  EXPECT_EQ(root->GetCurrentDocument(), first);
  first->OnCloseDocument();  // removed from the template: the other one is current
  EXPECT_FALSE(root->IsDocumentKnown(first));
  EXPECT_EQ(root->GetCurrentDocument(), second);
  second->OnCloseDocument();
  EXPECT_EQ(root->GetCurrentDocument(), nullptr);
}

TEST_F(FcsSessionRootTest, ClosingAllDocumentsAsksForModifiedOnesAndACancelKeepsThem) {
  CFcsDocument* document = root->CreateDocument();
  ASSERT_TRUE(document->OpenWindow(0, FALSE));
  // The flag is what brings up the question; without it the document would be closed unasked.
  document->SetModifiedFlag(TRUE);
  yrel::fcs::testing::ScriptButtons({IDCANCEL});
  EXPECT_FALSE(root->CloseAllDocuments(TRUE));
  EXPECT_TRUE(root->IsDocumentKnown(document));
  yrel::fcs::testing::ScriptButtons({IDNO});
  // No means that the changes are given up: the document closes without being saved.
  EXPECT_TRUE(root->CloseAllDocuments(TRUE));
  EXPECT_TRUE(root->GetDocumentTemplate()->Documents().empty());
  // One question for each of the two attempts.
  EXPECT_EQ(BoxTexts().size(), 2u);
}

// Two modified documents, the first answered No and the second cancelled:
// every question comes before any document closes, so both stay open.
TEST_F(FcsSessionRootTest, ACancelAtTheLastModifiedDocumentKeepsEveryDocumentOpen) {
  std::vector<CFcsDocument*> documents;
  for (int i = 0; i < 2; ++i) {
    documents.push_back(root->CreateDocument());
    ASSERT_TRUE(documents.back()->OpenWindow(0, FALSE));
    documents.back()->SetModifiedFlag(TRUE);
  }
  // The answers are used up in the order of the questions.
  yrel::fcs::testing::ScriptButtons({IDNO, IDCANCEL});
  EXPECT_FALSE(root->CloseAllDocuments(TRUE));
  // Both were asked, so the No for the first document was already given when the Cancel came.
  EXPECT_EQ(BoxTexts().size(), 2u);
  for (CFcsDocument* document : documents) EXPECT_TRUE(root->IsDocumentKnown(document));
  EXPECT_EQ(root->GetDocumentTemplate()->Documents().size(), 2u);
}

TEST_F(FcsSessionRootTest, TheControllerSessionIsMadeOnceAndAsksTheRootsOptions) {
  CFcsControllerSession* session = root->GetControllerSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(root->GetControllerSession(), session);
  // Set after the session was made. The session can answer rightly only by asking the root, not
  // from a copy taken earlier.
  root->m_move = 1;
  EXPECT_TRUE(static_cast<IFcsOptionQuery*>(session)->IsMoveDuringMeasure());
  IDispatch* controller = nullptr;
  // Before the root is bound there is no controller to hand out.
  EXPECT_FALSE(root->GetController(&controller));
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(root->GetController(&controller));
  EXPECT_EQ(controller, static_cast<IDispatch*>(standIn));
  // GetController gives out a reference, which the caller has to release.
  controller->Release();
}

TEST_F(FcsSessionRootTest, AControllerRunFillsTheSharedBuffersOfAnOpenDocumentsDataSetInPlace) {
  using yrel::fcs::testing::FcsControllerStandIn;
  constexpr int P = 2, K = 1, R = 2, kCorrelations = 2, kChannels = 2, kSize = 24;
  ASSERT_TRUE(Connect());
  CFcsMeasureParameters* parameters = root->GetControllerSession()->GetMeasureParameters();
  ASSERT_NE(parameters, nullptr);
  // The records have to exist before the loop can fill them in.
  ASSERT_TRUE(parameters->m_correlations.SetCount(kCorrelations));
  for (int c = 0; c < kCorrelations; ++c) {
    parameters->m_correlations.GetRecord(c)->CorrelationChannelA = c + 1;
    parameters->m_correlations.GetRecord(c)->CorrelationChannelB = 0;
  }
  CFcsDocument* document = root->CreateDocument();
  ASSERT_NE(document, nullptr);
  ASSERT_TRUE(document->OpenWindow(0, FALSE));
  IFcsData* data = document->GetData();
  ASSERT_TRUE(data->AddDataSet(P, K, R, kCorrelations, kChannels));
  ASSERT_TRUE(data->SetMeasureParameters(0, parameters));
  // The sizes come before the names are asked for, and the same kSize is passed on with the names,
  // so both sides reckon with the same layout.
  ASSERT_TRUE(data->SetArraySizes(0, kSize, kSize, kSize, kSize));
  // The buffers go to the controller by name, as a measurement hands them over.
  CSafeString usage, values, axis, marks, sections;
  ASSERT_TRUE(data->GetCountRateBufferNames(0, usage, values, axis, marks, sections));
  EXPECT_NE(std::string(values).find("kqv"), std::string::npos) << static_cast<const char*>(values);
  // The order of the names is not the one in which they were received: the axis comes first here,
  // the usage later. All are strings, so a mix-up would compile.
  ASSERT_TRUE(parameters->SetFcsCountRateBuffer(kChannels, K, P, R, kSize, axis, values, marks, usage, sections));
  // Writes into the same strings as before, so the count rate names must have been handed over by
  // now.
  ASSERT_TRUE(data->GetCorrelationBufferNames(0, usage, values, axis, sections));
  ASSERT_TRUE(parameters->SetFcsCorrelationBuffer(kCorrelations, K, P, R, kSize, axis, values, usage, sections));
  // Started after both buffers are named, as the controller needs them to know where to write.
  ASSERT_TRUE(parameters->StartFcsMeasure());
  IDispatch* controller = nullptr;
  ASSERT_TRUE(root->GetController(&controller));
  const yrel::fcs::CFcsControllerDriver driver(controller);
  // Each call completes one element, so 2 * 1 * 2 = 4 calls fill the data set.
  for (int element = 0; element < P * K * R; ++element) {
    BOOL actualized = FALSE;
    ASSERT_EQ(driver.CallBool(dispid::kDispActualizeBuffers, {}, actualized), S_OK);
    ASSERT_TRUE(actualized);
  }
  // The controller is released before the data is read: what follows comes from the document's own
  // view of the buffers.
  controller->Release();
  // The document reads every element the controller wrote, by global index.
  for (int p = 0; p < P; ++p) {
    for (int r = 0; r < R; ++r) {
      for (int c = 0; c < kCorrelations; ++c) {
        SCOPED_TRACE(testing::Message() << "p " << p << " r " << r << " c " << c);
        // Correlations run fastest and positions slowest; the repeat isn't part of the index. For
        // p = 1 and c = 1 it is 1 * 1 * 2 + 1 = 3.
        const int g = p * K * kCorrelations + c;
        double *trace = nullptr, *times = nullptr, *cuts = nullptr;
        ASSERT_EQ(data->GetCountRate(g, r, c, &trace, &times, &cuts), kSize);
        // Compared exactly, without a tolerance, because the numbers are passed through shared
        // memory and not calculated again.
        EXPECT_EQ(trace[5], FcsControllerStandIn::ExpectedCountRate(0, p, r, c, 5));
        EXPECT_EQ(times[5], FcsControllerStandIn::ExpectedTime(5));
        // The arrays were allocated for this caller and are freed in each turn.
        delete[] trace;
        delete[] times;
        delete[] cuts;
        double *curve = nullptr, *lags = nullptr;
        ASSERT_EQ(data->GetCorrelation(g, r, &curve, &lags), kSize);
        EXPECT_EQ(curve[3], FcsControllerStandIn::ExpectedCorrelation(c, 3));
        EXPECT_EQ(lags[3], FcsControllerStandIn::ExpectedLagTime(3));
        delete[] curve;
        delete[] lags;
      }
    }
  }
}

TEST_F(FcsSessionRootTest, TheDocumentsRoutedCommandsReachTheDocumentManager) {
  CFcsDocument* document = root->CreateDocument();
  // Throws away what was recorded while the document was made, so the list below belongs to the
  // routed command.
  yrel::platform::TakeUiCalls();
  // Writing fit settings of a document without data: the fit driver's report.
  EXPECT_FALSE(document->RouteCommand(kFcsCommandWriteToMethod, 0, 0));
  std::vector<std::string> boxes;
  for (const auto& call : yrel::platform::TakeUiCalls())
    if (call.kind == yrel::platform::UiKind::Box) boxes.push_back(call.text);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Internal program error\nInvalid parameter for FCS-Fit.");
  // The save dialog, cancelled.
  yrel::fcs::testing::ScriptButtons({IDCANCEL});
  EXPECT_FALSE(document->RouteCommand(kFcsCommandSave, 0, 0));
  EXPECT_FALSE(document->HasJobs()) << "no save job without a name";
  // Takes away any answer that is left, so it can't reach a later question.
  yrel::platform::ClearUiScript();
  EXPECT_TRUE(document->IsWriteToMethodAllowed());
  // The flag is kept at the root, and the document sees the change at once.
  root->AllowWriteToMethod(FALSE);
  EXPECT_FALSE(document->IsWriteToMethodAllowed());
}

TEST_F(FcsSessionRootTest, ChangingTheWriteToMethodFlagPostsItsCommandToEveryDocumentsViews) {
  CFcsDocument* document = root->CreateDocument();
  ASSERT_TRUE(document->OpenWindow(3, FALSE));
  HWND view = document->WindowSet().GetCurrentView()->GetSafeHwnd();
  // Empties the queue, so that the message found below can come only from the call that follows.
  Drain();
  root->AllowWriteToMethod(TRUE);
  MSG msg{};
  // The same number at both ends of the range lets nothing but WM_COMMAND through. The message
  // stays in the queue.
  ASSERT_TRUE(PeekMessageA(&msg, view, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
  // The low word of wParam carries the number of the command.
  EXPECT_EQ(LOWORD(msg.wParam), 1481);
}

TEST_F(FcsSessionRootTest, ReuseCopiesTheParametersAndTellsTheClient) {
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(root->SetEventHandler(&handler));
  CFcsMeasureParameters source;
  // Values unlike the session's own, so that the comparison below can tell a copy from what was
  // there before.
  source.MeasureTime = 33.0;
  source.MeasureRepeatCount = 4;
  ASSERT_TRUE(root->ReuseParameters(source));
  CFcsMeasureParameters* current = root->GetControllerSession()->GetMeasureParameters();
  EXPECT_EQ(current->MeasureTime, 33.0);
  EXPECT_EQ(current->MeasureRepeatCount, 4);
  // The client hears of it once, as event 17 with the value 0 through its member 1.
  EXPECT_EQ(handler.calls, std::vector<std::string>{"1(17,0)"});
}

TEST_F(FcsSessionRootTest, ReuseWhileAMeasurementRunsIsRefused) {
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(root->SetEventHandler(&handler));
  CFcsMeasureParameters source;
  source.MeasureTime = 33.0;
  // A measurement runs on the controller.
  ASSERT_EQ(yrel::fcs::CFcsControllerDriver(standIn).Call(dispid::kDispStartMeasure, {}), S_OK);
  EXPECT_FALSE(root->ReuseParameters(source));
  // The refused parameters were not copied, not even in part as far as the time shows.
  EXPECT_NE(root->GetControllerSession()->GetMeasureParameters()->MeasureTime, 33.0);
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("Reuse of parameters is not possible while measuing"), std::string::npos) << texts[0];
  // The client isn't told of a reuse that didn't take place.
  EXPECT_TRUE(handler.calls.empty());
}

// A measurement at one chamber tells the controller that this chamber alone
// holds the sample, the carrier's other marks cleared.
TEST_F(FcsSessionRootTest, AOnePositionRunHandsTheControllerItsOneChamber) {
  ASSERT_TRUE(Connect());
  CFcsMeasureParameters* parameters = root->GetControllerSession()->GetMeasureParameters();
  ASSERT_NE(parameters, nullptr);
  ASSERT_TRUE(parameters->m_correlations.SetCount(1));
  parameters->m_correlations.GetRecord(0)->CorrelationChannelA = 1;
  parameters->KineticsCount = 1;
  parameters->MeasureRepeatCount = 1;
  CFcsSampleCarrier* carrier = parameters->EnsureSampleCarrier();
  ASSERT_NE(carrier, nullptr);
  ASSERT_TRUE(carrier->SetGrid(1, 3));
  // All three chambers are marked first, so that the clearing of the other two can be seen.
  for (LONG chamber = 0; chamber < 3; ++chamber) ASSERT_TRUE(carrier->SetSampleInChamber(chamber, TRUE));
  // The start asks the hardware whether it is ready; without these answers it would be refused.
  for (DISPID ready : {dispid::kDispIsStageInitialized, dispid::kDispIsFocusInitialized, dispid::kDispIsHardwareOk})
    standIn->Answer(ready, CComVariant(true));
  standIn->Answer(dispid::kDispGetSystemState, CComVariant(LONG(2)));
  standIn->Answer(dispid::kDispGetCorrelationBufferSize, CComVariant(LONG(24)));
  IDispatch* started = nullptr;
  ASSERT_EQ(root->StartMeasureOnePosition(-1, 1, &started), S_OK);
  ASSERT_NE(started, nullptr) << ::testing::PrintToString(BoxTexts());
  started->Release();
  // The list has one entry per chamber. Chamber 1 carries -1, the automation value for true, and
  // chambers 0 and 2 are back at 0.
  EXPECT_EQ(standIn->SampleDistribution(), (std::vector<int>{0, -1, 0}));
  ASSERT_EQ(yrel::fcs::CFcsControllerDriver(standIn).Call(dispid::kDispStopMeasure, {}), S_OK);
  CFcsDocument* document = root->GetCurrentDocument();
  ASSERT_NE(document, nullptr);
  // The job needs the main thread while it ends, hence the draining between the looks. The wait is
  // about 5 seconds at most.
  for (int i = 0; i < 500 && (document->GetFirstJob(TRUE) || document->HasJobs()); ++i) {
    Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(document->HasJobs());
}

TEST_F(FcsSessionRootTest, EventsGoToTheHandlersTwoMethods) {
  root->FireEvent(eCorvistoWriteToMethod, 3);  // no handler: nothing
  ASSERT_TRUE(root->SetEventHandler(&handler));
  // The fixture's own reference and the one the root took when the handler was set.
  EXPECT_EQ(handler.references, 2u);
  root->FireEvent(eCorvistoWriteToMethod, 3);
  VARIANT empty;
  VariantInit(&empty);
  root->FirePropertyEventToClient(12, "Dsp1", 4, empty);
  // Plain events go to member 1 with two arguments, property events to member 2 with four. The
  // event fired before the handler was set is missing.
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"1(16,3)", "2(12,Dsp1,4,empty)"}));
  handler.answer = DISP_E_EXCEPTION;
  // A failed call of the handler is raised into the caller.
  for (const std::function<void()>& fire : std::vector<std::function<void()>>{
           [&] { root->FireEventToClient(2, empty); }, [&] { root->FireEvent(2, 0); },
           [&] { root->FirePropertyEventToClient(8, "Dsp1", 0, empty); }}) {
    // Stays empty when nothing is thrown, so a failure that is swallowed fails the comparison
    // below.
    std::string text;
    try {
      fire();
    } catch (CException* failure) {
      char message[256] = {};
      failure->GetErrorMessage(message, sizeof message);
      text = message;
      // The exception is thrown as a pointer, so the one who catches it has to delete it, after
      // its text has been read.
      failure->Delete();
    }
    EXPECT_EQ(text, "The automation call failed.");
  }
  root->DropEventHandler();
  // The root has given its reference back, and the fixture's own is left.
  EXPECT_EQ(handler.references, 1u);
}

// The hardware's laser lines changed (its event 22): the device reads its
// description again at its next use; other hardware events leave it.
TEST_F(FcsSessionRootTest, TheHardwaresLaserLineEventMakesTheDeviceReadItsDescriptionAgain) {
  CFcsControllerSession* session = root->GetControllerSession();
  ASSERT_NE(session, nullptr);
  ASSERT_NE(session->GetMeasureParameters(), nullptr);
  CFcsDevice* device = session->GetDevice();
  ASSERT_NE(device, nullptr);
  // Asking for the channels is what loads the description; IsLoaded holds only after such a use.
  EXPECT_EQ(device->GetNumberChannels(), 2);
  ASSERT_TRUE(device->IsLoaded());
  // Taken after the first load, so the check at the end counts new readings alone.
  const int reads = documentClass->Creations();
  VARIANT empty;
  VariantInit(&empty);
  EXPECT_TRUE(root->ThrowObjectPropertyChanged(12, "Dsp1", 4, &empty));
  EXPECT_TRUE(device->IsLoaded()) << "another event leaves the description";
  EXPECT_TRUE(root->ThrowObjectPropertyChanged(22, "Laser", 0, &empty));
  // The event only drops the description. Nothing is read until the next line asks for the
  // channels.
  EXPECT_FALSE(device->IsLoaded());
  EXPECT_EQ(device->GetNumberChannels(), 2);
  // One more creation, not two: the event and the use after it cost a single reading.
  EXPECT_EQ(documentClass->Creations(), reads + 1) << "read again from the hardware";
}

TEST_F(FcsSessionRootTest, ANotificationReachesTheClientOnTheMainThread) {
  ASSERT_TRUE(root->SetEventHandler(&handler));
  std::thread worker([this] { root->PostNotification(kFcsNotifyMeasureEnded); });
  // The thread has ended before anything is checked, so the notification is posted for certain,
  // but it waits until this thread handles its messages.
  worker.join();
  EXPECT_EQ(root->GetPendingNotifications(), 1);
  EXPECT_TRUE(handler.calls.empty());
  Drain();
  EXPECT_EQ(root->GetPendingNotifications(), 0);
  // One notification makes two calls, the plain event first and the property event after it.
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"1(2,0)", "2(8,Dsp1,0,empty)"}));
  handler.calls.clear();
  root->PostNotification(10);
  Drain();
  // The plain event is the same for this code; the property event carries the code itself and the
  // value 1 in place of 0.
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"1(2,0)", "2(10,Dsp1,1,empty)"}));
}

// The client's handler fails the end of a measurement: the failure is
// reported on the main thread, and the property event is not sent after it.
TEST_F(FcsSessionRootTest, AHandlerThatFailsTheEndOfAMeasurementIsReported) {
  ASSERT_TRUE(root->SetEventHandler(&handler));
  handler.answer = DISP_E_EXCEPTION;
  std::thread worker([this] { root->PostNotification(kFcsNotifyMeasureEnded); });
  worker.join();
  Drain();
  // A notification counts as handled even when the client has failed it.
  EXPECT_EQ(root->GetPendingNotifications(), 0);
  EXPECT_EQ(handler.calls, std::vector<std::string>{"1(2,0)"});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The automation call failed."});
  // With the handler working again the next notification makes both calls, so the failure leaves
  // nothing behind that would hold up later ones.
  handler.answer = S_OK;
  handler.calls.clear();
  root->PostNotification(kFcsNotifyMeasureEnded);
  Drain();
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"1(2,0)", "2(8,Dsp1,0,empty)"}));
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FcsSessionRootTest, UnbindingWhileTheHardwareFiresFromItsOwnThreadEndsTheSinkCleanly) {
  // Bound and unbound again and again while a servo's thread fires plain
  // and property events: an event on its way holds the sink the unbinding
  // ends, so nothing is called on a freed sink.
  IDispatch* program = ControlProgram();
  // Both are read and written by two threads at the same time and must stay atomic.
  std::atomic<bool> firing{true};
  std::atomic<int> fired{0};
  std::thread servo([&] {
    VARIANT empty;
    VariantInit(&empty);
    while (firing) {
      server.FireEvent(4, 1);
      server.FirePropertyEvent(12, "Dsp1", 3, empty);
      ++fired;
    }
  });
  while (fired == 0) std::this_thread::yield();
  // The clash of an event with an unbinding depends on timing, so it is tried many times over.
  constexpr int kCycles = 1000;
  int bound = 0, advised = 0, left = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    // The outcomes are summed up and checked after the thread is joined. An ASSERT in here would
    // leave the test with the thread still running, and destroying such a std::thread ends the
    // program.
    bound += root->Bind(program) ? 1 : 0;
    advised += server.AdvisedSinks() == 1 ? 1 : 0;
    root->Unbind();
    // Should stay 0 over all turns: after Unbind no sink may be registered with the server.
    left += static_cast<int>(server.AdvisedSinks());
  }
  // Has to come before the join, or the thread would never leave its loop.
  firing = false;
  servo.join();
  program->Release();
  EXPECT_EQ(bound, kCycles);
  EXPECT_EQ(advised, kCycles);
  EXPECT_EQ(left, 0) << "an unbound root left its sink advised";
  EXPECT_FALSE(root->IsBound());
}

// A job that runs until it is asked to stop.
class StoppableJob : public CFcsJob {
 public:
  // Closing the document must not stop this job, or it couldn't outlive it.
  StoppableJob() { SetStopOnClose(FALSE); }

 protected:
  DWORD Run() override {
    // Waits 20 milliseconds at a time for the request and goes on until it comes.
    while (!WaitForStopRequest(20)) {
    }
    return 0;
  }
};

TEST_F(FcsSessionRootTest, AJobThatOutlivesItsDocumentIsStoppedWithTheRoot) {
  CFcsDocument* document = root->CreateDocument();
  // The job starts with a reference that belongs to the test. It keeps the object there for the
  // questions after the root is gone and is released at the end.
  auto* job = new StoppableJob;
  ASSERT_TRUE(job->Resume());
  ASSERT_TRUE(document->AttachJob(job));
  document->OnCloseDocument();
  // When its document closes, the running job passes to the root's own list.
  EXPECT_EQ(root->GetHostJobList()->Count(), 1);
  EXPECT_TRUE(job->IsRunning());
  // Ending the root stops the job and waits for it, so both answers below hold at once.
  root.reset();
  EXPECT_FALSE(job->IsRunning());
  EXPECT_TRUE(job->IsDone());
  job->Release();
}

// The root's messages: each code under its number, and the display
// server's own text under that number.
TEST(FcsSessionRootMessages, EachIsReportedUnderItsNumberWithItsText) {
  const struct Case {
    DWORD code, expected;
    const char* text;
  } cases[] = {
      {kMsgInvalidTemplate, 0x1200702Du, "Invalid document template detected on calculation."},
      {kMsgNoFcsData, 0x050070D9u, "Action aborted. No FCS data. "},
      {kMsgNoCurrentWindow, 0x050070DAu, "No current FCM window\nOpen new window by measuring\nor load one from a file."},
      {kMsgReuseWhileMeasuring, 0x0500807Cu, "Reuse of parameters is not possible while measuing"},
  };
  // Not used by name below; it has to live through the loop so that LoadString finds the display's
  // texts.
  CFcsModuleResources resources;
  for (const Case& c : cases) {
    EXPECT_EQ(c.code, c.expected) << c.text;
    CSafeString text;
    // The mask takes the number of the text out of the whole code, whose other bits are not part
    // of it.
    ASSERT_TRUE(text.LoadString(c.code & kMessageTextMask)) << c.text;
    EXPECT_STREQ(text, c.text);
  }
}

TEST_F(FcsSessionRootTest, TheSettingsDialogRunsWithTheSession) {
  ASSERT_TRUE(Connect());
  // Has to be laid ready before the dialog opens, which shows the speed.
  standIn->Answer(dispid::kDispGetStageSpeed, CComVariant(0.002));
  yrel::platform::SetUiResponder([](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    // Ticks the box while the dialog's window exists; the OK then takes the state over.
    if (call.kind == yrel::platform::UiKind::Dialog) CheckDlgButton(call.window, 1401, BST_CHECKED);
    return answer;
  });
  EXPECT_TRUE(root->RunOptionsDialog());
  // The tick has reached the root's own option, which is what the session asks.
  EXPECT_EQ(root->m_move, 1);
}

}  // namespace
