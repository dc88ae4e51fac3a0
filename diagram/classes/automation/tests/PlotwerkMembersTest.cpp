// The IPlotwerk members on the diagram window class: table rules, checks
// before changes, change flags, the deferred redraw and calls from several
// threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/classes/automation/Plotwerk.h"
#include "diagram/classes/automation/tests/PlotwerkTestSupport.h"
#include "diagram/module/PlotwerkErrors.h"
#include "platform/atl/CComBSTR.h"
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"

namespace {

// Works on one diagram from two sides: calls go through the COM interface, checks look into the
// model through impl. impl is the same object as diagram and holds no reference of its own, so
// only diagram is released and impl must not be used after that.
class PlotwerkMembers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    ASSERT_EQ(CPlotwerk::CreateInstance(nullptr, IID_IPlotwerkWindow, reinterpret_cast<void**>(&diagram)), S_OK);
    impl = static_cast<CPlotwerk*>(diagram);
  }
  void TearDown() override {
    if (diagram) diagram->Release();
    // Runs after the Release, so that messages still queued on this thread are dispatched here and
    // not in the middle of the next test.
    DrainMessages();
    ClearRecordedError();
  }
  // Hands out the model itself, past the object lock that the members take. The thread test
  // therefore uses it only after both workers have been joined.
  CDiagramModel& Model() { return impl->View().Model(); }
  // The flags stay set from earlier calls, so a test clears them right before the call whose flags
  // it wants to see.
  void ClearFlags() { Model().XDataChanged = Model().YDataChanged = Model().LayoutNeeded = FALSE; }
  // Shows the diagram as a 200 x 150 top-level window.
  void ShowWindow() {
    ASSERT_EQ(diagram->Move(0, 0, 200, 150), S_OK);
    ASSERT_EQ(diagram->Show(TRUE), S_OK);
    // Lets the first paint happen before a test reads pixels.
    DrainMessages();
    LONG id = 0;
    ASSERT_EQ(diagram->GetWindowHandle(&id), S_OK);
    // The handle arrives as a 32-bit LONG and is widened to pointer size before it becomes an
    // HWND.
    hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(id));
  }
  // The background far from axes and graphs.
  COLORREF Background() { return ShownPixel(hwnd, 5, 5); }

  IPlotwerkWindow* diagram = nullptr;
  CPlotwerk* impl = nullptr;
  HWND hwnd = nullptr;
};

// A put at index 5 on an empty table makes it 6 long. Indices 0 to 4 are then rows filled with the
// default 1, while 7 lies past the end and reads the same default. The size is read again
// afterwards because a get must not grow the table.
TEST_F(PlotwerkMembers, ASetterGrowsTheTableAndAGetterBeyondItReadsTheDefault) {
  ASSERT_EQ(diagram->put_GraphStyle(5, 3), S_OK);
  LONG size = 0;
  ASSERT_EQ(diagram->get_DataSetsArraySizeY(&size), S_OK);
  EXPECT_EQ(size, 6);
  for (LONG index : {0, 1, 2, 3, 4, 7}) {
    LONG style = -1;
    ASSERT_EQ(diagram->get_GraphStyle(index, &style), S_OK);
    EXPECT_EQ(style, 1) << index;
  }
  LONG style = 0;
  ASSERT_EQ(diagram->get_GraphStyle(5, &style), S_OK);
  EXPECT_EQ(style, 3);
  ASSERT_EQ(diagram->get_DataSetsArraySizeY(&size), S_OK);
  EXPECT_EQ(size, 6);
  // The other tables follow the same rule.
  ASSERT_EQ(diagram->put_MarkerColor(2, 0x123456), S_OK);
  ASSERT_EQ(diagram->get_MarkerArraySize(&size), S_OK);
  EXPECT_EQ(size, 3);
  // Setting the size works in both directions: 4 rows, then cut back to 1.
  ASSERT_EQ(diagram->put_AnnotationArraySize(4), S_OK);
  ASSERT_EQ(diagram->put_AnnotationArraySize(1), S_OK);
  ASSERT_EQ(diagram->get_AnnotationArraySize(&size), S_OK);
  EXPECT_EQ(size, 1);
  // The table has 3 rows, so index 9 reads the default. That default is -1 for this property, and
  // starting at 0 makes sure the getter wrote it.
  LONG subtract = 0;
  ASSERT_EQ(diagram->get_MarkerDisplayDataArraySubtract(9, &subtract), S_OK);
  EXPECT_EQ(subtract, -1);
}

// Every case must return the error and also record it for the thread, which is why the record is
// cleared before each call. The four table sizes must still be 0, which shows that the arguments
// were checked before a table was grown.
TEST_F(PlotwerkMembers, RefusedCallsAreInvalidArgumentsRecordedAndChangeNothing) {
  static const double values[] = {1, 2, 3};
  LONG out = 0;
  // 16777217, the first value above the limit.
  const LONG huge = kPlotwerkLargestIndex + 1;
  struct Case {
    const char* name;
    std::function<HRESULT(IPlotwerkWindow*)> call;
  } cases[] = {
      {"size -1", [](IPlotwerkWindow* d) { return d->put_DataSetsArraySizeX(-1); }},
      {"size above 2^24", [&](IPlotwerkWindow* d) { return d->put_MarkerArraySize(huge); }},
      {"get index -1", [&](IPlotwerkWindow* d) { return d->get_GraphLineWidth(-1, &out); }},
      {"put index -1", [](IPlotwerkWindow* d) { return d->put_GraphLineWidth(-1, 2); }},
      {"put index above 2^24", [&](IPlotwerkWindow* d) { return d->put_AnnotationColor(huge, 2); }},
      {"start -1", [](IPlotwerkWindow* d) { return d->SetDataDoubleX(0, -1, 3, const_cast<double*>(values)); }},
      {"null values", [](IPlotwerkWindow* d) { return d->SetDataDoubleY(0, 0, 3, nullptr); }},
      {"null long values", [](IPlotwerkWindow* d) { return d->SetDataLongX(1, 0, 2, nullptr); }},
      {"array size above 2^24", [&](IPlotwerkWindow* d) { return d->SetDataByteY(0, 0, huge, nullptr); }},
      {"factor 0", [](IPlotwerkWindow* d) { return d->SetScaleUnitFactorY(0, 0.0); }},
      {"unit index -1", [](IPlotwerkWindow* d) { return d->SetScaleUnitFactorY(-1, 2.0); }},
      {"null out-pointer", [](IPlotwerkWindow* d) { return d->get_BackgroundColor(nullptr); }},
      {"null indexed out-pointer", [](IPlotwerkWindow* d) { return d->get_MarkerPosition(0, nullptr); }},
  };
  for (const Case& c : cases) {
    ClearRecordedError();
    EXPECT_EQ(c.call(diagram), E_INVALIDARG) << c.name;
    EXPECT_EQ(GetRecordedError(), E_INVALIDARG) << c.name;
    EXPECT_EQ(Model().DataSetsArraySizeX(), 0) << c.name;
    EXPECT_EQ(Model().DataSetsArraySizeY(), 0) << c.name;
    EXPECT_EQ(Model().MarkerArraySize(), 0) << c.name;
    EXPECT_EQ(Model().AnnotationArraySize(), 0) << c.name;
  }
}

// Unlike a negative index or start, a negative array size passes the argument check and fails only
// when the values are to be stored. By then the table has grown for index 2, so it keeps 3 rows
// despite the error.
TEST_F(PlotwerkMembers, ANegativeArraySizeCannotBeStoredButTheTableHasGrown) {
  double value = 1;
  EXPECT_EQ(diagram->SetDataDoubleX(2, 0, -1, &value), E_OUTOFMEMORY);
  EXPECT_EQ(Model().DataSetsArraySizeX(), 3);
}

TEST_F(PlotwerkMembers, ACallbackWithoutTheInterfaceIsRefusedAndTheOldValuesAreGone) {
  double values[] = {4, 5, 6};
  ASSERT_EQ(diagram->SetDataDoubleX(2, 0, 3, values), S_OK);
  CPlainObject plain;
  // The old values are dropped before the object is found to lack the callback interface, so the
  // refused call still empties the data set. The reference count of 1 shows that nothing kept hold
  // of the object.
  EXPECT_EQ(diagram->SetDataCallbackX(2, 0, 10, &plain), E_INVALIDARG);
  EXPECT_EQ(Model().DataSetsArraySizeX(), 3);
  EXPECT_TRUE(Model().GetDataSetX(2).HasNoStoredValues());
  EXPECT_EQ(Model().GetDataSetX(2).GetSize(), 0);
  EXPECT_EQ(plain.refs, 1u);
  // Values made from a first value and a distance are dropped as well: the
  // data set is left with none, not with the old ten.
  ASSERT_EQ(diagram->SetDataEquidistantY(0, 0, 10, 1.0, 0.5), S_OK);
  ASSERT_EQ(Model().GetDataSetY(0).GetSize(), 10);
  EXPECT_EQ(diagram->SetDataCallbackY(0, 0, 10, &plain), E_INVALIDARG);
  EXPECT_EQ(Model().GetDataSetY(0).GetSize(), 0);
  EXPECT_EQ(plain.refs, 1u);
}

TEST_F(PlotwerkMembers, DataMembersStoreCopiesAndRaiseTheirAxissFlags) {
  std::vector<LONG> longs = {3, -7, 12};
  ClearFlags();
  // The 4 is the start number stored with the data set, not an offset into the array: value 0 is
  // still longs[0], which was 3 at the time of the call.
  ASSERT_EQ(diagram->SetDataLongY(0, 4, 3, longs.data()), S_OK);
  longs[0] = 1000;  // the diagram keeps its own copy
  double v = 0;
  ASSERT_EQ(Model().GetDataSetY(0).GetValue(0, &v), S_OK);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(Model().GetDataSetY(0).GetStart(), 4);
  EXPECT_TRUE(Model().YDataChanged);
  EXPECT_FALSE(Model().XDataChanged);
  EXPECT_TRUE(Model().LayoutNeeded);

  ClearFlags();
  // The sign is dropped, so -0.25 is stored as 0.25, and the value reaches the Y scale as well as
  // the data set.
  ASSERT_EQ(diagram->SetDataResolutionY(0, -0.25), S_OK);
  EXPECT_TRUE(Model().YDataChanged);
  EXPECT_FALSE(Model().XDataChanged);
  EXPECT_EQ(Model().GetDataSetY(0).GetResolution(), 0.25);
  EXPECT_EQ(Model().ScaleY().GetResolution(), 0.25);
  ClearFlags();
  ASSERT_EQ(diagram->SetDataResolutionX(1, 0.5), S_OK);
  EXPECT_TRUE(Model().XDataChanged);
  EXPECT_FALSE(Model().YDataChanged);

  // Bytes are read as unsigned, so 255 must not come back as -1.
  BYTE bytes[] = {0, 255};
  ASSERT_EQ(diagram->SetDataByteX(0, 0, 2, bytes), S_OK);
  ASSERT_EQ(Model().GetDataSetX(0).GetValue(1, &v), S_OK);
  EXPECT_EQ(v, 255);
  // Five values starting at 10.0 with distance 0.5: value 4 is 10.0 + 4 * 0.5 = 12.0. The start
  // number 2 does not enter into it.
  ASSERT_EQ(diagram->SetDataEquidistantX(1, 2, 5, 10.0, 0.5), S_OK);
  ASSERT_EQ(Model().GetDataSetX(1).GetValue(4, &v), S_OK);
  EXPECT_EQ(v, 12.0);
}

TEST_F(PlotwerkMembers, ASplineSettingRaisesFlagsOnlyWhenItChanges) {
  ClearFlags();
  ASSERT_EQ(diagram->put_GraphSplineX(0, VARIANT_TRUE), S_OK);
  EXPECT_TRUE(Model().XDataChanged && Model().YDataChanged && Model().LayoutNeeded);
  ClearFlags();
  // The same value again must raise none of the flags. The first put raised both axes' flags,
  // although the setting is named for X.
  ASSERT_EQ(diagram->put_GraphSplineX(0, VARIANT_TRUE), S_OK);
  EXPECT_FALSE(Model().XDataChanged || Model().YDataChanged || Model().LayoutNeeded);
  // Low 16 bits decide: 0x10000 is FALSE.
  ASSERT_EQ(diagram->put_GraphConnect(0, static_cast<VARIANT_BOOL>(0x0001)), S_OK);
  VARIANT_BOOL connect = 0;
  ASSERT_EQ(diagram->get_GraphConnect(0, &connect), S_OK);
  // The put passed 1, which is not VARIANT_TRUE (-1); the getter returns the normalised value.
  EXPECT_EQ(connect, VARIANT_TRUE);
}

TEST_F(PlotwerkMembers, ColoursAndTextsReachTheirModelFields) {
  ASSERT_EQ(diagram->put_TextColor(0x0000FF), S_OK);
  EXPECT_EQ(Model().HeadingColor, 0x0000FF);
  EXPECT_EQ(Model().BottomColor, 0x0000FF);
  // -2 is not stored as a colour to draw with but turns the grid off; the next ordinary colour
  // turns it on again.
  ASSERT_EQ(diagram->put_GridColor(-2), S_OK);
  EXPECT_FALSE(Model().GridVisible);
  ASSERT_EQ(diagram->put_GridColor(0x00FF00), S_OK);
  EXPECT_TRUE(Model().GridVisible);
  ASSERT_EQ(diagram->put_ScaleAxisColor(0x0000AA), S_OK);
  EXPECT_EQ(Model().ScaleY().GetAxisColour(), 0x0000AA);

  // A text is copied up to its first NUL; a null BSTR empties it.
  BSTR heading = SysAllocStringLen(u"Pha\0se", 6);
  ASSERT_EQ(diagram->put_HeadingText(heading), S_OK);
  SysFreeString(heading);
  BSTR read = nullptr;
  ASSERT_EQ(diagram->get_HeadingText(&read), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(read), "Pha");
  SysFreeString(read);
  ASSERT_EQ(diagram->put_HeadingText(nullptr), S_OK);
  ASSERT_EQ(diagram->get_HeadingText(&read), S_OK);
  // SysStringLen gives 0 for a null BSTR as well as for an empty one, so either answer would pass.
  EXPECT_EQ(SysStringLen(read), 0u);
  SysFreeString(read);

  BSTR name = yrel::com::BstrFromUtf8("Kanal µ");
  ASSERT_EQ(diagram->put_DataSetNameY(3, name), S_OK);
  SysFreeString(name);
  ASSERT_EQ(diagram->get_DataSetNameY(3, &read), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(read), "Kanal µ");
  SysFreeString(read);
  ASSERT_EQ(diagram->get_DataSetNameY(8, &read), S_OK);
  EXPECT_EQ(SysStringLen(read), 0u);
  SysFreeString(read);
}

// The data runs from 0 to 10 while the range asked for is 5 to 7. The getters must return exactly
// what the axis uses, which may be wider than the request: a start of 4.5 would pass, 5.5 would
// not. After Rescale the range must cover all the data again.
TEST_F(PlotwerkMembers, TheScaleStartReadsWhatTheAxisUses) {
  double x[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ASSERT_EQ(diagram->SetDataDoubleX(0, 0, 11, x), S_OK);
  ASSERT_EQ(diagram->SetDataDoubleY(0, 0, 11, x), S_OK);
  ASSERT_EQ(diagram->put_ScaleAutoScaleModeX(0), S_OK);
  ASSERT_EQ(diagram->put_ScaleStartX(5.0), S_OK);
  ASSERT_EQ(diagram->put_ScaleEndX(7.0), S_OK);
  double start = 0, end = 0;
  ASSERT_EQ(diagram->get_ScaleStartX(&start), S_OK);
  ASSERT_EQ(diagram->get_ScaleEndX(&end), S_OK);
  EXPECT_EQ(start, Model().ScaleX().GetStart());
  EXPECT_EQ(end, Model().ScaleX().GetEnd());
  EXPECT_LE(start, 5.0);
  EXPECT_GE(end, 7.0);
  ASSERT_EQ(diagram->Rescale(), S_OK);
  ASSERT_EQ(diagram->get_ScaleStartX(&start), S_OK);
  ASSERT_EQ(diagram->get_ScaleEndX(&end), S_OK);
  EXPECT_LE(start, 0.0);
  EXPECT_GE(end, 10.0);
}

// The pixel is read without draining messages first, so a redraw that is due must have finished
// inside the call itself. Inside the bracket the getter already returns the new colour while the
// window still shows the old one.
TEST_F(PlotwerkMembers, ABracketRedrawsOnceAtItsEnd) {
  ShowWindow();
  ASSERT_EQ(Background(), RGB(255, 255, 255));
  ASSERT_EQ(diagram->BeginMultiPropertyModification(), S_OK);
  ASSERT_EQ(diagram->put_BackgroundColor(RGB(255, 0, 0)), S_OK);
  ASSERT_EQ(diagram->put_HeadingText(nullptr), S_OK);
  ASSERT_EQ(diagram->put_GridLineWidth(2), S_OK);
  LONG colour = 0;
  ASSERT_EQ(diagram->get_BackgroundColor(&colour), S_OK);
  EXPECT_EQ(colour, RGB(255, 0, 0));  // stored at once
  EXPECT_EQ(Background(), RGB(255, 255, 255));
  EXPECT_TRUE(impl->ChangePending());
  ASSERT_EQ(diagram->EndMultiPropertyModification(), S_OK);
  EXPECT_EQ(Background(), RGB(255, 0, 0));
  EXPECT_FALSE(impl->ChangePending());

  // Nested: the first End draws what is pending; a later put waits again.
  ASSERT_EQ(diagram->BeginMultiPropertyModification(), S_OK);
  ASSERT_EQ(diagram->BeginMultiPropertyModification(), S_OK);
  ASSERT_EQ(diagram->put_BackgroundColor(RGB(0, 0, 255)), S_OK);
  // The depth falls from 2 to 1, and the pending blue is drawn although the outer bracket is still
  // open. The green put that follows happens at depth 1 and waits for the second End.
  ASSERT_EQ(diagram->EndMultiPropertyModification(), S_OK);
  EXPECT_EQ(Background(), RGB(0, 0, 255));
  ASSERT_EQ(diagram->put_BackgroundColor(RGB(0, 255, 0)), S_OK);
  EXPECT_EQ(Background(), RGB(0, 0, 255));
  ASSERT_EQ(diagram->EndMultiPropertyModification(), S_OK);
  EXPECT_EQ(Background(), RGB(0, 255, 0));
  EXPECT_EQ(impl->ModificationDepth(), 0);
}

// An End without a Begin takes the depth to -1, and a put redraws at once at any depth of 0 or
// less. The next Begin only brings the depth back to 0, so it defers nothing.
TEST_F(PlotwerkMembers, AnUnbalancedEndLeavesChangesRedrawingAtOnce) {
  ShowWindow();
  ASSERT_EQ(diagram->EndMultiPropertyModification(), S_OK);
  EXPECT_EQ(impl->ModificationDepth(), -1);
  ASSERT_EQ(diagram->put_BackgroundColor(RGB(255, 0, 0)), S_OK);
  EXPECT_EQ(Background(), RGB(255, 0, 0));
  ASSERT_EQ(diagram->BeginMultiPropertyModification(), S_OK);
  EXPECT_EQ(impl->ModificationDepth(), 0);
  ASSERT_EQ(diagram->put_BackgroundColor(RGB(0, 0, 255)), S_OK);
  EXPECT_EQ(Background(), RGB(0, 0, 255));
}

// Each worker writes to its own index, so the final state is known although the order of the calls
// is not. This thread keeps dispatching messages meanwhile, so painting competes with the puts for
// the lock.
TEST_F(PlotwerkMembers, TwoThreadsSetDataWhileTheWindowPaintsWithoutDeadlock) {
  ShowWindow();
  std::atomic<int> done{0};
  auto worker = [&](LONG index) {
    std::vector<double> values(500);
    for (int round = 0; round < 100; ++round) {
      for (size_t i = 0; i < values.size(); ++i) values[i] = round + static_cast<double>(i);
      // EXPECT and not ASSERT: a failing ASSERT would return from the worker before it counts
      // itself as done, and the loop below would wait forever.
      EXPECT_EQ(diagram->SetDataDoubleY(index, 0, static_cast<LONG>(values.size()), values.data()), S_OK);
      EXPECT_EQ(diagram->put_GraphLineColor(index, RGB(round, 0, 0)), S_OK);
      LONG size = 0;
      EXPECT_EQ(diagram->get_DataSetsArraySizeY(&size), S_OK);
    }
    // Counted last, so that the window's thread goes on dispatching until both workers have
    // finished their calls; going straight to join would stop the painting.
    ++done;
  };
  std::thread a(worker, 0), b(worker, 1);
  while (done < 2) DrainMessages();
  a.join();
  b.join();
  DrainMessages();
  EXPECT_EQ(Model().DataSetsArraySizeY(), 2);
  LONG colour = 0;
  ASSERT_EQ(diagram->get_GraphLineColor(1, &colour), S_OK);
  // The last round is 99, so that is the red part left behind.
  EXPECT_EQ(colour, RGB(99, 0, 0));
}

// Sets GraphStyle of index 2 to 4 and reads it back through Invoke, as a script would, after
// looking up its number by name.
TEST_F(PlotwerkMembers, LateBoundClientsReachIndexedPropertiesByName) {
  LPOLESTR name = const_cast<LPOLESTR>(u"GraphStyle");
  DISPID dispid = 0;
  ASSERT_EQ(diagram->GetIDsOfNames(IID_NULL, &name, 1, 0, &dispid), S_OK);
  EXPECT_EQ(dispid, 30);
  VARIANT args[2];
  VariantInit(&args[0]);
  VariantInit(&args[1]);
  args[0].vt = VT_I4;  // the value stands last, so first
  args[0].lVal = 4;
  args[1].vt = VT_I4;
  args[1].lVal = 2;
  // A property put must name its value argument with this DISPID; the index stays an unnamed
  // argument.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS put{args, &named, 2, 1};
  ASSERT_EQ(diagram->Invoke(30, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
  // The get needs only the index, so it passes the second array element alone.
  DISPPARAMS get{&args[1], nullptr, 1, 0};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(diagram->Invoke(30, IID_NULL, 0, DISPATCH_PROPERTYGET, &get, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 4);
  UINT count = 0;
  ASSERT_EQ(diagram->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
}

}  // namespace
