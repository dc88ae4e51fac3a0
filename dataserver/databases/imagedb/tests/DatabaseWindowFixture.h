/*
 * Gives window tests a template that opens database files into real frames, and the helpers to
 * fill, open and drive them. A test writes its rows first, opens the file with OpenWindow, sends
 * commands and reads the state after the queue has been pumped. TearDown closes whatever windows
 * of this template are still open before the template, and later the session double and the
 * reader, go away.
 */
#pragma once
// Database windows for the tests: image databases opened through a
// document template into top-level database frames, headless, with the
// session double attached and the views' preview reader replaced.
#include <chrono>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/databases/imagedb/DatabaseVbFrameWindow.h"
#include "dataserver/databases/imagedb/FastViewInformation.h"
#include "dataserver/databases/imagedb/testing/FakeDatabaseDocumentHost.h"
#include "dataserver/databases/imagedb/testing/GatedPreviewReader.h"
#include "dataserver/databases/imagedb/tests/ImageDatabaseFixture.h"
#include "platform/afx/DocTemplate.h"

class DatabaseWindowTest : public ImageDatabaseTest {
 protected:
  struct Shape {
    long width, height, planes, stacks;
  };

  void SetUp() override {
    ImageDatabaseTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "DatabaseWindowTest";
    docTemplate = std::make_unique<CMultiDocTemplate>(0, RUNTIME_CLASS(CDatabaseDocument),
                                                      RUNTIME_CLASS(CDatabaseVbFrameWindow), nullptr);
  }
  void TearDown() override {
    // Open returns a copy of the template's list, so the loop isn't disturbed when a document
    // leaves the template along with its window.
    for (CDatabaseDocument* doc : Open())
      if (CFrameWnd* frame = doc->GetFrame()) frame->DestroyWindow();
    Pump();
    // The template goes only after the pump has handled what the closing windows left in the
    // queue.
    docTemplate.reset();
    ImageDatabaseTest::TearDown();
  }
  std::vector<CDatabaseDocument*> Open() const {
    std::vector<CDatabaseDocument*> docs;
    for (CDocument* d : docTemplate->Documents()) docs.push_back(static_cast<CDatabaseDocument*>(d));
    return docs;
  }
  // A row with a description blob of that shape whose image file is `file`.
  long AddDescribedRow(const std::string& path, const std::string& name, Shape shape, const std::string& file = "",
                       const std::function<void(CFastViewInformation&)>& more = nullptr) {
    long id = AddRow(path, name, file);
    CFastViewInformation d;
    d.SetText(CFastViewInformation::kName, name.c_str());
    d.SetText(CFastViewInformation::kStoredImagePath, file.c_str());
    d.SetText(CFastViewInformation::kDateLong, ("made " + name).c_str());
    d.SetNumber(CFastViewInformation::kWidth, shape.width);
    d.SetNumber(CFastViewInformation::kHeight, shape.height);
    d.SetNumber(CFastViewInformation::kPlanes, shape.planes);
    d.SetNumber(CFastViewInformation::kStacks, shape.stacks);
    d.SetNumber(CFastViewInformation::kChannels, 1);
    // `more` runs after the standard fields and before serializing, so it can replace any of them
    // or add others.
    if (more) more(d);
    // The blob is built here and read just below. A non-fatal check is needed because gtest's
    // ASSERT macros can't be used in a function that returns a value.
    EXPECT_TRUE(d.Serialize());
    Execute(path, "UPDATE [Recordings] SET [FastViewInformation] = ? WHERE [IDRecording] = ?",
            {COleVariant(d.Blob()), COleVariant(id)});
    return id;
  }
  CDatabaseDocument* OpenWindow(const std::string& path) {
    // The result is null when the file can't be opened, so callers assert on it before use.
    auto* doc = static_cast<CDatabaseDocument*>(docTemplate->OpenDocumentFile(path.c_str(), TRUE));
    if (doc) {
      host.documents.push_back(doc);
      doc->AttachSession(&host);
    }
    Pump();
    return doc;
  }
  static void Command(CDatabaseDocument* doc, UINT id) {
    ::SendMessageA(doc->GetFrame()->m_hWnd, WM_COMMAND, id, 0);
    Pump();
  }
  // Pumps until `done` holds, for at most a few seconds of worker passes.
  static bool PumpUntil(const std::function<bool()>& done) {
    // The sleep gives worker threads time between passes. When `done` never holds, this takes at
    // least 2000 times 1 ms, and the last call below still sees what happened during the final
    // sleep.
    for (int i = 0; i < 2000; ++i) {
      Pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  FakeDatabaseDocumentHost host;
  CGatedPreviewReader reader;
  std::unique_ptr<CMultiDocTemplate> docTemplate;
};
