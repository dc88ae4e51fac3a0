#pragma once
// Macro projects of the started host in a test: made through the
// application's commands, given Basic source, saved to files in a folder of
// the test's own and read back byte for byte.
#include "automation/host/tests/HostFixture.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "automation/host/KqvVbaDoc.h"
#include "interfaces/automation/IVobrinProject.h"
#include "platform/com/Storage.h"
#include "platform/com/Utf16.h"
#include "platform/vba/Apc.h"

namespace kqv::testing {

inline std::u16string U(const std::string& s) { return yrel::com::Utf8ToUtf16(s); }

inline std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes of one stream of a compound file (empty when it cannot be read).
inline std::string StreamBytes(const std::filesystem::path& file, const char16_t* name) {
  IStorage* root = nullptr;
  if (FAILED(StgOpenStorage(U(file.string()).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root)))
    return {};
  std::string bytes;
  IStream* stream = nullptr;
  if (SUCCEEDED(root->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
    char buffer[4096];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read) bytes.append(buffer, read);
    stream->Release();
  }
  root->Release();
  return bytes;
}

inline LONG LongAt(const std::string& bytes, size_t offset) {
  DWORD v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<DWORD>(static_cast<unsigned char>(bytes.at(offset + i))) << (8 * i);
  return static_cast<LONG>(v);
}

inline std::string TextAt(const std::string& bytes, size_t offset, size_t size) {
  const std::string field = bytes.substr(offset, size);
  return field.substr(0, field.find('\0'));
}

class MacroProject : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    if (HasFatalFailure()) return;
    Start();
    dir = std::filesystem::temp_directory_path() /
          ("kqv_projects_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    yrel::vba::TakeMacroLog();
    Shown();
  }
  void TearDown() override {
    if (app && app->IsStarted()) app->ProjectCloseAll();
    std::filesystem::remove_all(dir);
    HostTest::TearDown();
  }
  std::string File(const char* name) const { return (dir / name).string(); }

  // A new project through the application's command.
  CKqvVbaDoc* NewProject() {
    SHORT success = 0;
    IVobrinProject* project = app->ProjectNew(&success);
    EXPECT_TRUE(project);
    EXPECT_EQ(success, 1);
    if (project) project->Release();
    return app->Projects().empty() ? nullptr : app->Projects().back();
  }
  // Gives a module (standard, or the document's own) its source.
  static void PutSource(CKqvVbaDoc* doc, const char* module, const std::string& source) {
    IApcProject* project = doc->GetEngineProject();
    ASSERT_TRUE(project);
    if (std::string(module) != CKqvVbaDoc::kItemName)
      ASSERT_EQ(project->AddItem(U(module).c_str(), APC_ITEM_MODULE, nullptr), S_OK);
    ASSERT_EQ(project->PutSource(U(module).c_str(), U(source).c_str()), S_OK);
  }
  // Saves to a path as a client's "Save As" does (the dialog answered with the path).
  static BOOL SaveAs(CKqvVbaDoc* doc, const std::string& path) {
    yrel::platform::SetUiScript({yrel::platform::UiAnswer{1, path}});
    const BOOL saved = doc->SaveAs();
    yrel::platform::AnswerEveryCall(IDOK);
    return saved;
  }
  CKqvVbaDoc* Load(const std::string& path) {
    SHORT success = 0;
    IVobrinProject* project = app->ProjectLoad(path.c_str(), &success);
    if (!project) return nullptr;
    project->Release();
    return app->FindProjectByPath(path.c_str());
  }

  std::filesystem::path dir;
};

}  // namespace kqv::testing
