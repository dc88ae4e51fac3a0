#include "dataserver/views/modes/RecordingViewLambdaCodeColor.h"

#include "dataserver/calc/WavelengthColor.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"

IMPLEMENT_DYNCREATE(CRecordingViewLambdaCodeColor, CRecordingViewXY)

void CRecordingViewLambdaCodeColor::OnResultReady() {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (store && store->HasData() && GetWorker()) {
    const int channels = static_cast<int>(store->GetGeometry().m_nChannels);
    auto centre = [store](int channel) {
      double start = 0, end = 0;
      store->GetDetectionRange(channel, start, end);
      return (start + end) / 2;
    };
    const double first = centre(0), last = centre(channels - 1);
    BuildWavelengthBar(first, last, m_bar.table);
    m_bar.firstNm = first * 1e9;
    m_bar.lastNm = last * 1e9;
    m_bar.made = true;
  }
  CRecordingViewLambdaCode::OnResultReady();
}
