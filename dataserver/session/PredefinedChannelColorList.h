#pragma once
// CPredefinedChannelColorList: the colours channel colours are picked from:
// black, red, green, blue and white (indexes 0-4), then the user's own
// (5 on), kept in the settings section "ChannelColors". Added and removed
// colours are written at once; SetColor changes memory only.
//
// Owner: the session root. Threads: the main thread.
#include <vector>

#include "platform/base/WinTypes.h"

class COlePredefinedChannelColors;

class CPredefinedChannelColorList {
 public:
  static constexpr int kFixedColors = 5;
  static constexpr int kMaximumUserColors = 1000;
  static constexpr const char* kSection = "ChannelColors";

  CPredefinedChannelColorList() = default;
  ~CPredefinedChannelColorList();
  CPredefinedChannelColorList(const CPredefinedChannelColorList&) = delete;
  CPredefinedChannelColorList& operator=(const CPredefinedChannelColorList&) = delete;

  void Load();
  int Count() const { return static_cast<int>(m_userColors.size()) + kFixedColors; }
  // FALSE (color 0) for an index outside the list.
  BOOL GetColor(int index, int& color) const;
  BOOL SetColor(int index, int color);
  BOOL AddColor(int color);
  BOOL RemoveColor(int index);
  BOOL IsUserColor(int index) const { return index >= kFixedColors && index < Count(); }
  // Runs the "Channel Colors" dialog on the list; its result (-1 when it
  // could not start).
  INT_PTR ShowDialog();
  // Made on first request; the list keeps one reference.
  COlePredefinedChannelColors* GetAutomationObject();

 private:
  std::vector<int> m_userColors;
  COlePredefinedChannelColors* m_pAutomation = nullptr;
};
