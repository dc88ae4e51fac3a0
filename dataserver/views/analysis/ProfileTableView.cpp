/*
 * Builds the table of the profile: a distance column followed by an intensity column for each
 * channel taking part. Setting the slice positions only stores them; SetLine or Rebuild then
 * samples the line again through BuildTable. Each build starts a new painter and hands it over at
 * the end, so the columns never mix two lines or positions.
 */
#include "dataserver/views/analysis/ProfileTableView.h"

#include <memory>
#include <new>
#include <string>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/LengthAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/AnalysisStrings.h"
#include "dataserver/views/analysis/ChannelColours.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CProfileTableView, CMeasurementTableView)

int CProfileTableView::DistanceDecimals(double voxelX) {
  // The limits are exclusive: a voxel of exactly 1 µm gets two decimals, as does one of 0.5 µm,
  // and 0.1 µm gets three.
  if (voxelX > 1e-6) return 1;
  if (voxelX > 1e-7) return 2;
  return 3;
}

void CProfileTableView::SetLine(int type, const CDoublePoint* knots, int count) {
  // Null knots or a count of zero leave an empty line, for which sampling fails, so the old
  // samples vanish from the table.
  m_line = ProfileLine();
  if (knots && count > 0) {
    m_line.knots.assign(knots, knots + count);
    m_line.type = type;
  }
  BuildTable(FALSE);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CProfileTableView::SetSlicePositions(int plane, int time, int lambda) {
  m_plane = plane, m_time = time, m_lambda = lambda;
}

void CProfileTableView::Rebuild() {
  BuildTable(TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

std::vector<int> CProfileTableView::Channels(CImageDataStore* store) const {
  const IRecordingGeometry& g = Geometry();
  return ProfileChannels(g.IsLambdaStack(), m_lambda, ChannelDisplayColours(store, g.GetChannelCount()));
}

BOOL CProfileTableView::BuildTable(BOOL silent) {
  // The scroll state is taken before the painter is dropped, so that the new layout can keep the
  // same top row.
  const ScrollState kept = GetScrollState();
  m_painter.reset();
  CImageDataStore* store = QueryRecording();
  const std::vector<int> channels = store ? Channels(store) : std::vector<int>();
  if (!store || channels.empty()) {
    ReportMessage(SilentIf(kMsgProfileAbnormalEnd, silent));
    return FALSE;
  }
  auto painter = std::unique_ptr<CMeasurementTablePainter>(new (std::nothrow) CMeasurementTablePainter);
  auto lowMemory = [&] {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  };
  if (!painter) return lowMemory();
  auto add = [&](CDiagramAxis* axis, CDiagramSeries* series) {
    // Null from a failed allocation is passed on as it is, and the callers below treat a FALSE
    // from here as low memory.
    return AddColumnOrDelete(painter.get(), axis, series, silent) != FALSE;
  };
  const IRecordingGeometry& g = Geometry();
  ProfilePlacement placement;
  placement.plane = m_plane, placement.time = m_time;
  placement.verticalZ = IsProfileVerticalAxisZ(g.IsZScan(), g.GetLineCount(), g.GetPlaneCount(), g.GetTimeCount());
  placement.ratio = ProfileZRatio(placement.verticalZ, g.GetVoxelSizeX(), g.GetVoxelSizeZ());
  CChannelColorTable* names = nullptr;
  if (!store->GetChannelColorTable(&names)) names = nullptr;
  BOOL built = TRUE;
  for (size_t i = 0; i < channels.size() && built; ++i) {
    const int c = channels[i];
    ProfileSamples samples;
    // The first channel that fails ends the build, and later channels are not tried.
    if (!SampleProfile(store, c, m_line, placement, FALSE, TRUE, &samples)) {
      built = FALSE;
      break;
    }
    const int n = static_cast<int>(samples.values.size());
    // The distance column is made once, from the first channel's spacing and sample count, and
    // serves all channels.
    if (i == 0) {
      auto* distance = new (std::nothrow) CDiagramSeries;
      auto* axis = new (std::nothrow) CLengthAxis;
      if (distance) distance->SetComputed(0, samples.spacing, n);
      if (axis) {
        // The range ends one spacing after the last sample: 5 samples 0.5 µm apart lie at 0 to 2
        // µm, and the axis runs to 2.5 µm.
        axis->SetRange(0, n * samples.spacing);
        axis->SetTitle(kDistanceTitle);
        axis->m_labelDecimals = DistanceDecimals(g.GetVoxelSizeX());
      }
      if (!add(axis, distance)) {
        built = lowMemory();
        break;
      }
    }
    auto* series = new (std::nothrow) CDiagramSeries;
    auto* axis = new (std::nothrow) CValueAxis;
    if (series && !series->SetIntValues(samples.values.data(), n, TRUE)) {
      // The series has not been handed to the painter yet, so it is deleted here. The null then
      // makes its way through add together with the axis.
      delete series;
      series = nullptr;
    }
    if (series) series->SetVisible(TRUE);
    if (axis) {
      CSafeString name;
      if (names) names->GetChannelName(name, c);
      // The recording's range, as the diagram shows it.
      axis->SetRange(0, store->GetLargestDataType() == kImageType8Bit ? 256 : 4096);
      axis->SetTitleText((AnalysisText(kIntensityText) + " " + static_cast<const char*>(name)).c_str());
    }
    if (!add(axis, series)) built = lowMemory();
  }
  // The loop is left by break and not by return, so that the colour table is released on failure
  // too.
  if (names) names->DropUse();
  // The painter is kept even after a failure, which is what leaves the finished columns in place;
  // only a complete table is laid out below.
  m_painter = std::move(painter);
  if (!built) return FALSE;
  LayoutKeepingTopRow(kept);
  LayoutAndUpdateScrollBar(TRUE);
  return TRUE;
}

void CProfileTableView::OnInitialUpdate() {
  CMeasurementTableView::OnInitialUpdate();
  BuildTable(FALSE);
  if (!m_hWnd) return;
  ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
  // The painter is null when the build found no recording or channel, and then there is nothing to
  // lay out.
  if (m_painter) LayoutAndUpdateScrollBar(FALSE);
}
