// The session's run of a 3D view's render series: the image calculation
// engine's 3D reconstruction (operation 18) renders the series' pictures of
// the source recording into a new recording (an 8-bit colour image of one
// plane per picture, or one time point per source channel for the current
// view) while the new window shows it.
#include "dataserver/calc/RenderSeriesJob.h"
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
