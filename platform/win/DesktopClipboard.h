#pragma once
// The desktop's clipboard, which other programs read: on a desktop a closed,
// changed clipboard hands its bitmap and its text there too (headless
// nothing leaves the process).
//
// Threads: any; the desktop's clipboard is served on the main thread.
#include <cstdint>
#include <string>
#include <vector>

namespace yrel::platform::win {

struct DesktopClipboardContents {
  int width = 0, height = 0;       // pixels of the bitmap, 0 when there is none
  std::vector<uint32_t> pixels;    // 0x00RRGGBB, top row first
  bool hasText = false;
  std::string text;                // UTF-8
};

// Replaces what the desktop's clipboard holds with the contents (an empty
// one clears it, as this process's clipboard was emptied).
void OfferToDesktopClipboard(DesktopClipboardContents contents);

}  // namespace yrel::platform::win
