#pragma once
// CDiagram: the diagram with header texts above and footer texts below the
// part the axes and the plot get; it measures the smallest size its labels
// and texts need (print layouts) and redraws only the plot area once it has
// been drawn (the line-scan views while a scan runs).
//
// Ownership: as CDiagramBase; it also owns its texts (AddHeaderText and
// AddFooterText clear the caller's pointer on success). Drawing thread only.
#include <memory>
#include <vector>

#include "dataserver/topography/DiagramBase.h"
#include "dataserver/topography/DiagramText.h"

class CDiagram : public CDiagramBase {
 public:
  CDiagram() = default;
  ~CDiagram() override;

  BOOL Draw(HDC dc, RECT* rect, BOOL silent) override;
  void RemoveAll() override;
  void SetFontScale(double scale) override;

  BOOL AddHeaderText(CDiagramText*& text, BOOL silent);
  BOOL AddFooterText(CDiagramText*& text, BOOL silent);
  void RemoveHeaderTexts() { m_headers.clear(); }
  void RemoveFooterTexts() { m_footers.clear(); }
  int GetHeaderCount() const { return static_cast<int>(m_headers.size()); }
  int GetFooterCount() const { return static_cast<int>(m_footers.size()); }
  const CDiagramText* GetHeaderText(int index) const {
    return index >= 0 && index < GetHeaderCount() ? m_headers[static_cast<size_t>(index)].get() : nullptr;
  }
  // Each text line drawn in its own text and background colour instead of
  // the diagram's foreground and background.
  BOOL m_textLineColours = FALSE;

  // A buffered full drawing until the diagram has been drawn once, then
  // the quick redraw of its plot area.
  BOOL Redraw(HDC dc, const RECT& rect, BOOL silent);
  // The size the labels and texts need, from (0, 0); the screen's context
  // for a null dc.
  BOOL MeasureMinimumSize(HDC dc, RECT* rect, BOOL silent);
  // What the axes and plot got in the last Draw; empty before.
  const RECT& GetDiagramRect() const { return m_diagramRect; }

 private:
  BOOL AddText(std::vector<std::unique_ptr<CDiagramText>>& list, CDiagramText*& text, BOOL silent);
  // The text's size in its own font; FALSE when the font fails.
  BOOL MeasureText(HDC dc, const CDiagramText& text, SIZE* size) const;

  std::vector<std::unique_ptr<CDiagramText>> m_headers, m_footers;
  RECT m_diagramRect{};
};
