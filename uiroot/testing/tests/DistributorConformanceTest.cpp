// The rules every command distributor keeps for the command servers (handles
// as entry numbers + 1, refused names, waiting clients, freed entries reused,
// notices to the clients), run against each distributor in the table; the
// root's tests rely on them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/com/Bstr.h"
#include "uiroot/framework/tests/ShapeGroup.h"
#include "uiroot/testing/RequeryClient.h"
#include "uiroot/testing/TestCommandDistributor.h"

namespace frontis::testing {
namespace {

struct Maker {
  const char* name;
  std::function<IYrelCommandDistributor*()> make;  // one reference for the caller
};

class DistributorRules : public ::testing::TestWithParam<Maker> {
 protected:
  void SetUp() override {
    distributor = GetParam().make();
    ASSERT_NE(distributor, nullptr);
    server = CShapeGroup::Create();
  }
  void TearDown() override {
    server->Release();
    distributor->Release();
  }
  HRESULT Register(const char* name, LONG serverHandle, LONG* handle, IYrelCommandServer* who = nullptr) {
    BSTR text = name ? yrel::com::BstrFromUtf8(name) : nullptr;
    const HRESULT hr = distributor->RegisterCommandServer(text, who ? who : server, serverHandle, handle);
    SysFreeString(text);
    return hr;
  }

  IYrelCommandDistributor* distributor = nullptr;
  CComObject<CShapeGroup>* server = nullptr;
};

TEST_P(DistributorRules, HandlesAreEntryNumbersPlusOneAndCallsComeBackWithTheServersHandle) {
  LONG first = 0, second = 0;
  ASSERT_EQ(Register("A.Value", CShapeGroup::kValue, &first), S_OK);
  ASSERT_EQ(Register("B.Text", CShapeGroup::kText, &second), S_OK);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  LONG value = 0;
  ASSERT_EQ(distributor->GetLongValue(first, &value), S_OK);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(distributor->ExecuteCommand(second), E_NOTIMPL) << "the server's own answer";
  ASSERT_EQ(distributor->UnregisterCommandServer(first), S_OK);
  LONG again = 0;
  ASSERT_EQ(Register("C.Execute", CShapeGroup::kExecute, &again), S_OK);
  EXPECT_EQ(again, 1) << "a freed entry is taken again";
  ASSERT_EQ(distributor->UnregisterCommandServer(again), S_OK);
  ASSERT_EQ(distributor->UnregisterCommandServer(second), S_OK);
}

TEST_P(DistributorRules, BadRegistrationsAndHandlesAreRefused) {
  LONG handle = 0;
  EXPECT_EQ(Register("", 0, &handle), E_INVALIDARG);
  EXPECT_EQ(Register(nullptr, 0, &handle), E_INVALIDARG);
  EXPECT_EQ(Register("A.Value", 0, nullptr), E_INVALIDARG);
  BSTR name = yrel::com::BstrFromUtf8("A.Value");
  EXPECT_EQ(distributor->RegisterCommandServer(name, nullptr, 0, &handle), E_INVALIDARG);
  SysFreeString(name);
  ASSERT_EQ(Register("A.Value", CShapeGroup::kValue, &handle), S_OK);
  LONG other = 0;
  EXPECT_EQ(Register("A.Value", 0, &other), E_FAIL) << "a name another server holds";
  EXPECT_EQ(distributor->UnregisterCommandServer(0), E_INVALIDARG);
  EXPECT_EQ(distributor->UnregisterCommandServer(99), E_INVALIDARG);
  EXPECT_EQ(distributor->FireChanged(99), E_INVALIDARG);
  ASSERT_EQ(distributor->UnregisterCommandServer(handle), S_OK);
  // A freed entry stays in the table: its handle is still good.
  EXPECT_EQ(distributor->UnregisterCommandServer(handle), S_OK);
  EXPECT_EQ(distributor->FireChanged(handle), S_OK);
  EXPECT_EQ(distributor->ExecuteCommand(handle), E_FAIL) << "no server";
  EXPECT_EQ(distributor->SetLongValue(handle, 1), E_FAIL) << "no server";
}

TEST_P(DistributorRules, AClientThatAskedFirstKeepsTheEntryAndHearsOfItsServer) {
  CRequeryClient client(distributor);
  ASSERT_EQ(client.Bind("A.Value"), S_OK);
  LONG handle = 0;
  ASSERT_EQ(Register("A.Value", CShapeGroup::kValue, &handle), S_OK);
  EXPECT_EQ(handle, 1) << "the entry the client made";
  EXPECT_EQ(client.Of("A.Value").notices, 2);
  EXPECT_EQ(client.Of("A.Value").longValue, 4);
  ASSERT_EQ(distributor->FireChanged(handle), S_OK);
  EXPECT_EQ(client.Of("A.Value").notices, 3);
  ASSERT_EQ(distributor->UnregisterCommandServer(handle), S_OK);
  EXPECT_EQ(client.Of("A.Value").notices, 5) << "list and state notices when the server leaves";
  // A waiting client reads neutral values again.
  EXPECT_EQ(client.Of("A.Value").longResult, S_OK);
  EXPECT_EQ(client.Of("A.Value").longValue, 0);
}

INSTANTIATE_TEST_SUITE_P(Distributors, DistributorRules,
                         ::testing::Values(Maker{"TestCommandDistributor",
                                                 [] { return CTestCommandDistributor::Create(); }},
                                           Maker{"MainDistributor",
                                                 []() -> IYrelCommandDistributor* {
                                                   return new yrel::testing::OwnedDistributor;
                                                 }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace frontis::testing
