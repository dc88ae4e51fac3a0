#pragma once
// A display overlay that records what the painter asks of it, and a scope
// that installs a factory of them (and a store look-up) for one test.
#include <string>
#include <vector>

#include "dataserver/overlay/DisplayOverlay.h"

// Made on the heap when shared through uses; a test may keep one on the stack
// when nothing drops its last use.
class FakeDisplayOverlay : public IDisplayOverlay {
 public:
  ~FakeDisplayOverlay() override = default;
  LONG AddRef() override { return ++uses; }
  LONG Release() override {
    const LONG left = --uses;
    if (left == 0) delete this;
    return left;
  }
  BOOL SetViewMapping(const RECT& w, const RECT& i, double zx, double zy) override {
    window = w, image = i, zoomX = zx, zoomY = zy;
    return TRUE;
  }
  BOOL Draw(HDC hdc) override {
    draws.push_back(hdc);
    LOGFONTA f{};
    GetLabelFont(&f);
    facesWhileDrawing.push_back(f.lfFaceName);
    return TRUE;
  }
  int GetElementCount() const override { return static_cast<int>(kinds.size()); }
  int AddElement(int type, const DisplayOverlayPoint* knots, int count) override;
  int AddText(const DisplayOverlayPoint&, int, const char* text) override;
  BOOL RemoveElement(int index) override;
  void RemoveAllElements() override { kinds.clear(), texts.clear(); }
  int GetCurrentElementIndex() override { return GetElementCount() - 1; }
  int GetElementKind(int index) override;
  BOOL EnableCurrentElement(BOOL on) override { return kinds.empty() ? FALSE : (enabled = on, TRUE); }
  BOOL IsCurrentElementEnabled() override { return !kinds.empty() && enabled; }
  BOOL SetCurrentElementText(const char* text) override;
  int GetCurrentElementText(char* text, int size) override;
  void SetDrawingMode(int type, BOOL) override { mode = type; }
  int GetDrawingMode() override { return mode; }
  void SetColor(int c, BOOL) override { colour = c; }
  int GetColor() const override { return colour; }
  void SetLineWidth(int w, BOOL) override { lineWidth = w; }
  int GetLineWidth() const override { return lineWidth; }
  void SetLabelFontSize(int size, BOOL) override { labelFontSize = size; }
  void SetLabelFont(const LOGFONTA& f) override { font = f; }
  void GetLabelFont(LOGFONTA* f) override { *f = font; }
  double GetStyleValue() override { return styleValue; }
  void SetNumbering(BOOL on) override { numbering = on; }
  void SetElementParameters(double v, int a, int b) override { parameterValue = v, parameterA = a, parameterB = b; }
  void SetOption(int value) override { option = value; }
  void ReplaceZoomElement(const DisplayOverlayPoint* corners) override;
  BOOL GetZoomElementOrigin(DisplayOverlayPoint* first) override;
  // Answers the boundary as the bounds, for elements at or above the index.
  BOOL MakeRoiMask(DWORD** mask, RECT* bounds, const RECT& boundary, int index, double, BOOL) const override {
    if (mask) *mask = nullptr;
    if (index >= GetElementCount() || kinds.empty()) return FALSE;
    if (bounds) *bounds = boundary;
    return TRUE;
  }
  // The block is the list of kinds, one byte each; a kind of 0xFF fails to load.
  BYTE* SaveToBuffer(int& size) const override;
  BOOL LoadFromSaved(const BYTE* block, int size, double, double) override;
  BOOL CopyOverlay(IDisplayOverlay* other) override;

  LONG uses = 1;
  std::vector<int> kinds;
  std::vector<std::string> texts;
  bool enabled = true;
  int mode = 0, colour = 255, lineWidth = 1, labelFontSize = 20;
  BOOL numbering = FALSE;
  double parameterValue = 0.0;
  int parameterA = 0, parameterB = 0, option = 0;
  double styleValue = 0.0;
  LOGFONTA font{};
  bool hasZoom = false;
  DisplayOverlayPoint zoom[2] = {};
  RECT window{}, image{};
  double zoomX = 0.0, zoomY = 0.0;
  std::vector<HDC> draws;
  std::vector<std::string> facesWhileDrawing;
};

// Installs the fake factory and a store look-up that answers `storeOverlays[n]`
// (1 to 5, with a use) for any store; restores the previous ones at the end.
class FakeOverlayScope {
 public:
  FakeOverlayScope();
  ~FakeOverlayScope();
  FakeOverlayScope(const FakeOverlayScope&) = delete;
  FakeOverlayScope& operator=(const FakeOverlayScope&) = delete;

  FakeDisplayOverlay* storeOverlays[6] = {};
  int created = 0;

 private:
  DisplayOverlayFactory m_previousFactory;
  StoreOverlayLookup m_previousLookup;
};
