/*
 * Builds time-based and random UUIDs from one process-wide generator whose lock guards the random
 * engine, the node choice and the last time issued. The time-based path picks a node, makes sure a
 * clock sequence exists, takes a time later than the previous one and packs the three into GUID
 * memory order. The random path only draws 128 bits and stamps version and variant. During static
 * initialisation the library's own path is also registered as an alias.
 */
#include "platform/base/Uuid.h"

#include <dlfcn.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <array>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "platform/base/Module.h"

namespace {

using Node = std::array<BYTE, 6>;

// Two flags tell "not set" from "set to nothing": nodeScripted with an empty scriptedNode plays a
// machine without an interface, and nodeKnown with an empty machineNode means the search ran and
// found none.
struct Generator {
  std::mutex lock;
  std::random_device seed;
  // Members are initialised in declaration order, so seed must stay above random, which draws from
  // it twice.
  std::mt19937_64 random{(static_cast<uint64_t>(seed()) << 32) ^ seed()};
  bool nodeScripted = false;
  std::optional<Node> scriptedNode;
  bool nodeKnown = false;
  std::optional<Node> machineNode;
  uint64_t lastTime = 0;
  WORD clockSequence = 0;
  bool sequenceMade = false;
};

// Never deleted, so a call made while static objects are being destroyed still finds a live lock.
Generator& TheGenerator() {
  static Generator* generator = new Generator;
  return *generator;
}

// The hardware address of the first interface that has one (not loopback,
// not all zeros).
std::optional<Node> FirstInterfaceNode() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::optional<Node> found;
  // The loop stops through found instead of returning, so the list is freed on every path after it
  // was obtained.
  for (ifaddrs* each = list; each && !found; each = each->ifa_next) {
    // An interface may come without an address; AF_PACKET entries are the ones that carry the
    // hardware address.
    if (!each->ifa_addr || each->ifa_addr->sa_family != AF_PACKET || (each->ifa_flags & IFF_LOOPBACK)) continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(each->ifa_addr);
    if (link->sll_halen != 6) continue;
    Node node;
    std::memcpy(node.data(), link->sll_addr, 6);
    bool zero = true;
    for (BYTE b : node) zero = zero && b == 0;
    if (!zero) found = node;
  }
  freeifaddrs(list);
  return found;
}

// 100-nanosecond intervals since 15 October 1582.
uint64_t UuidTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Shifts the clock's 1970 epoch back to 1582, in 100-nanosecond units.
  constexpr uint64_t kGregorianOffset = 0x01B21DD213814000ull;
  return static_cast<uint64_t>(now.tv_sec) * 10'000'000ull + static_cast<uint64_t>(now.tv_nsec) / 100 +
         kGregorianOffset;
}

void Store(UUID* uuid, const BYTE (&bytes)[16]) { std::memcpy(static_cast<void*>(uuid), bytes, 16); }

// The fields in a GUID's memory order: Data1 to Data3 little-endian.
void Layout(BYTE (&bytes)[16], DWORD data1, WORD data2, WORD data3, const BYTE* data4) {
  // Shifting keeps the result independent of the host's byte order: 0x11223344 is stored as 44 33
  // 22 11.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) bytes[4 + i] = static_cast<BYTE>(data2 >> (8 * i));
  for (int i = 0; i < 2; ++i) bytes[6 + i] = static_cast<BYTE>(data3 >> (8 * i));
  std::memcpy(bytes + 8, data4, 8);
}

// Asks the loader which binary contains UuidCreate; the path is empty when it cannot tell.
const std::string& LibraryPath() {
  static const std::string path = [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&UuidCreate), &info) == 0 || !info.dli_fname) return std::string();
    return std::string(info.dli_fname);
  }();
  return path;
}

const bool kAliasRegistered = [] {
  if (LibraryPath().empty()) return false;
  yrel::platform::RegisterLibraryAlias("Rpcrt4.dll", LibraryPath().c_str());
  return true;
}();

}  // namespace

extern "C" RPC_STATUS UuidCreateSequential(UUID* uuid) {
  if (!uuid) return RPC_S_INVALID_ARG;
  Generator& generator = TheGenerator();
  std::lock_guard<std::mutex> guard(generator.lock);
  std::optional<Node> node;
  if (generator.nodeScripted) {
    node = generator.scriptedNode;
  } else {
    // The outcome is cached even when there is no address, so the interfaces are searched at most
    // once.
    if (!generator.nodeKnown) {
      generator.machineNode = FirstInterfaceNode();
      generator.nodeKnown = true;
    }
    node = generator.machineNode;
  }
  RPC_STATUS status = RPC_S_OK;
  if (!node) {
    // A random node, marked as no hardware address (the multicast bit).
    Node made;
    // This node is not kept: without a hardware address, each call draws a new one.
    const uint64_t bits = generator.random();
    for (int i = 0; i < 6; ++i) made[i] = static_cast<BYTE>(bits >> (8 * i));
    made[0] |= 0x01;
    node = made;
    status = RPC_S_UUID_LOCAL_ONLY;
  }
  if (!generator.sequenceMade) {
    generator.clockSequence = static_cast<WORD>(generator.random() & 0x3FFF);
    generator.sequenceMade = true;
  }
  uint64_t time = UuidTime();
  // Calls within one clock tick, or after the clock was set back, continue from the last time
  // issued.
  if (time <= generator.lastTime) time = generator.lastTime + 1;  // unique within the process
  generator.lastTime = time;
  BYTE data4[8];
  // The top two bits are the variant (binary 10), the other 14 the sequence: 0x1234 gives 92 34.
  data4[0] = static_cast<BYTE>(0x80 | ((generator.clockSequence >> 8) & 0x3F));
  data4[1] = static_cast<BYTE>(generator.clockSequence);
  std::memcpy(data4 + 2, node->data(), 6);
  BYTE bytes[16];
  // The time is split low part first, with version 1 in the top nibble: 0x01F0123489ABCDEF becomes
  // 89ABCDEF, 1234, 11F0.
  Layout(bytes, static_cast<DWORD>(time), static_cast<WORD>(time >> 32),
         static_cast<WORD>(((time >> 48) & 0x0FFF) | 0x1000), data4);
  Store(uuid, bytes);
  return status;
}

extern "C" RPC_STATUS UuidCreate(UUID* uuid) {
  if (!uuid) return RPC_S_INVALID_ARG;
  Generator& generator = TheGenerator();
  BYTE bytes[16];
  {
    // The engine's state changes with every draw, so both draws happen under the lock.
    std::lock_guard<std::mutex> guard(generator.lock);
    const uint64_t high = generator.random(), low = generator.random();
    for (int i = 0; i < 8; ++i) {
      bytes[i] = static_cast<BYTE>(high >> (8 * i));
      bytes[8 + i] = static_cast<BYTE>(low >> (8 * i));
    }
  }
  bytes[7] = static_cast<BYTE>((bytes[7] & 0x0F) | 0x40);  // version 4 in Data3's high nibble
  // The variant again, in the first byte of Data4; 122 random bits remain.
  bytes[8] = static_cast<BYTE>((bytes[8] & 0x3F) | 0x80);
  Store(uuid, bytes);
  return RPC_S_OK;
}

namespace yrel::platform {

// The six bytes are copied, so the caller's buffer may go away afterwards.
void SetUuidNode(const BYTE* node) {
  Generator& generator = TheGenerator();
  std::lock_guard<std::mutex> guard(generator.lock);
  generator.nodeScripted = true;
  generator.scriptedNode.reset();
  if (node) {
    Node copy;
    std::memcpy(copy.data(), node, 6);
    generator.scriptedNode = copy;
  }
}

// The cached machine node, clock sequence and last time stay, so time-based UUIDs carry on without
// repeating a time.
void ResetUuidNode() {
  Generator& generator = TheGenerator();
  std::lock_guard<std::mutex> guard(generator.lock);
  generator.nodeScripted = false;
  generator.scriptedNode.reset();
}

// Points into a static string, so the caller must not free it.
const char* RpcLibraryPath() { return LibraryPath().c_str(); }

}  // namespace yrel::platform
