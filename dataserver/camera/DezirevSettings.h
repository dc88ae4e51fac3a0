#pragma once
// DezirevSettings: one set of camera settings, and a named configuration
// kept as a ".ziz" file in the camera configuration folder. The TV adaptor
// magnification belongs to the installation, not to a configuration: every
// record reads it from the profile when made and writes its own back when it
// goes.
//
// File layout (little-endian): the 47-character header, 0, the name's length
// L (32 bits), the name, 0, then eleven 32-bit values; 97 + L bytes.
#include <cstddef>
#include <string>

#include "platform/base/WinTypes.h"

struct DezirevSettings {
  static constexpr const char kHeader[] = "GK - KQV770 Camera Configuration , Version 1.00";
  static constexpr int kHeaderLength = 47;
  static constexpr int kValueCount = 11;

  DezirevSettings();
  ~DezirevSettings();
  DezirevSettings(const DezirevSettings&) = default;
  DezirevSettings& operator=(const DezirevSettings&) = default;

  // The values a configuration carries (all but file path and pixel pitch).
  void CopyValuesFrom(const DezirevSettings& other);
  // FALSE after reporting (silently with silent).
  BOOL ReadConfigurationFile(const char* path, BOOL silent);
  // The same from a file's bytes; path names the file in messages.
  BOOL ParseConfiguration(const char* data, size_t size, const char* path, BOOL silent);
  // name (may be null: the record's own); isNew writes a new unique file,
  // else the record's file after the overwrite question. FALSE after
  // reporting, or when the user keeps the old file.
  BOOL WriteConfigurationFile(const char* name, BOOL isNew, BOOL silent);
  // The file's bytes for the record.
  std::string Serialize() const;

  std::string name;
  std::string filePath;
  int reserved1 = 0, reserved2 = 0;
  int sizeX = 1317, sizeY = 1035;
  int binning = 1;
  int minimumLevel = 0, maximumLevel = 4095;
  int darkReference = 0, lightReference = 0;
  int reserved3 = 0;
  int exposureTime = 500;
  double pixelPitch = 6.8;
  double adaptorMagnification = 1.0;
};
