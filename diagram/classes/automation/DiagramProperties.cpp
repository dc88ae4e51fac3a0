/*
 * Carries the diagram's saved state between the model, a flat record and an archive. Saving
 * captures the model into the record and serializes it; loading fills a record through the same
 * Serialize, runs Check and only then ApplyTo, so a failing step ends the load before the model is
 * touched. The Entry positions tie the steps together, since they fix both the place of an integer
 * in the record and its place in the stream. The two free functions at the end run these sequences
 * under the view's exclusive lock.
 */
#include "diagram/classes/automation/DiagramProperties.h"

#include <cmath>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/ArchiveStream.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/window/DiagramView.h"

namespace {

// Positions of the integer entries in `longs`; the stream has the two texts
// after kHeadingBefore and kBottomBefore and the tolerance after
// kToleranceBefore.
enum Entry {
  // The order is the stream format: inserting, removing or swapping an entry makes streams already
  // saved load into the wrong members. CaptureFrom lists its values in this same order. kReserved
  // is saved as 0 and not applied on loading, but it has to stay to keep position 19 occupied.
  kBackground, kText, kGrid, kGridWidth, kDrawScaleX, kDrawScaleY, kGridVisible, kEqualResolution, kFrozen,
  kPlotLeft, kPlotTop, kPlotRight, kPlotBottom, kLegendFont, kGraphNameSize, kMarkerTableFont, kMarkerTextSize,
  kMarkerGridWidth, kMarkerGridColour, kReserved,
  kHeadingColour, kHeadingFont, kHeadingSize,
  kBottomColour, kBottomFont, kBottomSize,
  kXDataChanged, kYDataChanged, kLayoutNeeded, kEntryCount
};
// Stops an entry from being added without growing longs; two swapped entries would still pass.
static_assert(kEntryCount == DiagramProperties::kLongCount);
// These are positions 20, 23 and 26, so the stream runs: integers 0 to 19, heading text, 20 to 22,
// bottom text, 23 to 25, tolerance, 26 to 28.
constexpr int kHeadingBefore = kHeadingColour, kBottomBefore = kBottomColour, kToleranceBefore = kXDataChanged;
// 16777216. With both edges inside plus or minus this bound, a side length is at most 33554432 and
// still fits a LONG.
constexpr LONG kLargest = 1 << 24;

}  // namespace

HRESULT DiagramProperties::Serialize(CPropertyArchive& archive) {
  // Goes out as the current version when saving; when loading, BeginBlock hands back the stream's
  // version, on which the test after the first block depends.
  LONG version = kVersion;
  if (HRESULT hr = archive.BeginBlock(&version); FAILED(hr)) return hr;
  for (int i = 0; i < kEntryCount; ++i) {
    if (i == kHeadingBefore)
      if (HRESULT hr = archive.SerializeString(&headingText); FAILED(hr)) return hr;
    if (i == kBottomBefore)
      if (HRESULT hr = archive.SerializeString(&bottomText); FAILED(hr)) return hr;
    if (i == kToleranceBefore)
      if (HRESULT hr = archive.SerializeDouble(&hitTolerance); FAILED(hr)) return hr;
    if (HRESULT hr = archive.SerializeLong(&longs[i]); FAILED(hr)) return hr;
  }
  if (HRESULT hr = archive.EndBlock(); FAILED(hr)) return hr;
  // Cleared before the version test so that a record used twice does not keep the answer of an
  // earlier stream.
  hasExtent = false;
  // A stream of a lower version, say 0x00030100, ends here without an extent. An equal or higher
  // version must have the second block, or the load fails.
  if (version < kVersion) return S_OK;
  LONG second = kVersion;
  if (HRESULT hr = archive.BeginBlock(&second); FAILED(hr)) return hr;
  if (HRESULT hr = archive.SerializeLong(&extentWidth); FAILED(hr)) return hr;
  if (HRESULT hr = archive.SerializeLong(&extentHeight); FAILED(hr)) return hr;
  hasExtent = true;
  return archive.EndBlock();
}

void DiagramProperties::CaptureFrom(const CDiagramModel& m, LONG width, LONG height) {
  const DiagramLayout& layout = m.StoredLayout();
  // Matched to Entry by position alone. Leaving a value out would still compile: the later ones
  // would move up by one and the last entry would become 0.
  const LONG values[kEntryCount] = {
      m.BackgroundColor, m.GetTextColor(), m.GridColor, m.GridLineWidth, m.DrawScaleX, m.DrawScaleY, m.GridVisible,
      m.EqualResolution, m.PlotRectangleFrozen, layout.PlotLeft, layout.PlotTop, layout.PlotRight, layout.PlotBottom,
      m.LegendFontKind, m.GraphNameTextSize, m.MarkerTableFontKind, m.MarkerTextSize, m.MarkerGridLineWidth,
      m.MarkerGridColor, 0, m.HeadingColor, m.HeadingFontKind, m.HeadingTextSize, m.BottomColor,
      m.BottomTextFontKind, m.BottomTextSize, m.XDataChanged, m.YDataChanged, m.LayoutNeeded};
  for (int i = 0; i < kEntryCount; ++i) longs[i] = values[i];
  headingText = m.HeadingText;
  bottomText = m.BottomText;
  hitTolerance = m.HitTolerance;
  extentWidth = width;
  extentHeight = height;
}

HRESULT DiagramProperties::Check() const {
  for (int font : {kLegendFont, kMarkerTableFont, kHeadingFont, kBottomFont})
    if (longs[font] < 0 || longs[font] > 3) return RecordError(kPlotwerkErrInvalidFormat);
  // Both tests are needed: infinity is above 0 and would pass the second, while 0 and negative
  // numbers are finite and would pass the first.
  if (!std::isfinite(hitTolerance) || !(hitTolerance > 0.0)) return RecordError(kPlotwerkErrInvalidFormat);
  for (int side : {kPlotLeft, kPlotTop, kPlotRight, kPlotBottom})
    if (longs[side] < -kLargest || longs[side] > kLargest) return RecordError(kPlotwerkErrInvalidFormat);
  // Equal edges are accepted, so an empty rectangle such as 0, 0, 0, 0 loads.
  if (longs[kPlotLeft] > longs[kPlotRight] || longs[kPlotTop] > longs[kPlotBottom])
    return RecordError(kPlotwerkErrInvalidFormat);
  // Without the extent block the two members did not come from the stream and are not judged. An
  // extent of 0 is accepted.
  if (hasExtent && (extentWidth < 0 || extentHeight < 0 || extentWidth > kLargest || extentHeight > kLargest))
    return RecordError(kPlotwerkErrInvalidFormat);
  return S_OK;
}

void DiagramProperties::ApplyTo(CDiagramModel& m, LONG* width, LONG* height) const {
  m.BackgroundColor = longs[kBackground];
  m.SetTextColor(longs[kText]);
  m.GridColor = longs[kGrid];
  m.GridLineWidth = longs[kGridWidth];
  m.DrawScaleX = longs[kDrawScaleX];
  m.DrawScaleY = longs[kDrawScaleY];
  m.GridVisible = longs[kGridVisible];
  m.EqualResolution = longs[kEqualResolution];
  m.PlotRectangleFrozen = longs[kFrozen];
  // Changes a copy of the current layout, so whatever it holds besides the four plot edges is
  // kept.
  DiagramLayout layout = m.StoredLayout();
  layout.PlotLeft = longs[kPlotLeft], layout.PlotTop = longs[kPlotTop];
  layout.PlotRight = longs[kPlotRight], layout.PlotBottom = longs[kPlotBottom];
  m.SetStoredLayout(layout);
  m.LegendFontKind = longs[kLegendFont];
  m.GraphNameTextSize = longs[kGraphNameSize];
  m.MarkerTableFontKind = longs[kMarkerTableFont];
  m.MarkerTextSize = longs[kMarkerTextSize];
  m.MarkerGridLineWidth = longs[kMarkerGridWidth];
  m.MarkerGridColor = longs[kMarkerGridColour];
  m.HeadingText = headingText;
  m.HeadingColor = longs[kHeadingColour];
  m.HeadingFontKind = longs[kHeadingFont];
  m.HeadingTextSize = longs[kHeadingSize];
  m.BottomText = bottomText;
  m.BottomColor = longs[kBottomColour];
  m.BottomTextFontKind = longs[kBottomFont];
  m.BottomTextSize = longs[kBottomSize];
  m.HitTolerance = hitTolerance;
  m.XDataChanged = longs[kXDataChanged];
  m.YDataChanged = longs[kYDataChanged];
  m.LayoutNeeded = longs[kLayoutNeeded];
  // The comma puts both assignments under the condition; a stream without the extent leaves the
  // caller's values alone.
  if (hasExtent) *width = extentWidth, *height = extentHeight;
}

HRESULT SaveDiagramProperties(IStream* stream, CDiagramView& view, LONG width, LONG height) {
  CExclusiveLockGuard hold(view.Lock());
  DiagramProperties properties;
  properties.CaptureFrom(view.Model(), width, height);
  return SaveArchiveToStream(stream, [&](CPropertyArchive& archive) { return properties.Serialize(archive); });
}

HRESULT LoadDiagramProperties(IStream* stream, CDiagramView& view, LONG* width, LONG* height) {
  CExclusiveLockGuard hold(view.Lock());
  DiagramProperties properties;
  // Starting from the present state keeps the record complete where the stream brings nothing, as
  // with the extent of an older one.
  properties.CaptureFrom(view.Model(), *width, *height);
  if (HRESULT hr = LoadArchiveFromStream(stream, [&](CPropertyArchive& a) { return properties.Serialize(a); });
      FAILED(hr))
    return hr;
  if (HRESULT hr = properties.Check(); FAILED(hr)) return hr;
  properties.ApplyTo(view.Model(), width, height);
  return S_OK;
}
