// A macro project's storage as the engine reads it: the input is opened as a
// compound file and loaded into a project of a fresh engine, whose items and
// members are then walked; a foreign or damaged storage is refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/com/Storage.h"
#include "platform/com/Utf16.h"
#include "platform/com/testing/CountedDispatch.h"
#include "platform/vba/Apc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static yrel::com::testing::CountedDispatch application;
  static IApc* engine = [] {
    IApc* e = nullptr;
    ApcCreateEngine(nullptr, u"Fuzz", &application, &e);
    return e;
  }();
  if (!engine) return 0;
  const std::string path = fuzz::InputFile(".qvb");
  if (!fuzz::WriteInput(path, data, size)) return 0;
  const std::u16string name = yrel::com::Utf8ToUtf16(path);
  IStorage* root = nullptr;
  if (FAILED(StgOpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root)) || !root)
    return 0;
  IApcProject* project = nullptr;
  if (SUCCEEDED(engine->CreateProject(&project)) && project) {
    if (SUCCEEDED(project->Load(root))) {
      LONG items = 0;
      project->get_ItemCount(&items);
      for (LONG i = 1; i <= items; ++i) {
        BSTR item = nullptr;
        LONG kind = 0, members = 0;
        if (SUCCEEDED(project->GetItem(i, &item, &kind))) SysFreeString(item);
        project->get_MemberCount(i, &members);
        for (LONG m = 1; m <= members; ++m) {
          BSTR member = nullptr;
          LONG memberKind = 0, attributes = 0, line = 0;
          if (SUCCEEDED(project->GetMember(i, m, &member, &memberKind, &attributes, &line))) SysFreeString(member);
        }
      }
    }
    project->Release();
  }
  root->Release();
  return 0;
}
