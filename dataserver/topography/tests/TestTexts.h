#pragma once
// Texts the diagram tests collect: a heap text taken over and freed, the
// message boxes shown since the last call, and the colours they paint with.
#include <string>
#include <vector>

#include "dataserver/foundation/TextBuffer.h"
#include "platform/win/UiService.h"
#include "platform/win/gdi/WinGdi.h"

// The text, or "(null)" for none; the heap text is freed.
inline std::string TakeText(char* text) {
  std::string s = text ? text : "(null)";
  StrFree(&text);
  return s;
}

inline std::vector<std::string> TakeUiTexts() {
  std::vector<std::string> texts;
  for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
  return texts;
}

inline constexpr COLORREF kWhite = RGB(255, 255, 255), kBack = RGB(250, 250, 240), kGrid = RGB(128, 128, 128);
inline constexpr COLORREF kInk = RGB(0, 0, 0), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kMagenta = RGB(255, 0, 255);
