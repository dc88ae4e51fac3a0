#pragma once
// What the analysis demos share at their start: the application with the
// display engine and the image window's views, and on a desktop a recording
// document whose main store the demo fills.
#include <optional>

#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "platform/win/qt/GuiApplication.h"

namespace demo {

class AnalysisDemo {
 public:
  explicit AnalysisDemo(const char* title) : m_app(title) {
    InstallDisplayEngine();
    RegisterImageWindowViews();
  }

  // Makes the document and finds its main store: null when both are there,
  // else what failed.
  const char* Start() {
    if (yrel::platform::IsHeadless()) return "needs a desktop";
    m_document.emplace();
    m_document->SetAutoDelete(FALSE);
    if (m_document->GetMainStore(&m_store) != 1) return "no image store";
    return nullptr;
  }
  // After a successful Start.
  CRecordingDocument& Document() { return *m_document; }
  CImageDataStore* Store() const { return m_store; }

 private:
  CDarvoApp m_app;
  // Goes before the application.
  std::optional<CRecordingDocument> m_document;
  CImageDataStore* m_store = nullptr;
};

}  // namespace demo
