#pragma once
// CScanOptions: the integration-time options of the current user, kept in
// the registry under the scan controller's settings key: whether the
// integration time is the longest the integrators allow, and the default
// ratio of integration time to pixel period (0..1).
//
// Stateless; any thread (the registry layer serialises).
class CScanOptions {
 public:
  static constexpr const char* kSettingsPath = "Registry\\User\\Software\\Gorm Kvist Pelm GmbH\\Ketra\\";

  // 1 and 0.7 when nothing is stored.
  static int ReadUseMaximumPossibleIntegrationTime();
  static double ReadDefaultIntegrationTimeRatio();
  static bool WriteUseMaximumPossibleIntegrationTime(int use);
  static bool WriteDefaultIntegrationTimeRatio(double ratio);
};
