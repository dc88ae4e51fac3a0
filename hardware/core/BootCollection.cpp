/*
 * Keeps the process-wide table of collection factories behind one lock and turns a record's kind
 * text into its number. Registration and lookup share the table; KindOfRecord depends only on the
 * record and the message texts.
 */
#include "hardware/core/BootCollection.h"

#include <map>
#include <mutex>

#include "hardware/core/ErrorReport.h"

namespace yrel::hardware {
namespace {

struct Factories {
  std::mutex lock;
  std::map<std::string, CollectionFactory> byTable;
};

Factories& Table() {
  static Factories factories;  // freed when the server is unloaded
  return factories;
}

constexpr const char* kFormerKind576 = "Focus Quorix";

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

void RegisterCollectionFactory(const std::string& table, CollectionFactory factory) {
  std::lock_guard<std::mutex> guard(Table().lock);
  Table().byTable[table] = std::move(factory);
}

CollectionFactory FindCollectionFactory(const std::string& table) {
  std::lock_guard<std::mutex> guard(Table().lock);
  auto it = Table().byTable.find(table);
  // Returns a copy, so the caller runs the factory after the lock is released.
  return it == Table().byTable.end() ? CollectionFactory() : it->second;
}

int KindOfRecord(const DeviceRecord& record, const char* column, KindMatch match) {
  std::string status, kind;
  if (!record.ReadText("Status", status)) return 0;
  // Tested before the kind column is read, so a device marked this way gives 504 whatever its
  // kind.
  if (EqualNoCase(status, MessageText(504))) return 504;
  if (!record.ReadText(column, kind)) return 0;
  // Databases written before kind 576 had its present name keep their drive.
  auto same = [&](const std::string& text) { return match == KindMatch::kAnyCase ? EqualNoCase(kind, text) : kind == text; };
  if (same(kFormerKind576)) return 576;
  for (int number = 501; number <= 581; ++number) {
    const std::string text = MessageText(number);
    // An empty message text is skipped, as a blank kind column would otherwise match it. The
    // lowest matching number wins.
    if (!text.empty() && same(text)) return number;
  }
  return 0;
}

}  // namespace yrel::hardware
