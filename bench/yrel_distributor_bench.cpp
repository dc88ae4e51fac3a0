// The command distributor's cache: 50 clients bound to one command repaint
// after every change and cost one server call per kind; a cached query
// against its peer, the same query made straight to the server; and a
// registration among 5000 names against one among 100.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/com/Bstr.h"

namespace {

using yrel::testing::CountedDistributor;
using yrel::testing::RecordingCommandClient;
using yrel::testing::ScriptedCommandServer;

BSTR Name(const std::string& text) { return yrel::com::BstrFromUtf8(text); }

void Serve(ScriptedCommandServer& server) {
  server.visible = VARIANT_TRUE;
  server.enabled = VARIANT_TRUE;
  server.doubleValue = 12.5;
}

// One repaint of a bound control: its state and its value.
void Repaint(CCommandDistributor& d, LONG handle) {
  VARIANT_BOOL flag;
  double value;
  BSTR text = nullptr;
  d.IsVisible(handle, &flag);
  d.IsEnabled(handle, &flag);
  d.GetDoubleValue(handle, &value);
  d.GetStringValue(handle, &text);
  SysFreeString(text);
}

void BM_FiftyClientsRepaintAfterEachChange(benchmark::State& state) {
  CountedDistributor d;
  ScriptedCommandServer server;
  Serve(server);
  LONG handle = 0;
  BSTR name = Name("Scan.Zoom");
  d.RegisterCommandServer(name, &server, 0, &handle);
  std::vector<RecordingCommandClient> clients(50);
  for (auto& client : clients) {
    LONG h = 0;
    d.RegisterCommandClient(name, &client, &h);
    client.onChanged = [&d](LONG changed) { Repaint(d, changed); };
  }
  SysFreeString(name);
  long fires = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      d.FireChanged(handle);
      ++fires;
    }
    for (auto& client : clients) client.events.clear();
  }
  // Server calls per kind per FireChanged, for all 50 clients: 1 is the
  // cache working (the string query's chain asks GetStringValue,
  // GetLongValue and GetDoubleValue once each, so GetDoubleValue counts 2).
  for (const char* kind : {"IsVisible", "IsEnabled", "GetDoubleValue", "GetLongValue", "GetStringValue"})
    state.counters[std::string(kind) + "/fire"] = double(server.counts[kind]) / double(fires);
  for (auto& client : clients) d.UnregisterCommandClient(1, &client);
}
BENCHMARK(BM_FiftyClientsRepaintAfterEachChange);

void BM_CachedQuery(benchmark::State& state) {
  CountedDistributor d;
  ScriptedCommandServer server;
  Serve(server);
  LONG handle = 0;
  BSTR name = Name("Scan.Zoom");
  d.RegisterCommandServer(name, &server, 0, &handle);
  SysFreeString(name);
  double value = 0;
  for (auto _ : state) {
    d.GetDoubleValue(handle, &value);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_CachedQuery);

// The peer: the same value asked of the server directly.
void BM_DirectServerCall(benchmark::State& state) {
  ScriptedCommandServer server;
  Serve(server);
  IYrelCommandServer* target = &server;
  double value = 0;
  for (auto _ : state) {
    target->GetDoubleValue(0, &value);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_DirectServerCall);

// Registering and unregistering one more name among n others.
void BM_RegisterAmong(benchmark::State& state) {
  CountedDistributor d;
  ScriptedCommandServer server;
  const int others = static_cast<int>(state.range(0));
  for (int i = 0; i < others; ++i) {
    LONG h = 0;
    BSTR name = Name("Group" + std::to_string(i % 16) + ".Command" + std::to_string(i));
    d.RegisterCommandServer(name, &server, i, &h);
    SysFreeString(name);
  }
  BSTR name = Name("Late.Command");
  for (auto _ : state) {
    LONG h = 0;
    d.RegisterCommandServer(name, &server, 0, &h);
    d.UnregisterCommandServer(h);
  }
  SysFreeString(name);
}
BENCHMARK(BM_RegisterAmong)->Arg(100)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
