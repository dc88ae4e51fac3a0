// User-interface configuration streams loaded by the configuration manager
// (signature, kind, dialog list and dialog records), and the control
// library's frame data read on its own.
#include <cstddef>
#include <cstdint>

#include "main/configuration/ConfigurationManager.h"
#include "main/controls/MultiPageFrame.h"
#include "platform/com/Apartment.h"
#include "platform/win/UiService.h"

namespace {

// Consents given, so every load runs to its end.
class Consent : public CHostLink {
 public:
  BOOL QueryShutdown() override { return TRUE; }
  BOOL PreConfigurationLoad() override { return TRUE; }
  BOOL PreConfigurationUnload() override { return TRUE; }
};

IStream* StreamOf(const uint8_t* data, size_t size) {
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return nullptr;
  ULONG written = 0;
  stream->Write(data, static_cast<ULONG>(size), &written);
  LARGE_INTEGER zero = {};
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Consent consent;
  static CConfigurationManager* manager = [] {
    CoInitialize(nullptr);
    yrel::platform::AnswerEveryCall(IDOK);
    CConfigurationManager* made = nullptr;
    CConfigurationManager::Create(&made);
    made->SetParentLink(&consent);
    made->CreateAppWindow();
    return made;
  }();
  if (IStream* stream = StreamOf(data, size)) {
    int index = -1;
    manager->LoadFromStream(&index, "fuzz.yrel", stream);
    stream->Release();
    manager->PumpPendingMessages();
    for (int i = manager->GetDialogCount() - 1; i >= 0; --i) manager->DeleteDialog(i, false);
    manager->PumpPendingMessages();
    yrel::platform::TakeUiCalls();
  }
  if (IStream* stream = StreamOf(data, size)) {
    CMultiPageFrame* frame = new CMultiPageFrame;
    frame->Load(stream);
    frame->Release();
    stream->Release();
  }
  return 0;
}
