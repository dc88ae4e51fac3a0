#pragma once
// The tooltip a user gets by hovering a toolbar button: the toolbar's hit
// test at the button's middle, which must name the button's command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dataserver/toolbars/controls/KqvToolbarControl.h"

// The tip text of button `index`; empty when the button has none.
inline std::string HoverTooltip(CKqvToolbarControl& toolbar, int index) {
  RECT r{};
  if (!toolbar.GetButtonRect(index, &r)) return {};
  TOOLINFOA info{};
  info.cbSize = sizeof(info);
  const INT_PTR hit = toolbar.OnToolHitTest(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, &info);
  if (!info.lpszText) return {};
  const std::string text = info.lpszText;
  std::free(info.lpszText);
  EXPECT_EQ(hit, toolbar.GetButton(index)->m_commandId) << text;
  return text;
}
