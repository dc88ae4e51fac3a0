/*
 * Places the panes from right to left: the button first, then the progress bar and the text in
 * what remains. Panes that are not shown keep an empty rectangle.
 */
#include "dataserver/views/status/StatusBarLayout.h"

#include <algorithm>

namespace {
constexpr int kGap = 3;
constexpr int kProgressWidth = 100;
}  // namespace

StatusBarLayout LayOutStatusBar(SIZE textSize, SIZE buttonSize, bool showProgress, bool showStop, int cx, int cy) {
  StatusBarLayout layout;
  const int textWidth = std::max(0, static_cast<int>(textSize.cx));
  const int buttonWidth = std::max(0, static_cast<int>(buttonSize.cx));
  // The right end of the panes: left of the button, else the right edge.
  int limit = cx - kGap;
  if (showStop) {
    const int left = std::max(0, cx - kGap - buttonWidth);
    layout.stop = RECT{left, 2, std::min(cx, left + buttonWidth), cy - 1};
    limit = left - kGap;
  }
  // With 200 pixels of text, a 40 pixel button and cx 180, needed is 349 and the button starts at
  // 137. The text then ends at 31 and the progress bar runs from 34 to 134.
  const int needed = textWidth + 6 + (showProgress ? kProgressWidth + 3 : 0) + (showStop ? buttonWidth : 0);
  int textRight = kGap + textWidth;
  if (showProgress) {
    if (cx < needed) textRight = std::min(textRight, limit - kGap - kProgressWidth);
    textRight = std::max(kGap, textRight);
    const int left = textRight + kGap;
    const int right = cx < needed ? std::min(left + kProgressWidth, limit) : limit;
    // The right end never falls left of the start, so the width bottoms out at zero.
    layout.progress = RECT{left, kGap, std::max(left, right), cy};
  } else {
    textRight = cx < needed ? std::max(kGap, std::min(textRight, limit)) : std::max(kGap, limit);
  }
  layout.text = RECT{kGap, kGap, textRight, cy};
  return layout;
}
