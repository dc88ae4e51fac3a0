#pragma once
// The layout record of the measurement table windows: two fonts (face name
// and size in points) framed by layout words of those windows.
#include "platform/base/WinTypes.h"

struct CTableFontDescription {
  LONG m_layout[4];       // words of the table windows before the fonts
  char m_headerFace[32];  // at most 31 characters and the NUL
  LONG m_headerSize;      // points
  char m_cellFace[32];
  LONG m_cellSize;        // points
  LONG m_trailer[4];      // words of the table windows after the fonts

  // Both faces "MS Sans Serif" of size 10, every other word 0.
  void Init();
};
