/*
 * Constructing a FrontisProgram runs the whole start-up, and `ok` tells the caller afterwards
 * whether it succeeded. The steps chain through `ok`, so the first failure skips the later guarded
 * ones. Libraries and class factories are registered before the root is created; the root then
 * receives its command line, its distributor and the final start call through Call, in that order.
 * Pump last dispatches the messages already queued.
 */
#pragma once
// The user-interface root as the program meets it, for the benchmarks: made
// by ProgID with a counting command distributor and logged in offline
// through the forwarding host on the simulated instrument.
#include <string>
#include <vector>

#include "automation/testing/FakeAutomationHost.h"
#include "fcs/display/testing/FakeCorvisto.h"
#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace bench_support {

inline void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

inline HRESULT Call(IDispatch* object, DISPID dispid, std::vector<CComVariant> args) {
  // These are shallow copies: `args` still owns the strings and references and frees them on
  // return, so `values` must not be cleared as well.
  std::vector<VARIANT> values(args.begin(), args.end());
  CComVariant result;
  return yrel::com::DispatchInvoke(object, dispid, DISPATCH_METHOD, values.data(), static_cast<UINT>(values.size()),
                                   &result);
}

struct FrontisProgram {
  FrontisProgram() {
    using kqv::testing::FakeAutomationHost;
    yrel::testing::SetUpTestHome();
    CoInitialize(nullptr);
    yrel::platform::AnswerEveryCall(IDOK);
    ok = yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome());
    for (const char* path : {FRONTIS_SERVER_PATH, VOBRIN_SERVER_PATH, KETRA_SERVER_PATH, RASTRION_SERVER_PATH,
                             DARVO_SERVER_PATH, STATIVO_SERVER_PATH, DYEDB_SERVER_PATH})
      ok = ok && SUCCEEDED(yrel::com::testing::RegisterServerLibrary(path));
    DWORD cookie = 0;
    ok = ok && SUCCEEDED(FakeAutomationHost::RegisterFactory(&cookie)) &&
         SUCCEEDED(yrel::fcs::testing::FakeCorvisto::RegisterFactory(&cookie));
    FakeAutomationHost::Forward(true);
    CLSID clsid{};
    ok = ok && SUCCEEDED(CLSIDFromProgID(u"Frontis.YrelRoot.1", &clsid)) &&
         SUCCEEDED(root.CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER));
    const std::string line = "-offline -db:\"" + yrel::testing::TestHome() + "/Database/KetraHardware.mdb\"";
    ok = ok && SUCCEEDED(Call(root, 2, {CComVariant(line.c_str())})) &&
         SUCCEEDED(Call(root, 1, {CComVariant(static_cast<IDispatch*>(&distributor))}));
    VARIANT_BOOL go = 0;
    VARIANT ref;
    VariantInit(&ref);
    // The callee answers by writing through this pointer into `go`. Copying the by-reference
    // variant into a CComVariant copies only the pointer, so the answer still arrives here, and
    // success needs both the HRESULT and a nonzero `go`.
    ref.vt = VT_BYREF | VT_BOOL;
    ref.pboolVal = &go;
    ok = ok && SUCCEEDED(Call(root, 5, {CComVariant(ref)})) && go;
    Pump();
  }
  FrontisProgram(const FrontisProgram&) = delete;
  FrontisProgram& operator=(const FrontisProgram&) = delete;

  bool ok = false;
  // Declared before `root` so that it is destroyed after it: the reference to the root is released
  // while the distributor still exists.
  yrel::testing::CountedDistributor distributor;
  CComPtr<IDispatch> root;
};

}  // namespace bench_support
