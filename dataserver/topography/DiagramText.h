#pragma once
// CDiagramText: one header or footer line of a CDiagram: its text, font
// faces (screen and scaled for printing), size, background mode and text
// format (DT_ flags); the owning diagram sets its font scale.
//
// Owner: the diagram it is added to. Drawing thread only.
#include "platform/win/gdi/WinGdi.h"

class CDiagramText {
 public:
  CDiagramText();
  ~CDiagramText();
  CDiagramText(const CDiagramText&) = delete;
  CDiagramText& operator=(const CDiagramText&) = delete;

  // At most 31 characters of the face are kept.
  void SetFont(const char* faceName, int size);
  BOOL SetText(const char* text, UINT format);
  // FALSE when the string is missing.
  BOOL LoadText(UINT stringId, UINT format);
  // Font scale below 0: the screen face at the size; else the scaled face
  // at max(1, scale × size). The caller deletes the font; null on failure.
  HFONT CreateTextFont() const;

  const char* GetText() const { return m_text; }
  const char* GetScreenFaceName() const { return m_screenFace; }
  int GetSize() const { return m_size; }

  COLORREF m_colour = 0xFFFFFF;  // kept, not drawn with
  // Drawn with where the diagram draws each line in its own colours.
  COLORREF m_textColour = 0, m_backgroundColour = 0xFFFFFF;
  int m_backgroundMode = TRANSPARENT;
  UINT m_format = 0;
  double m_fontScale = -1.0;

 private:
  char* m_text = nullptr;  // heap text, null when empty
  char m_screenFace[32];
  char m_scaledFace[32];
  int m_size = 10;
};
