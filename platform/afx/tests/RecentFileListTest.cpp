// The recent-file list keeps its order, survives the profile and shortens names.
#include <gtest/gtest.h>

#include <vector>

#include "platform/afx/CmdUI.h"
#include "platform/afx/RecentFileList.h"
#include "platform/afx/WinApp.h"

namespace {

// Checks the recent-file list by what can be seen from outside: its slots, the profile entries it
// writes and the texts it gives a menu. RecordingUI takes the place of a menu item, and its
// SetText stores the text with the m_nID held at that moment, so a test can read the texts after
// UpdateMenu. The profile test builds a CWinApp first, because the lists are given no application
// and their entries are read back through it.
class RecordingUI : public CCmdUI {
 public:
  std::vector<std::pair<UINT, CString>> texts;
  void SetText(LPCSTR text) override { texts.emplace_back(m_nID, text); }
};

TEST(RecentFileList, NewestFirstWithoutDuplicates) {
  CRecentFileList list(3169, "Recent Recording File List", "Recording%d", 3);
  // With room for three, the first three adds give c, b, a. "c:\A.LSM" matches a without regard to
  // case and goes on top in its new spelling, and d then pushes b out, leaving d, A, c.
  for (const char* file : {"C:\\a.lsm", "C:\\b.lsm", "C:\\c.lsm", "c:\\A.LSM", "C:\\d.lsm"}) list.Add(file);
  EXPECT_EQ(list[0], "C:\\d.lsm");
  EXPECT_EQ(list[1], "c:\\A.LSM") << "adding a listed file moves it to the top";
  EXPECT_EQ(list[2], "C:\\c.lsm");
  list.Remove(0);
  EXPECT_EQ(list[0], "c:\\A.LSM");
  EXPECT_TRUE(list[2].IsEmpty());
}

TEST(RecentFileList, ProfileRoundTripUnderTheGivenEntries) {
  CWinApp app("Recent test");
  app.SetRegistryKey("Recent Test Company");
  {
    CRecentFileList list(3174, "Recent Database File List", "Database%d", 5);
    list.Add("C:\\GUIDED\\one.mdb");
    list.Add("C:\\GUIDED\\two.mdb");
    list.WriteList();
  }
  EXPECT_EQ(app.GetProfileString("Recent Database File List", "Database1"), "C:\\GUIDED\\two.mdb");
  EXPECT_EQ(app.GetProfileString("Recent Database File List", "Database2"), "C:\\GUIDED\\one.mdb");
  // A second list with the same section and entry format starts without the files, so what it
  // holds after ReadList came from the profile.
  CRecentFileList again(3174, "Recent Database File List", "Database%d", 5);
  again.ReadList();
  EXPECT_EQ(again[0], "C:\\GUIDED\\two.mdb");
  EXPECT_EQ(again[1], "C:\\GUIDED\\one.mdb");
  EXPECT_TRUE(again[2].IsEmpty());
}

TEST(RecentFileList, DisplayNamesAndMenuTexts) {
  CRecentFileList list(3169, "S", "File%d", 4, 30);
  list.Add("C:\\Data\\Very long folder name\\deeper still\\scan & stack.lsm");
  list.Add("C:\\Work\\short.lsm");
  CString name;
  ASSERT_TRUE(list.GetDisplayName(name, 0, "C:\\Work\\", 8));
  EXPECT_EQ(name, "short.lsm") << "the current folder is left out";
  // The full path has 59 characters against the limit of 30, so folders must give way while the 16
  // characters of the file name remain.
  ASSERT_TRUE(list.GetDisplayName(name, 1, nullptr, 0));
  EXPECT_LE(name.GetLength(), 30);
  EXPECT_EQ(name.Right(16), "scan & stack.lsm") << "the file name stays whole";
  EXPECT_FALSE(list.GetDisplayName(name, 2, nullptr, 0));
  RecordingUI ui;
  ui.m_nID = 3169;
  list.UpdateMenu(&ui);
  ASSERT_EQ(ui.texts.size(), 2u);
  EXPECT_EQ(ui.texts[0].first, 3169u);
  EXPECT_EQ(ui.texts[0].second, "&1 C:\\Work\\short.lsm");
  // The ampersand is doubled so that a menu shows it instead of underlining the next character.
  // That makes the name 17 characters long, and finding it at length minus 17 proves that it ends
  // the text.
  EXPECT_EQ(ui.texts[1].second.Find("scan && stack.lsm"), ui.texts[1].second.GetLength() - 17);
  CRecentFileList empty(3169, "S", "File%d", 4);
  RecordingUI none;
  none.m_nID = 3169;
  empty.UpdateMenu(&none);
  EXPECT_FALSE(none.m_bEnabled);
}

}  // namespace
