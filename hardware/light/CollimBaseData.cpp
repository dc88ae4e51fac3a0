/*
 * Parses the base data text into sections, interpolates in them and keeps the loaded list and its
 * path for the whole process. ReadSection and Interpolate work only on their arguments and need no
 * lock. The list and path are reached through TheShared under one mutex, and are handed out as
 * copies, so no caller holds a reference into them.
 */
#include "hardware/light/CollimBaseData.h"

#include <cstdlib>
#include <mutex>

namespace yrel::hardware {

namespace {

// Runs of blanks and commas count as one separator: "488, 1200 35.5" gives 488, 1200 and 35.5.
// Missing fields stay 0, and so does a wavelength that is not a number, which ReadSection then
// rejects as below kMinNm.
CollimBaseData::Entry ParseEntry(const std::string& line) {
  CollimBaseData::Entry entry;
  std::vector<std::string> fields;
  size_t at = 0;
  while (at < line.size()) {
    const size_t start = line.find_first_not_of(" ,\t\n\r", at);
    if (start == std::string::npos) break;
    const size_t end = line.find_first_of(" ,\t\n\r", start);
    fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    at = end == std::string::npos ? line.size() : end;
  }
  if (fields.size() > 0) entry.nm = std::strtol(fields[0].c_str(), nullptr, 10);
  if (fields.size() > 1) entry.collimator = std::atof(fields[1].c_str());
  if (fields.size() > 2) entry.pinholeZ = std::atof(fields[2].c_str());
  return entry;
}

bool Blank(const std::string& line) { return line.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

CollimBaseData::Read CollimBaseData::ReadSection(const std::vector<std::string>& lines, const std::string& id,
                                                 Section& out) {
  const std::string header = "[" + id + "]";
  size_t at = 0;
  while (at < lines.size() && lines[at].find(header) == std::string::npos) ++at;
  if (at == lines.size()) return Read::Missing;
  // The header is stored as built from the ID, not as the line reads, so Find can compare it
  // exactly.
  out = Section{header, {}};
  for (size_t i = at + 1; i < lines.size() && lines[i].find('[') == std::string::npos; ++i)
    if (!Blank(lines[i])) out.entries.push_back(ParseEntry(lines[i]));
  if (out.entries.size() < 2) return Read::TooShort;
  for (const Entry& entry : out.entries)
    if (entry.nm < kMinNm || entry.nm > kMaxNm) return Read::Corrupt;
  // Interpolate takes the first and last entries as the limits of the range, so they have to
  // ascend.
  if (out.Last() <= out.First()) return Read::Corrupt;
  return Read::Found;
}

std::optional<double> CollimBaseData::Interpolate(const Section& s, long nm, bool pinholeZ) {
  if (s.entries.size() < 2 || nm < s.First() || nm > s.Last()) return std::nullopt;
  // Finds the first entry at or above nm, stopping at the last. With 400 at 10, 500 at 20 and 600
  // at 40, nm 530 gives i = 2 and 20 + 20 / 100 * 30 = 26.
  size_t i = 1;
  while (i + 1 < s.entries.size() && s.entries[i].nm < nm) ++i;
  const Entry& a = s.entries[i - 1];
  const Entry& b = s.entries[i];
  const double va = pinholeZ ? a.pinholeZ : a.collimator, vb = pinholeZ ? b.pinholeZ : b.collimator;
  // Neighbours with equal wavelengths would otherwise divide by zero.
  if (b.nm == a.nm) return vb;
  return va + (vb - va) / double(b.nm - a.nm) * double(nm - a.nm);
}

namespace {

struct Shared {
  std::mutex lock;
  std::vector<CollimBaseData::Section> loaded;
  std::string path;
};

Shared& TheShared() {
  // Never deleted, so the mutex is still valid for calls made while the process shuts down.
  static Shared* shared = new Shared();
  return *shared;
}

}  // namespace

std::vector<CollimBaseData::Section> CollimBaseData::Loaded() {
  Shared& shared = TheShared();
  std::lock_guard<std::mutex> guard(shared.lock);
  return shared.loaded;
}

void CollimBaseData::Store(std::vector<Section> sections) {
  Shared& shared = TheShared();
  std::lock_guard<std::mutex> guard(shared.lock);
  // The swap allocates nothing, which matters because the loader stores from a destructor. The old
  // list is freed with the parameter, after the lock is released.
  shared.loaded.swap(sections);
}

std::string CollimBaseData::Path() {
  Shared& shared = TheShared();
  std::lock_guard<std::mutex> guard(shared.lock);
  return shared.path;
}

void CollimBaseData::SetPath(std::string path) {
  Shared& shared = TheShared();
  std::lock_guard<std::mutex> guard(shared.lock);
  shared.path = std::move(path);
}

std::optional<CollimBaseData::Section> CollimBaseData::Find(const std::string& id) {
  const std::string header = "[" + id + "]";
  Shared& shared = TheShared();
  std::lock_guard<std::mutex> guard(shared.lock);
  for (auto it = shared.loaded.rbegin(); it != shared.loaded.rend(); ++it)
    if (it->header == header) return *it;
  return std::nullopt;
}

}  // namespace yrel::hardware
