// A client's process as it ends without tidying up: it creates
// "Darvo.Document" by ProgID, hands the data server its event handler and
// has it take the FCS display server, all by DISPID, and returns from main
// still holding the root and without ReleaseEventHandler, so the servers'
// libraries end with the process: the FCS display server's first (it was
// loaded last), the data server's after it. The client runs as a child
// process of the test, which wants it to exit with 0, not to die in the
// data server's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/atl/AtlBase.h"
#include "platform/com/Bstr.h"
#include "platform/com/testing/CountedDispatch.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestChild.h"
#include "platform/testing/TestHome.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace {

constexpr DISPID kDarvoSetEventHandler = 12;
constexpr DISPID kDarvoCorvisto = 114;

// The client's event handler: made before any server library is loaded, so it
// ends after them all, when the data server has let go of it at its end.
yrel::com::testing::CountedDispatch g_handler;

HRESULT Call(IDispatch* object, DISPID dispid, WORD flags, std::vector<CComVariant> args, VARIANT* result) {
  std::vector<VARIANT> values(args.begin(), args.end());  // shallow: the list keeps them
  DISPPARAMS params{values.empty() ? nullptr : values.data(), nullptr, static_cast<UINT>(values.size()), 0};
  EXCEPINFO error{};
  const HRESULT hr = object->Invoke(dispid, IID_NULL, 0, flags, &params, result, &error, nullptr);
  SysFreeString(error.bstrSource);
  SysFreeString(error.bstrDescription);
  SysFreeString(error.bstrHelpFile);
  return hr;
}

TEST(ClientExit, ChildTakesTheFcsDisplayThroughTheDataServerAndReturnsHoldingIt) {
  YREL_TEST_CHILD_ONLY();
  ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  for (const char* path : {DARVO_SERVER_PATH, KETRA_SERVER_PATH, RASTRION_SERVER_PATH, CORVISTO_SERVER_PATH,
                           DYEDB_SERVER_PATH})
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(path), S_OK) << path;
  yrel::platform::AnswerEveryCall(IDOK);
  CComPtr<IDispatch> darvo;
  ASSERT_EQ(darvo.CoCreateInstance(u"Darvo.Document"), S_OK);
  yrel::com::testing::CountedDispatch* handler = &g_handler;
  CComVariant given;
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_DISPATCH;
  argument.pdispVal = handler;
  ASSERT_EQ(Call(darvo, kDarvoSetEventHandler, DISPATCH_METHOD, {CComVariant(argument)}, &given), S_OK);
  CComVariant corvisto;
  ASSERT_EQ(Call(darvo, kDarvoCorvisto, DISPATCH_METHOD, {}, &corvisto), S_OK);
  ASSERT_EQ(corvisto.vt, VT_DISPATCH);
  ASSERT_NE(corvisto.pdispVal, nullptr) << "the FCS display server is there";
  // Neither ReleaseEventHandler nor a release of the root, no
  // CoFreeUnusedLibraries, no CoUninitialize: the process ends with them.
  darvo.Detach();
}

TEST(ClientExit, AClientThatEndsWithoutReleasingTheDataServerExitsWithZero) {
  if (yrel::testing::IsTestChild()) GTEST_SKIP() << "the parent half";
  EXPECT_EQ(yrel::testing::RunTestChild("ClientExit.ChildTakesTheFcsDisplayThroughTheDataServerAndReturnsHoldingIt"), 0)
      << "the client's process died or failed at its end";
}

}  // namespace
