/*
 * Queries the recent-database list through its automation interface by number: DISPID 1 gives an
 * entry by index, DISPID 2 the count. One test writes the lists to the registry, reads them back
 * into a second CRecentFileLists and asks a view made from that; the other creates a view by class
 * name with no list behind it. The registry key must be set before the lists are written or read.
 * A view is given up with ExternalRelease once its driver is done.
 */
#include "dataserver/document/OleMruList.h"

#include "dataserver/document/RecentFileLists.h"

#include <gtest/gtest.h>

#include "platform/afx/OleDispatchDriver.h"
#include "platform/afx/RecentFileList.h"
#include "platform/afx/WinApp.h"

namespace {

struct Answers {
  long count;
  CString items[3];
};

Answers Ask(COleMruList* view) {
  // GetIDispatch(TRUE) adds a reference for the driver, which gives it back on destruction; the
  // caller's own reference stays.
  COleDispatchDriver driver(view->GetIDispatch(TRUE));
  static const BYTE index[] = VTS_I4;
  Answers answers{};
  driver.InvokeHelper(2, DISPATCH_METHOD, VT_I4, &answers.count, nullptr);
  const long indices[] = {0, 4, -1};
  for (int i = 0; i < 3; ++i) driver.InvokeHelper(1, DISPATCH_METHOD, VT_BSTR, &answers.items[i], index, indices[i]);
  return answers;
}

TEST(OleMruList, ShowsTheSessionsDatabaseListReadFromTheRegistry) {
  CWinApp app("Mru test");
  app.SetRegistryKey("Mru Test Company");
  {
    // The writer dies with this block, so what is read below comes from the registry.
    CRecentFileLists written(57616, 57632);
    written.Databases().Add("C:\\GUIDED\\one.mdb");
    written.Databases().Add("C:\\GUIDED\\two.mdb");
    written.Recordings().Add("C:\\Images\\cell.kqv");
    written.Write();
  }
  EXPECT_EQ(app.GetProfileString("Recent Database File List", "Database1"), "C:\\GUIDED\\two.mdb");
  EXPECT_EQ(app.GetProfileString("Recent Recording File List", "Recording1"), "C:\\Images\\cell.kqv");
  CRecentFileLists lists(57616, 57632);
  lists.Read();
  COleMruList* view = lists.NewDatabaseView();
  COleDispatchDriver driver(view->GetIDispatch(TRUE));
  static const BYTE index[] = VTS_I4;
  long count = 0;
  driver.InvokeHelper(2, DISPATCH_METHOD, VT_I4, &count, nullptr);
  // The count is that of the list's slots, not of the two entries in use.
  EXPECT_EQ(count, 5);
  struct Case {
    long index;
    // The file added last comes first; index 2 is an unused slot, 5 and -1 lie outside.
    const char* entry;
  } cases[] = {{0, "C:\\GUIDED\\two.mdb"}, {1, "C:\\GUIDED\\one.mdb"}, {2, ""}, {5, ""}, {-1, ""}};
  for (const Case& c : cases) {
    CString entry;
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_BSTR, &entry, index, c.index);
    EXPECT_EQ(entry, c.entry) << c.index;
  }
  driver.ReleaseDispatch();
  view->ExternalRelease();
}

TEST(OleMruList, AnUnboundViewIsEmptyAndCreatableByName) {
  CRuntimeClass* type = CRuntimeClass::FromName("COleMruList");
  ASSERT_NE(type, nullptr);
  auto* view = dynamic_cast<COleMruList*>(type->CreateObject());
  ASSERT_NE(view, nullptr);
  const Answers answers = Ask(view);
  EXPECT_EQ(answers.count, 0);
  for (const CString& item : answers.items) EXPECT_TRUE(item.IsEmpty());
  view->ExternalRelease();
}

}  // namespace
