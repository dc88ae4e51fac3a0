#pragma once
// CToolbarButton: one button of a toolbar control or one item of its popup
// palette: command id, image, text, state and style bits, the rectangle the
// layout gave it and its cached natural size.
//
// Owned by the toolbar control or popup that holds it; lives on the
// user-interface thread. It owns its image (a 24-bit DIB section) and text.
#include <string>

#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

// State bits.
inline constexpr int kButtonDown = 0x1;
inline constexpr int kButtonPushed = 0x2;
inline constexpr int kButtonEnabled = 0x4;
inline constexpr int kButtonHidden = 0x8;
// Style bits.
inline constexpr int kButtonSeparator = 0x1;
inline constexpr int kButtonToggle = 0x2;
inline constexpr int kButtonRadio = 0x6;

class CToolbarButton {
 public:
  CToolbarButton(int commandId, int style, int state) : m_commandId(commandId), m_state(state), m_style(style) {}
  ~CToolbarButton();
  CToolbarButton(const CToolbarButton&) = delete;
  CToolbarButton& operator=(const CToolbarButton&) = delete;

  // Takes over the bitmap (deleted here, also on failure); null clears the
  // image. FALSE when it cannot be copied into a DIB.
  BOOL TakeImage(HBITMAP bitmap);
  // A copy of the image for another button; null without one.
  HBITMAP CopyImage() const;
  HBITMAP GetImage() const { return m_image; }
  SIZE GetImageSize() const;
  void SetText(const char* text);
  const std::string& GetText() const { return m_text; }

  bool IsSeparator() const { return (m_style & kButtonSeparator) != 0; }
  bool IsRadio() const { return (m_style & kButtonRadio) == kButtonRadio; }
  bool IsToggle() const { return !IsSeparator() && (m_style & kButtonRadio) == kButtonToggle; }
  bool IsHidden() const { return (m_state & kButtonHidden) != 0; }
  bool IsEnabled() const { return (m_state & kButtonEnabled) != 0; }
  bool IsDown() const { return (m_state & kButtonDown) != 0; }
  bool IsPushed() const { return (m_state & kButtonPushed) != 0; }
  // Enabled, visible and no separator: the mouse can press it.
  bool IsLive() const { return !IsSeparator() && IsEnabled() && !IsHidden(); }
  void SetBit(int bit, bool on) { m_state = on ? (m_state | bit) : (m_state & ~bit); }

  // The natural size: empty when hidden; else max(image, text) + 7 wide,
  // image + text + 7 high, the text measured in "MS Sans Serif" 8 point.
  SIZE GetNaturalSize();
  // The text's size on the screen, (0, 0) for none or a separator; kept
  // until the text changes.
  SIZE MeasureText();

  int m_commandId;
  int m_state;
  int m_style;
  RECT m_rect{};
  int m_fireOnPress = 0;
  int m_ditherWhenDown = 1;
  int m_value = 0;

 private:
  HBITMAP m_image = nullptr;
  std::string m_text;
  SIZE m_naturalSize{}, m_textSize{};
  bool m_naturalValid = false, m_textValid = false;
};
