#pragma once
// The logged-in session the calculation tests start their operations in:
// the application, the session root and its operations, every question
// answered with OK and recorded; and the texts of the boxes shown since the
// last look.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/session/SessionOperations.h"
#include "platform/com/Apartment.h"
#include "platform/win/UiService.h"

class CalculationSession {
 protected:
  // Call with ASSERT_NO_FATAL_FAILURE from the fixture's SetUp.
  void OpenSession() {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
    app = std::make_unique<CDarvoSessionApp>();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(app->GetTemplateServer()->CreateInstance(nullptr, IID_IDarvo, reinterpret_cast<void**>(&darvo)), S_OK);
    root = static_cast<CDarvoSessionRoot*>(darvo);
    SHORT ok = 0;
    darvo->Login(&ok);
    operations = root->EnsureOperations();
    ASSERT_NE(operations, nullptr);
  }
  void CloseSession() {
    if (darvo) darvo->Release();
    if (app) app->ExitInstance();
    app.reset();
    yrel::platform::ClearUiScript();
    CoUninitialize();
  }
  static std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls())
      if (call.kind == yrel::platform::UiKind::Box) texts.push_back(call.text);
    return texts;
  }

  std::unique_ptr<CDarvoSessionApp> app;
  IDarvo* darvo = nullptr;
  CDarvoSessionRoot* root = nullptr;
  CSessionOperations* operations = nullptr;
};
