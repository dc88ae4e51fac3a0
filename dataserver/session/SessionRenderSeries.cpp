// The session's run of a 3D view's render series: the series' pictures of
// the source recording become a new recording (an 8-bit colour image of one
// plane per picture, or one time point per source channel for the current
// view), rendered by the series' job while the new window shows it.
#include <new>
#include <string>

#include "dataserver/calc/RenderSeriesJob.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/DarvoException.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageMessages.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/SessionOperations.h"

namespace {

constexpr int kAnimationData = 2;  // the data kind of rendered pictures
constexpr char kResultSuffix[] = " -> 3D Reconstruction";

}  // namespace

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
  CRecordingDocument* created = nullptr;
  CRenderSeriesJob* job = nullptr;
  try {
    job = new (std::nothrow) CRenderSeriesJob(series, settings);
    if (!job) throw new CDarvoException(kMsgLowOnMemory);
    job->SetName("Rendering");
    CImageGeometry geometry;
    if (!job->PrepareDestination(geometry, &settings, from->GetGeometry())) throw new CDarvoException(kMsgSilentAbort);
    created = m_root->NewRecordingDocument();
    if (!created) throw new CDarvoException(kMsgSilentAbort);
    CImageDataStore* store = nullptr;
    created->GetMainStore(&store);
    int changed = 0;
    if (!store || !store->Reallocate(geometry, changed) || !store->HasData())
      throw new CDarvoException(kMsgLowOnMemory);
    store->SetDataKind(kAnimationData);
    job->SetStores(from, store);
    const std::string title = std::string(source->GetTitle()) + kResultSuffix;
    created->SetTitle(title.c_str());
    if (!created->SwitchDisplayMode(0, 0)) throw new CDarvoException(kMsgSilentAbort);
    const int added = created->AddScanJob(job);
    if (!added || !job->Resume()) throw new CDarvoException(kMsgLowOnMemory);
    job->Release();
    return created;
  } catch (CDarvoException* e) {
    e->ShowMessage();
    e->Delete();
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory);
  }
  if (job) job->Release();
  if (created && IsLiveWindow(created)) created->OnCloseDocument();
  return nullptr;
}
