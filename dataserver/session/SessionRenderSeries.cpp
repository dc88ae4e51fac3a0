// The session's run of a 3D view's render series: the image calculation
// engine's 3D reconstruction (operation 18) renders the series' pictures of
// the source recording into a new recording (an 8-bit colour image of one
// plane per picture, or one time point per source channel for the current
// view) while the new window shows it; a topography series (operation 19)
// renders surface views of a height map the same way.
#include "dataserver/calc/RenderSeriesJob.h"
#include "dataserver/display/TopographyRenderSeries.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageMessages.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/SessionOperations.h"

CRecordingDocument* CDarvoSessionRoot::RunRenderSeries(CRecordingDocument* document, IRenderSeries* series,
                                                       const RenderSeriesSettings& settings) {
  CSessionOperations* operations = EnsureOperations();
  return operations ? operations->RunRenderSeries(document, series, settings) : nullptr;
}

CRecordingDocument* CSessionOperations::RunRenderSeries(CRecordingDocument* source, IRenderSeries* series,
                                                        const RenderSeriesSettings& settings) {
  if (!CheckSession()) return nullptr;
  CImageDataStore* from = IsLiveWindow(source) ? source->PeekMainStore() : nullptr;
  if (!from || !from->HasData() || !series) {
    ReportImageMessage(CRenderSeriesJob::kInvalidParameters);
    return nullptr;
  }
  CCalculationDescriptor d;
  d.DestinationKind = kDestinationNew8Bit;
  d.Source1 = source->GetHandleId();
  CRenderSeriesRequest request;
  request.series = series;
  request.settings = settings;
  return CalculateWithoutDialog(d, &request, kCodeRenderSeries);
}

CRecordingDocument* CDarvoSessionRoot::RunTopographySeries(CRecordingDocument* document,
                                                           std::shared_ptr<CTopographySeries> series) {
  CSessionOperations* operations = EnsureOperations();
  return operations ? operations->RunTopographySeries(document, std::move(series)) : nullptr;
}

CRecordingDocument* CSessionOperations::RunTopographySeries(CRecordingDocument* source,
                                                            std::shared_ptr<CTopographySeries> series) {
  if (!CheckSession()) return nullptr;
  if (!IsLiveWindow(source) || !series) {
    ReportMessage(kMsgInvalidRenderSeries);
    return nullptr;
  }
  CCalculationDescriptor d;
  d.DestinationKind = kDestinationNew8Bit;
  d.Source1 = source->GetHandleId();
  return CalculateWithoutDialog(d, &series, kCodeTopographySeries);
}
