// Control wrappers made by Create: the system class's window, routed
// through the framework, answering through the members.
#include <gtest/gtest.h>

#include "platform/afx/Afx.h"

namespace {

class Host : public CWnd {
 public:
  int changes = 0;
  void OnKindChange() { ++changes; }
  DECLARE_MESSAGE_MAP()
};
// The 11 here must equal the control id passed to the combo box's Create, or the notification
// finds no handler.
BEGIN_MESSAGE_MAP(Host, CWnd)
  ON_CBN_SELCHANGE(11, OnKindChange)
END_MESSAGE_MAP()

TEST(ControlWrappers, CreateSubclassesTheSystemControls) {
  Host host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
  CComboBox kind;
  ASSERT_TRUE(kind.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(5, 5, 100, 100), &host, 11));
  EXPECT_EQ(CWnd::FromHandlePermanent(kind.m_hWnd), &kind);
  for (const char* k : {"Point", "Line"}) kind.AddString(k);
  // The list is not sorted, so index 1 is "Line", the second string added.
  kind.SetItemData(1, 42);
  // Nothing is selected at first, so the first key press selects item 0 and the second item 1.
  // Each move sends one selection change, which makes the 2 counted below.
  kind.SendMessage(WM_KEYDOWN, 0x28 /* VK_DOWN */);
  EXPECT_EQ(kind.GetCurSel(), 0);
  kind.SendMessage(WM_KEYDOWN, 0x28);
  EXPECT_EQ(kind.GetCurSel(), 1);
  EXPECT_EQ(kind.GetItemData(kind.GetCurSel()), 42u);
  CString text;
  kind.GetLBText(1, text);
  EXPECT_EQ(text, "Line");
  EXPECT_EQ(host.changes, 2) << "the notifications reached the host's message map";

  CSpinButtonCtrl spin;
  CEdit buddy;
  ASSERT_TRUE(buddy.Create(WS_VISIBLE, CRect(5, 40, 60, 60), &host, 12));
  ASSERT_TRUE(spin.Create(UDS_SETBUDDYINT | WS_VISIBLE, CRect(60, 40, 75, 60), &host, 13));
  // With UDS_SETBUDDYINT the spin control writes its position into the buddy's text, so the buddy
  // must be set before the position.
  spin.SetBuddy(&buddy);
  spin.SetRange32(0, 10);
  spin.SetPos32(7);
  CString shown;
  buddy.GetWindowText(shown);
  EXPECT_EQ(shown, "7");
  // Text set by the program, unlike typing, does not mark the edit as modified.
  EXPECT_FALSE(buddy.GetModify());
  // Destroying the parent destroys its child windows too, while the wrapper objects live on until
  // the test returns.
  host.DestroyWindow();
  EXPECT_EQ(kind.m_hWnd, nullptr) << "the wrapper lets go of its destroyed window";
}

}  // namespace
