#pragma once
// CDiagramModel: the state behind one diagram: its X and Y data sets,
// markers, marker displays and annotations, two axis scales, colours, texts
// and text sizes, the flags that say what must be recomputed, and the
// layout of the last drawing. It computes the data ranges the scales are
// fitted to, lays the diagram out, draws it into a drawing context, maps
// pixels to values and hit-tests the pointer.
//
// Owner: the diagram view of a diagram class, for as long as the class
// object lives. Threads: whoever holds the view's object lock; drawing
// writes the stored layout and the scales, so it needs the exclusive hold.
// Results are HRESULTs recorded for the calling thread.
#include <cstddef>
#include <algorithm>

#include "dataserver/foundation/DynObjectArray.h"
#include "diagram/model/Annotation.h"
#include "diagram/model/DataSet.h"
#include "diagram/model/Marker.h"
#include "diagram/model/MarkerDisplay.h"
#include "diagram/render/DiagramLayout.h"
#include "diagram/render/DiagramScale.h"

class CDrawContext;
class CStringGrid;

// Pixel = value x factor + offset, the value being a plotted value.
struct AxisMapping {
  double factor;
  double offset;
};

// Hit-test areas.
enum DiagramArea {
  kAreaNothing = 0, kAreaMarkerTable, kAreaHeading, kAreaPlot, kAreaAxisY, kAreaAxisX, kAreaMarkerCrossing,
  kAreaMarkerVertical, kAreaMarkerHorizontal, kAreaBottomText, kAreaLegend,
};

struct LegendSize {
  int maxNameWidth = 0, maxSymbolWidth = 0, rowHeight = 0, items = 0;
};

class CDiagramModel {
 public:
  CDiagramModel();
  CDiagramModel(const CDiagramModel&) = delete;
  CDiagramModel& operator=(const CDiagramModel&) = delete;

  // Data sets: reading beyond the end gives the default; the writable forms
  // grow the array (null without memory) and mark the axis's data changed.
  int DataSetsArraySizeX() const { return m_xSets.GetSize(); }
  int DataSetsArraySizeY() const { return m_ySets.GetSize(); }
  const CDataSet& GetDataSetX(int index) const { return m_xSets.GetAt(index); }
  const CDataSet& GetDataSetY(int index) const { return m_ySets.GetAt(index); }
  CDataSet* DataSetX(int index);
  CDataSet* DataSetY(int index);
  // Grow the table like DataSetX/Y but raise no flag (graph attributes).
  CDataSet* GrowDataSetX(int index);
  CDataSet* GrowDataSetY(int index);
  HRESULT SetDataSetsArraySizeX(int size);
  HRESULT SetDataSetsArraySizeY(int size);
  HRESULT SetDataResolutionX(int index, double resolution);
  HRESULT SetDataResolutionY(int index, double resolution);

  int MarkerArraySize() const { return m_markers.GetSize(); }
  const CMarker& GetMarker(int index) const { return m_markers.GetAt(index); }
  CMarker* Marker(int index);
  int MarkerDisplayArraySize() const { return m_markerDisplays.GetSize(); }
  const CMarkerDisplay& GetMarkerDisplay(int index) const { return m_markerDisplays.GetAt(index); }
  CMarkerDisplay* MarkerDisplay(int index);
  int AnnotationArraySize() const { return m_annotations.GetSize(); }
  const CAnnotation& GetAnnotation(int index) const { return m_annotations.GetAt(index); }
  CAnnotation* Annotation(int index);
  // Keep the first records, drop or add defaults up to size; E_INVALIDARG
  // below 0, E_OUTOFMEMORY (recorded). No flag is raised.
  HRESULT SetMarkerArraySize(int size);
  HRESULT SetMarkerDisplayArraySize(int size);
  HRESULT SetAnnotationArraySize(int size);

  CDiagramScale& ScaleX() { return m_scaleX; }
  CDiagramScale& ScaleY() { return m_scaleY; }
  const CDiagramScale& ScaleX() const { return m_scaleX; }
  const CDiagramScale& ScaleY() const { return m_scaleY; }

  LONG BackgroundColor = 0xFFFFFF;
  LONG GridColor = 0xC0C0C0;
  BOOL GridVisible = TRUE;
  LONG GridLineWidth = 1;
  BOOL DrawScaleX = TRUE, DrawScaleY = TRUE;
  BOOL EqualResolution = FALSE;
  LONG GraphNameTextSize = 16;
  LONG MarkerTextSize = 16;
  LONG MarkerGridColor = 0;
  LONG MarkerGridLineWidth = 1;
  CSafeString HeadingText;
  LONG HeadingColor = 0;
  LONG HeadingTextSize = 16;
  CSafeString BottomText;
  LONG BottomColor = 0;
  LONG BottomTextSize = 16;
  double HitTolerance = 5.0;
  LONG HeadingFontKind = 0, BottomTextFontKind = 0, LegendFontKind = 0, MarkerTableFontKind = 0;
  LONG PlotRectangleFrozen = 0;
  BOOL XDataChanged = FALSE;
  BOOL YDataChanged = FALSE;
  BOOL LayoutNeeded = TRUE;

  LONG GetTextColor() const { return m_textColor; }
  // Also the heading and bottom-text colours.
  void SetTextColor(LONG colour);
  // Also GridVisible: off for ColourNone.
  void SetGridColor(LONG colour);

  // On by default: long polylines go out thinned to the points that change
  // their pixels where the target allows it. Off, every point goes out as it
  // stands; the thinned picture is held to that one.
  void SetThinnedPolylines(bool thinned) { m_thinnedPolylines = thinned; }

  const DiagramLayout& StoredLayout() const { return m_layout; }
  void SetStoredLayout(const DiagramLayout& layout) { m_layout = layout; }

  HRESULT Update();
  HRESULT ComputeDataRanges();
  HRESULT GetPlotValueX(int xSet, long long position, double* value) const;
  HRESULT GetPlotValueY(int ySet, long long position, double* value) const;
  int PairCount() const { return std::max(m_xSets.GetSize(), m_ySets.GetSize()); }
  int PairX(int pair) const { return pair < m_xSets.GetSize() ? pair : 0; }
  int PairY(int pair) const { return pair < m_ySets.GetSize() ? pair : 0; }

  // Pointer geometry over the stored plot rectangle.
  AxisMapping GetMappingX(double left, double right) const;
  AxisMapping GetMappingY(double top, double bottom) const;
  double GetTickValueX(int k) const;
  double GetTickValueY(int k) const;
  void PixelToValue(double x, double y, double* valueX, double* valueY) const;
  HRESULT HitTest(double x, double y, LONG* area) const;
  HRESULT SnapMarker(double x, double y, BOOL byHorizontalLine, BOOL byVerticalLine, LONG* markerIndex);

  // Layout, marker table, legend and drawing.
  HRESULT Layout(CDrawContext& dc, int left, int top, int right, int bottom, double textFactor, double lineFactor,
                 double markerTextFactor, DiagramLayout* layout, int* requiredWidth, int* requiredHeight);
  HRESULT BuildMarkerTable(CStringGrid& table) const;
  HRESULT MeasureMarkerTable(CDrawContext& dc, double markerTextFactor, double lineFactor, int* width,
                             int* height) const;
  HRESULT DrawMarkerTable(CDrawContext& dc, int left, int top, int right, int bottom, double markerTextFactor,
                          double lineFactor, bool fill) const;
  HRESULT MeasureLegend(CDrawContext& dc, double textFactor, double lineFactor, LegendSize* size) const;
  HRESULT DrawLegend(CDrawContext& dc, double textFactor, double lineFactor, int left, int top, int right,
                     int bottom, bool fill) const;
  HRESULT Draw(CDrawContext& dc, int left, int top, int right, int bottom, double textFactor, double lineFactor,
               double markerTextFactor, bool fill);
  HRESULT DrawSymbol(CDrawContext& dc, int style, int x, int y, int halfSize) const;

 private:
  HRESULT GatherRanges(double* minX, double* maxX, double* minY, double* maxY) const;
  HRESULT AddCurveRange(int pair, double* minX, double* maxX, double* minY, double* maxY) const;
  void SmallestResolution(const CDynObjectArray<CDataSet>& sets, CDiagramScale& scale);
  HRESULT MeasureBlock(CDrawContext& dc, int fontKind, int height, const char* text, int* w, int* h) const;
  HRESULT DrawGrid(CDrawContext& dc, double lineFactor);
  HRESULT DrawGraphs(CDrawContext& dc, double lineFactor);
  HRESULT DrawGraph(CDrawContext& dc, int pair, double lineFactor, const AxisMapping& mx, const AxisMapping& my);
  HRESULT DrawPolyline(CDrawContext& dc, int pair, long long first, long long last, const AxisMapping& mx,
                       const AxisMapping& my);
  HRESULT DrawThinnedPolyline(CDrawContext& dc, int pair, long long first, long long last, const AxisMapping& mx,
                              const AxisMapping& my);
  HRESULT DrawMinMax(CDrawContext& dc, int pair, const AxisMapping& mx, const AxisMapping& my);
  HRESULT DrawSpline(CDrawContext& dc, int pair, const AxisMapping& mx, const AxisMapping& my);
  HRESULT DrawSymbols(CDrawContext& dc, int pair, long long first, long long last, double lineFactor,
                      const AxisMapping& mx, const AxisMapping& my);
  HRESULT DrawAxisX(CDrawContext& dc, double textFactor, double lineFactor);
  HRESULT DrawAxisY(CDrawContext& dc, double textFactor, double lineFactor);
  HRESULT DrawAnnotations(CDrawContext& dc, double lineFactor);
  HRESULT DrawMarkers(CDrawContext& dc, int left, int right, double lineFactor);

  CDynObjectArray<CDataSet> m_xSets, m_ySets;
  CDynObjectArray<CMarker> m_markers;
  CDynObjectArray<CMarkerDisplay> m_markerDisplays;
  CDynObjectArray<CAnnotation> m_annotations;
  CDiagramScale m_scaleX, m_scaleY;
  LONG m_textColor = 0;
  bool m_thinnedPolylines = true;
  DiagramLayout m_layout;
};
