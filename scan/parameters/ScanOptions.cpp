/*
 * Reads and writes the two integration-time options through a CRegistryPath made afresh in each
 * call and placed on the settings key by Settings; when that fails, a read gives 0 and a write
 * gives false.
 */
#include "scan/parameters/ScanOptions.h"

#include "dataserver/foundation/RegistryPath.h"

namespace {

constexpr const char* kUseMaximum = "UseMaximumPossibleIntegrationTime";
constexpr const char* kRatio = "IntegrationTimeRatio";

bool Settings(CRegistryPath& path) { return path.SetBasePath(CScanOptions::kSettingsPath) != 0; }

}  // namespace

int CScanOptions::ReadUseMaximumPossibleIntegrationTime() {
  CRegistryPath path;
  if (!Settings(path)) return 0;
  return static_cast<int>(path.ReadLong(nullptr, kUseMaximum, 1, 0, 1));
}

double CScanOptions::ReadDefaultIntegrationTimeRatio() {
  CRegistryPath path;
  if (!Settings(path)) return 0.0;
  return path.ReadDouble(nullptr, kRatio, 0.7, 0.0, 1.0);
}

bool CScanOptions::WriteUseMaximumPossibleIntegrationTime(int use) {
  CRegistryPath path;
  // Any nonzero value is stored as 1, which stays inside the 0 to 1 range the read passes.
  return Settings(path) && path.WriteLong(nullptr, kUseMaximum, use ? 1 : 0);
}

bool CScanOptions::WriteDefaultIntegrationTimeRatio(double ratio) {
  CRegistryPath path;
  return Settings(path) && path.WriteDouble(nullptr, kRatio, ratio, 6);
}
