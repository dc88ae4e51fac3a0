// The painter's side of CVectorOverlay: the operations the image display
// forwards, and the factory it makes its own overlays with.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dataserver/overlay/VectorOverlay.h"

using Hold = std::lock_guard<std::recursive_mutex>;

namespace {

IDisplayOverlay* NewOverlay() { return new (std::nothrow) CVectorOverlay; }

// Installed when the overlay library is part of the program.
const bool g_factoryInstalled = (SetDisplayOverlayFactory(&NewOverlay), true);

}  // namespace

void CVectorOverlay::SetViewMapping(const RECT& window, const RECT& image, double zoomX, double zoomY) {
  Hold hold(m_lock);
  m_viewWindow = window;
  m_viewImage = image;
  m_viewZoom[0] = zoomX, m_viewZoom[1] = zoomY;
}

void CVectorOverlay::SetDrawingMode(int type, BOOL cancel) {
  Hold hold(m_lock);
  // An element being drawn goes when asked or when its kind is left; any
  // mode but selection drops the selection.
  if (m_edit.hasPending && (cancel || type != m_edit.pending.type)) {
    MarkChanged(m_edit.pending);
    m_edit.hasPending = false;
    m_edit.drag = Drag::kNone;
  }
  if (type != kOverlaySelect) SelectElement(-1);
  m_mode = type;
}

int CVectorOverlay::GetDrawingMode() {
  Hold hold(m_lock);
  return m_mode;
}

BOOL CVectorOverlay::LoadFromSaved(const BYTE* block, int size, double sx, double sy) {
  if (!block || size <= 0) return FALSE;
  return LoadFromBuffer(block, static_cast<size_t>(size), sx, sy);
}

BOOL CVectorOverlay::CopyOverlay(IDisplayOverlay* other) {
  if (!other) return CopyFrom(nullptr);
  if (auto* overlay = dynamic_cast<CVectorOverlay*>(other)) return CopyFrom(overlay);
  int size = -1;
  BYTE* block = other->SaveToBuffer(size);
  if (!block) {
    if (size != -1) return FALSE;
    RemoveAllElements();
    return TRUE;
  }
  const BOOL loaded = LoadFromSaved(block, size, 1.0, 1.0);
  std::free(block);
  return loaded;
}

int CVectorOverlay::GetCurrentElementIndex() {
  Hold hold(m_lock);
  if (m_edit.selected >= 0 && static_cast<size_t>(m_edit.selected) < m_elements.size()) return m_edit.selected;
  return static_cast<int>(m_elements.size()) - 1;
}

int CVectorOverlay::GetElementKind(int index) {
  Hold hold(m_lock);
  if (index < 0 || static_cast<size_t>(index) >= m_elements.size()) return 0;
  return m_elements[static_cast<size_t>(index)].type;
}

BOOL CVectorOverlay::EnableCurrentElement(BOOL on) {
  Hold hold(m_lock);
  return EnableElement(GetCurrentElementIndex(), on);
}

BOOL CVectorOverlay::IsCurrentElementEnabled() {
  Hold hold(m_lock);
  const int current = GetCurrentElementIndex();
  return current >= 0 && m_elements[static_cast<size_t>(current)].enabled;
}

BOOL CVectorOverlay::SetCurrentElementText(const char* text) {
  Hold hold(m_lock);
  const int current = GetCurrentElementIndex();
  if (current < 0 || !text) return FALSE;
  COverlayElement& e = m_elements[static_cast<size_t>(current)];
  MarkChanged(e);
  e.text = text;
  MarkChanged(e);
  m_edit.modified = true;
  return TRUE;
}

int CVectorOverlay::GetCurrentElementText(char* text, int size) {
  Hold hold(m_lock);
  const int current = GetCurrentElementIndex();
  if (current < 0 || !text || size <= 0) return 0;
  const std::string& t = m_elements[static_cast<size_t>(current)].text;
  const size_t n = std::min(t.size(), static_cast<size_t>(size - 1));
  std::memcpy(text, t.data(), n);
  text[n] = 0;
  return static_cast<int>(n);
}

int CVectorOverlay::AddText(const DisplayOverlayPoint& position, int height, const char* text) {
  return AddText(&position, height, text);
}

void CVectorOverlay::SetLabelFont(const LOGFONTA& f) {
  OverlayFont font;
  font.height = f.lfHeight, font.width = f.lfWidth, font.escapement = f.lfEscapement;
  font.orientation = f.lfOrientation, font.weight = f.lfWeight;
  font.italic = f.lfItalic, font.underline = f.lfUnderline, font.strikeOut = f.lfStrikeOut;
  font.charSet = f.lfCharSet, font.outPrecision = f.lfOutPrecision, font.clipPrecision = f.lfClipPrecision;
  font.quality = f.lfQuality, font.pitchAndFamily = f.lfPitchAndFamily;
  font.face.assign(f.lfFaceName, strnlen(f.lfFaceName, sizeof f.lfFaceName));
  SetTextFont(font);
}

void CVectorOverlay::GetLabelFont(LOGFONTA* f) {
  if (!f) return;
  const OverlayFont font = GetTextFont();
  *f = LOGFONTA{};
  f->lfHeight = font.height, f->lfWidth = font.width, f->lfEscapement = font.escapement;
  f->lfOrientation = font.orientation, f->lfWeight = font.weight;
  f->lfItalic = font.italic, f->lfUnderline = font.underline, f->lfStrikeOut = font.strikeOut;
  f->lfCharSet = font.charSet, f->lfOutPrecision = font.outPrecision, f->lfClipPrecision = font.clipPrecision;
  f->lfQuality = font.quality, f->lfPitchAndFamily = font.pitchAndFamily;
  const size_t n = std::min(font.face.size(), sizeof f->lfFaceName - 1);
  std::memcpy(f->lfFaceName, font.face.data(), n);
  f->lfFaceName[n] = 0;
}

double CVectorOverlay::GetStyleValue() {
  Hold hold(m_lock);
  if (const COverlayElement* current = m_mode == kOverlaySelect ? ElementAt(GetCurrentElementIndex()) : nullptr)
    return current->value;
  return m_value;
}

void CVectorOverlay::ReplaceZoomElement(const DisplayOverlayPoint* corners) {
  Hold hold(m_lock);
  m_hasZoomElement = corners != nullptr;
  if (corners) m_zoomCorners[0] = corners[0], m_zoomCorners[1] = corners[1];
}

BOOL CVectorOverlay::GetZoomElementOrigin(DisplayOverlayPoint* first) {
  Hold hold(m_lock);
  if (!m_hasZoomElement || !first) return FALSE;
  *first = m_zoomCorners[0];
  return TRUE;
}

void CVectorOverlay::SetElementParameters(double value, int first, int second) {
  Hold hold(m_lock);
  m_parameters = COverlayElement::Parameters{value, first, second};
  for (COverlayElement& e : m_elements) e.parameters = m_parameters;
}

void CVectorOverlay::SetOption(int value) {
  Hold hold(m_lock);
  m_option = value;
}

int CVectorOverlay::GetOption() const {
  Hold hold(m_lock);
  return m_option;
}
