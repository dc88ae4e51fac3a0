/*
 * Holds the text, font settings and format of one diagram line. SetText and LoadText replace text
 * and format, while CreateTextFont picks the face by the sign of m_fontScale.
 */
#include "dataserver/topography/DiagramText.h"

#include <algorithm>
#include <cstring>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/TextBuffer.h"

CDiagramText::CDiagramText() {
  std::strcpy(m_screenFace, "MS Sans Serif");
  std::strcpy(m_scaledFace, "Arial");
}

CDiagramText::~CDiagramText() { StrFree(&m_text); }

void CDiagramText::SetFont(const char* faceName, int size) {
  // strncpy adds no terminator when the name fills the count, so the last byte is set by hand.
  std::strncpy(m_screenFace, faceName ? faceName : "", sizeof m_screenFace - 1);
  m_screenFace[sizeof m_screenFace - 1] = 0;
  m_size = size;
}

BOOL CDiagramText::SetText(const char* text, UINT format) {
  m_format = format;
  return StrAssign(&m_text, text);
}

BOOL CDiagramText::LoadText(UINT stringId, UINT format) {
  m_format = format;
  char* text = LoadResourceString(stringId);
  if (!text) return FALSE;
  StrAttachLocked(&m_text, text, nullptr);
  return TRUE;
}

HFONT CDiagramText::CreateTextFont() const {
  if (m_fontScale < 0) return CreateFontByName(m_screenFace, m_size);
  return CreateFontByName(m_scaledFace, ScaledSize(m_fontScale, m_size));
}
