/*
 * Checks how a machine identifier is made from the network node in a sequential UUID, and what is
 * used when that is not available. The tests steer the computation from outside: they set the
 * node, redirect the RPC library's name to another library, or set environment variables.
 * ComputeMachineId works afresh on each call, while GetMachineId keeps the first result for the
 * process. Since these settings are shared by the whole process, they are put back after use.
 */
#include "dataserver/render3d/core/MachineId.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/base/Environment.h"
#include "platform/base/Module.h"
#include "platform/base/Uuid.h"
#include "platform/com/HResult.h"

namespace {

// Points "Rpcrt4.dll" at a library for the test's length.
class RpcLibrary {
 public:
  // The alias lasts as long as the object, and the destructor restores the regular path even when
  // an assertion leaves the test early.
  explicit RpcLibrary(const char* path) { yrel::platform::RegisterLibraryAlias("Rpcrt4.dll", path); }
  ~RpcLibrary() { yrel::platform::RegisterLibraryAlias("Rpcrt4.dll", yrel::platform::RpcLibraryPath()); }
};

class MachineIdTest : public ::testing::Test {
 protected:
  // Undoes each setting a test here may have made, whether or not it made it, so the order of
  // tests does not matter.
  void TearDown() override {
    yrel::platform::ResetUuidNode();
    SetEnvironmentVariableA("COMPUTERNAME", nullptr);
    unsetenv("RENDER3D_UUID_RESULT");
    ClearRecordedError();
  }
  static std::string Computed() {
    CSafeString id;
    EXPECT_EQ(ComputeMachineId(id), S_OK);
    return std::string(id);
  }
};

TEST_F(MachineIdTest, TheNodeBytesPrintWithoutLeadingZeros) {
  // Each byte prints as hex without padding: 00 0C 29 gives "0", "c", "29". An identifier can
  // therefore be shorter than 12 characters, as in the second case, where byte 00 gives one digit.
  struct Case {
    BYTE node[6];
    const char* id;
  } cases[] = {{{0x00, 0x0C, 0x29, 0xAB, 0xCD, 0xEF}, "0c29abcdef"},
               {{0x52, 0x54, 0x00, 0x12, 0x34, 0x56}, "52540123456"},
               {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "ffffffffffff"}};
  for (const Case& c : cases) {
    yrel::platform::SetUuidNode(c.node);
    EXPECT_EQ(Computed(), c.id);
  }
}

TEST_F(MachineIdTest, AMachineWithoutANetworkCardStillHasAnIdentifier) {
  yrel::platform::SetUuidNode(nullptr);
  // The bytes are passed as a UUID structure, so the array is aligned for one.
  alignas(8) BYTE uuid[16] = {};
  EXPECT_EQ(UuidCreateSequential(reinterpret_cast<UUID*>(uuid)), RPC_S_UUID_LOCAL_ONLY);
  EXPECT_EQ(uuid[10] & 0x01, 0x01) << "a made-up node carries the multicast bit";
  EXPECT_EQ(uuid[7] >> 4, 1) << "time-based";
  const std::string id = Computed();
  EXPECT_FALSE(id.empty());
  // Six bytes give at most two digits each; the made-up node itself is not predictable.
  EXPECT_LE(id.size(), 12u);
}

TEST_F(MachineIdTest, WithoutTheRpcLibraryTheComputerNameIsTheIdentifier) {
  RpcLibrary missing("libyrel_no_such_rpc_library.so");
  // This must be set before computing, as the name is the fallback when the library cannot be
  // loaded.
  ASSERT_TRUE(SetEnvironmentVariableA("COMPUTERNAME", "WORKSTATION7"));
  EXPECT_EQ(Computed(), "WORKSTATION7");
}

TEST_F(MachineIdTest, ALibraryWithUuidCreateOnlyIsUsedAndItsFailureKeepsTheText) {
  RpcLibrary probe(RENDER3D_UUID_PROBE_PATH);
  EXPECT_EQ(Computed(), "205e102030");
  // The variable sets the result the probe library reports. A local-only UUID still yields the
  // identifier, while the other result below is treated as a failure.
  setenv("RENDER3D_UUID_RESULT", "1824", 1);
  EXPECT_EQ(Computed(), "205e102030") << "local-only is accepted";
  setenv("RENDER3D_UUID_RESULT", "1739", 1);
  CSafeString id;
  // A known text beforehand shows that a failure leaves the caller's string as it was.
  id.Assign("before");
  EXPECT_EQ(ComputeMachineId(id), E_UNEXPECTED);
  EXPECT_EQ(GetRecordedError(), E_UNEXPECTED);
  EXPECT_STREQ(id, "before");
}

TEST_F(MachineIdTest, ALibraryWithoutEitherFunctionFails) {
  // This library loads but exports neither UUID function, which is a different case from a missing
  // library: it fails instead of using the computer name.
  RpcLibrary other("libm.so.6");
  CSafeString id;
  id.Assign("before");
  EXPECT_EQ(ComputeMachineId(id), E_UNEXPECTED);
  EXPECT_STREQ(id, "before");
}

TEST_F(MachineIdTest, TheProcessKeepsItsFirstIdentifier) {
  const BYTE first[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
  yrel::platform::SetUuidNode(first);
  CSafeString id, again;
  ASSERT_EQ(GetMachineId(id), S_OK);
  const BYTE second[6] = {0x02, 0x66, 0x77, 0x88, 0x99, 0xAA};
  yrel::platform::SetUuidNode(second);
  ASSERT_EQ(GetMachineId(again), S_OK);
  // The two answers are compared with each other and not with the first node, so the check holds
  // even if the process had fixed its identifier earlier.
  EXPECT_STREQ(again, id);
  EXPECT_NE(Computed(), std::string(id)) << "a computation anew sees the new node";
}

TEST(Uuid, RandomUuidsDifferAndCarryTheirVersion) {
  alignas(8) BYTE a[16] = {}, b[16] = {};
  EXPECT_EQ(UuidCreate(reinterpret_cast<UUID*>(a)), RPC_S_OK);
  EXPECT_EQ(UuidCreate(reinterpret_cast<UUID*>(b)), RPC_S_OK);
  EXPECT_NE(std::string(a, a + 16), std::string(b, b + 16));
  // Byte 7 holds the version in its upper half because the third UUID field is stored low byte
  // first. The top two bits of byte 8 are the variant, binary 10.
  EXPECT_EQ(a[7] >> 4, 4);
  EXPECT_EQ(a[8] & 0xC0, 0x80);
}

TEST(Uuid, SequentialUuidsOfOneNodeDifferInTheirTime) {
  const BYTE node[6] = {0x00, 0x0C, 0x29, 0xAB, 0xCD, 0xEF};
  yrel::platform::SetUuidNode(node);
  alignas(8) BYTE a[16] = {}, b[16] = {};
  EXPECT_EQ(UuidCreateSequential(reinterpret_cast<UUID*>(a)), RPC_S_OK);
  EXPECT_EQ(UuidCreateSequential(reinterpret_cast<UUID*>(b)), RPC_S_OK);
  // This test has no fixture to clean up after it, so it resets the node itself, before the
  // checks.
  yrel::platform::ResetUuidNode();
  // The first eight bytes hold the timestamp with the version, so two calls in a row must differ
  // there.
  EXPECT_NE(std::string(a, a + 8), std::string(b, b + 8));
  EXPECT_EQ(std::string(a + 8, a + 16), std::string(b + 8, b + 16)) << "clock sequence and node stay";
  EXPECT_EQ(a[7] >> 4, 1);
  EXPECT_EQ(a[8] & 0xC0, 0x80);
  // Bytes 10 to 15 are the node in its given order; the first and last are checked.
  EXPECT_EQ(a[10], 0x00);
  EXPECT_EQ(a[15], 0xEF);
}

}  // namespace
