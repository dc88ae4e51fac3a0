/*
 * Checks how LayOutStatusBar shares the width of a status bar between text, progress bar and stop
 * button, as the window goes from roomy to narrower than the button. One table holds the cases,
 * and a single loop lays each out at height 20 and compares edges.
 */
#include "dataserver/views/status/StatusBarLayout.h"

#include <gtest/gtest.h>

namespace {

bool Inside(const RECT& r, int cx) { return r.left >= 0 && r.right <= cx && r.left <= r.right; }

}  // namespace

TEST(StatusBarLayout, PanesForWideAndNarrowWindows) {
  const SIZE button{60, 26};
  struct Case {
    const char* name;
    int textWidth;
    bool progress, stop;
    int cx;
    // At width 250 the button takes 187 to 247, the bar keeps 100 (84 to 184) and the text gets
    // the rest, 3 to 81. At 150 the text has no width left and the bar drops to 78. Empty braces
    // mark a pane that is not compared.
    RECT text, bar, stopRect;
  } cases[] = {
      {"wide, all panes", 150, true, true, 600, {3, 3, 153, 20}, {156, 3, 534, 20}, {537, 2, 597, 19}},
      {"wide, text only", 150, false, false, 600, {3, 3, 597, 20}, {}, {}},
      {"wide, text and stop", 150, false, true, 600, {3, 3, 534, 20}, {}, {537, 2, 597, 19}},
      {"empty text", 0, true, false, 300, {3, 3, 3, 20}, {6, 3, 297, 20}, {}},
      {"narrow: text shrinks first", 150, true, true, 250, {3, 3, 81, 20}, {84, 3, 184, 20}, {187, 2, 247, 19}},
      {"narrower: then the bar", 150, true, true, 150, {3, 3, 3, 20}, {6, 3, 84, 20}, {87, 2, 147, 19}},
      {"narrow text only", 150, false, false, 100, {3, 3, 97, 20}, {}, {}},
      {"too narrow for the button", 150, true, true, 40, {3, 3, 3, 20}, {6, 3, 6, 20}, {0, 2, 40, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StatusBarLayout l = LayOutStatusBar(SIZE{c.textWidth, 20}, button, c.progress, c.stop, c.cx, 20);
    EXPECT_EQ(l.text.left, c.text.left);
    EXPECT_EQ(l.text.right, c.text.right);
    if (c.progress) {
      EXPECT_EQ(l.progress.left, c.bar.left);
      EXPECT_EQ(l.progress.right, c.bar.right);
    }
    if (c.stop) {
      EXPECT_EQ(l.stop.left, c.stopRect.left);
      EXPECT_EQ(l.stop.right, c.stopRect.right);
      EXPECT_EQ(l.stop.top, 2);
      EXPECT_EQ(l.stop.bottom, 19);
      EXPECT_TRUE(Inside(l.stop, c.cx)) << "the button stays inside the bar";
    }
  }
}
