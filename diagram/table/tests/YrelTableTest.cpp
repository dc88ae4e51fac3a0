// The table window class: members with their checks and follow-ups, the
// multi-property bracket, errors through the error source, events to
// connected sinks and calls from two threads.
#include "diagram/table/YrelTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/testing/TestEventSink.h"
#include "platform/win/InputState.h"
#include "interfaces/plotwerk/ErrorSource.h"
#include "platform/com/Bstr.h"

namespace {

// Handles the messages waiting for this thread, which also owns the window. Without it, queued
// painting and mouse input would not be processed during a test.
void Drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

class YrelTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    ASSERT_EQ(CYrelTable::CreateInstance(nullptr, IID_IYrelTableWindow, reinterpret_cast<void**>(&table)), S_OK);
    // A second view of the same object, for tests that look behind the interface. It holds no
    // reference and is valid only as long as table is.
    impl = static_cast<CYrelTable*>(table);
  }
  void TearDown() override {
    if (table) table->Release();
    Drain();
    ClearRecordedError();
  }
  void ShowWindow() {
    ASSERT_EQ(table->Move(0, 0, 300, 200), S_OK);
    ASSERT_EQ(table->Show(VARIANT_TRUE), S_OK);
    Drain();
  }
  // The caller owns the returned BSTR, so it is converted first and then freed. EXPECT is used
  // because the function returns a value.
  std::string CellText(LONG row, LONG column) {
    BSTR text = nullptr;
    EXPECT_EQ(table->get_CellText(row, column, &text), S_OK);
    std::string utf8 = yrel::com::BstrToUtf8(text);
    SysFreeString(text);
    return utf8;
  }
  IYrelTableWindow* table = nullptr;
  CYrelTable* impl = nullptr;
};

TEST_F(YrelTableTest, MembersReachTheTableAndCheckTheirArguments) {
  ASSERT_EQ(table->put_Columns(3), S_OK);
  ASSERT_EQ(table->put_Rows(4), S_OK);
  BSTR text = yrel::com::BstrFromUtf8("Kanal");
  ASSERT_EQ(table->put_CellText(1, 2, text), S_OK);
  SysFreeString(text);
  EXPECT_EQ(CellText(1, 2), "Kanal");
  std::vector<double> values = {1.25, 2.5};
  ASSERT_EQ(table->SetDataDouble(0, 0, 2, values.data()), S_OK);
  // A resolution of 0.01 gives two decimals, so 2.5 reads as "2.50".
  ASSERT_EQ(table->SetResolution(0, 0.01), S_OK);
  EXPECT_EQ(CellText(1, 0), "2.50");
  struct Case {
    const char* name;
    std::function<HRESULT()> call;
  } refused[] = {
      {"negative columns", [&] { return table->put_Columns(-1); }},
      {"align 9", [&] { return table->put_ColumnTextAlign(0, static_cast<enumYrelTableTextAlign>(9)); }},
      {"null result", [&] { return table->get_Rows(nullptr); }},
      {"null values", [&] { return table->SetDataLong(0, 0, 3, nullptr); }},
      {"row outside", [&] { return table->put_UseRow(9, VARIANT_FALSE); }},
      {"negative heading column", [&] {
         BSTR heading = nullptr;
         return table->get_HeadingText(-1, &heading);
       }},
  };
  for (const Case& c : refused) {
    // The recorded error is cleared before each call, so after the loop only the last refused call
    // can have left one.
    ClearRecordedError();
    EXPECT_EQ(c.call(), E_INVALIDARG) << c.name;
  }
  // The last failure is read through the error source.
  IErrorSource* errors = nullptr;
  ASSERT_EQ(table->QueryInterface(IID_IErrorSource, reinterpret_cast<void**>(&errors)), S_OK);
  LONG code = 0;
  ASSERT_EQ(errors->get_ErrorCode(&code), S_OK);
  EXPECT_EQ(code, E_INVALIDARG);
  errors->Release();
  LONG rows = 0;
  ASSERT_EQ(table->get_Rows(&rows), S_OK);
  // None of the refused calls may have changed the size.
  EXPECT_EQ(rows, 4);
  BSTR tabbed = nullptr;
  ASSERT_EQ(table->GetTabbedText(&tabbed), S_OK);
  // Each row has three fields and so two tabs, even where cells are empty. Only the first two rows
  // are searched for; the heading line stands before them.
  EXPECT_NE(yrel::com::BstrToUtf8(tabbed).find("1.25\t\t\r\n2.50\t\tKanal\r\n"), std::string::npos);
  SysFreeString(tabbed);
}

TEST_F(YrelTableTest, ABracketHoldsBackTheRecalculationUntilItsEnd) {
  ShowWindow();
  ASSERT_EQ(table->put_Columns(2), S_OK);
  LONG before = 0, during = 0, after = 0;
  ASSERT_EQ(table->GetHeadingHeight(&before), S_OK);
  ASSERT_EQ(table->BeginMultiPropertyModification(), S_OK);
  BSTR tall = yrel::com::BstrFromUtf8("two\nlines");
  // A heading of two lines needs more height, so the measured height shows whether a recalculation
  // has taken place.
  ASSERT_EQ(table->put_HeadingText(0, tall), S_OK);
  SysFreeString(tall);
  ASSERT_EQ(table->GetHeadingHeight(&during), S_OK);
  EXPECT_EQ(during, before);  // not measured yet
  ASSERT_EQ(table->EndMultiPropertyModification(), S_OK);
  ASSERT_EQ(table->GetHeadingHeight(&after), S_OK);
  EXPECT_GT(after, before);
  // Begin and End must balance: a depth left above 0 would go on holding back recalculation.
  EXPECT_EQ(impl->ModificationDepth(), 0);
}

TEST_F(YrelTableTest, TheUsersClickReachesConnectedSinksWithTheLockFree) {
  ShowWindow();
  ASSERT_EQ(table->put_Columns(1), S_OK);
  ASSERT_EQ(table->put_Rows(5), S_OK);
  // A click moves the current row only if there already is one. It is set before the sink is
  // connected, so the sink does not count it.
  ASSERT_EQ(table->put_CurrentDataRow(0), S_OK);
  IConnectionPointContainer* container = nullptr;
  ASSERT_EQ(table->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
  IConnectionPoint* point = nullptr;
  ASSERT_EQ(container->FindConnectionPoint(IID__IYrelTableEvents, &point), S_OK);
  CTestEventSink sink(IID__IYrelTableEvents);
  // The lock is free: a handler may call members at once.
  sink.onEvent = [this] {
    // The handler calls back into the table as a client would, in the middle of the event.
    LONG row = 0;
    EXPECT_EQ(table->get_CurrentDataRow(&row), S_OK);
  };
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
  CDataTable& data = impl->View().Table();
  // One pixel into the fourth row, which is data row 3 as long as nothing is scrolled or hidden.
  const LONG y = data.HeadingHeight + data.RowHeight * 3 + 1;
  ASSERT_EQ(impl->View().OnCommand(CTableView::kHorizontalBarId, 0), S_OK);
  // The offset itself has not changed here; the bar's notification alone is enough for the event.
  EXPECT_EQ(sink.events, std::vector<DISPID>{YrelTableEventDispid_HorizontalOffsetChanged});
  sink.events.clear();
  yrel::platform::InjectMouse(WM_LBUTTONDOWN, POINT{3, y}, MK_LBUTTON);
  Drain();
  yrel::platform::InjectMouse(WM_LBUTTONUP, POINT{3, y}, 0);
  Drain();
  EXPECT_EQ(data.GetCurrentDataRow(), 3);
  EXPECT_EQ(sink.events, std::vector<DISPID>{YrelTableEventDispid_CurrentRowChanged});
  ASSERT_EQ(point->Unadvise(cookie), S_OK);
  point->Release();
  container->Release();
  // The sink lives on the stack, so the connection must have given back its reference before the
  // test ends. Only the sink's own one is left.
  EXPECT_EQ(sink.refs, 1u);
}

TEST_F(YrelTableTest, TwoThreadsFillTheTableWhileItsWindowPaints) {
  ShowWindow();
  ASSERT_EQ(table->put_Columns(2), S_OK);
  std::atomic<int> done{0};
  // Each thread writes one column over and over, while both set the same first visible row. EXPECT
  // matters here: an ASSERT would leave the function before the counter is raised, and the loop
  // waiting for two finished threads would never end.
  auto fill = [&](LONG column) {
    std::vector<double> values(200);
    for (int round = 0; round < 30; ++round) {
      for (size_t i = 0; i < values.size(); ++i) values[i] = round + static_cast<double>(i);
      EXPECT_EQ(table->SetDataDouble(column, 0, 200, values.data()), S_OK);
      EXPECT_EQ(table->put_FirstVisibleRow(round), S_OK);
      LONG rows = 0;
      EXPECT_EQ(table->get_Rows(&rows), S_OK);
    }
    ++done;
  };
  // The threads are joined only after both have reported. Until then this thread must keep
  // handling messages, since the window belongs to it and can paint only while it does so.
  std::thread a(fill, 0), b(fill, 1);
  while (done < 2) Drain();
  a.join();
  b.join();
  // Messages that the workers left behind at the very end are handled before the results are read.
  Drain();
  LONG rows = 0;
  ASSERT_EQ(table->get_Rows(&rows), S_OK);
  // The rows were never set directly; writing 200 values has extended the table to that size.
  EXPECT_EQ(rows, 200);
  // The last round is 29 and the last index 199, so the final value is 29 + 199 = 228.
  EXPECT_EQ(CellText(199, 1), "228");
  // The window thread measured the table for what the workers changed.
  LONG height = 0;
  ASSERT_EQ(table->GetBodyCellHeight(&height), S_OK);
  EXPECT_GT(height, 0);
}

}  // namespace
