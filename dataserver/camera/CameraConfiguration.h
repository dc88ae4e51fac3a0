#pragma once
// CCameraConfiguration: a named set of frame-grabber camera settings, and
// its ".ziz" file in the camera configuration folder ("DEZIREV" below the
// program's folder), which the other camera's configuration files share.
//
// File: the 61-character header text and a zero byte, then a binary
// parameter archive of one unnamed block of version 0x10000: five strings
// (name, path, reserved, camera, channel), the exposure time, five integers
// (offset X, offset Y, frame width, frame height, binning), automatic gain,
// SIM mode, thirteen doubles (levels and picture controls), then ten
// reserved strings, integers and doubles each. The header's characters are
// not compared; a file the archive cannot read is not a configuration.
//
// Owner: whoever holds it; one thread (the main thread).
#include <memory>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

class CParameterArchive;

class CCameraConfiguration {
 public:
  static constexpr char kHeader[] = "Gorm Kvist Pelm - KQV 770 Camera Configuration , Version 1.00";
  static constexpr int kHeaderLength = 61;
  static constexpr LONG kVersion = 0x10000;

  CCameraConfiguration() = default;
  CCameraConfiguration(const CCameraConfiguration&) = default;
  CCameraConfiguration& operator=(const CCameraConfiguration&) = default;

  // Every item of the file in the archive's direction; FALSE at the first
  // that fails.
  BOOL Exchange(CParameterArchive& archive);
  // FALSE after the message (none when silent).
  BOOL Read(const char* fileName, BOOL silent);
  // The record's values from a file's bytes; fileName names it in messages.
  BOOL ReadBytes(const BYTE* bytes, size_t size, const char* fileName, BOOL silent);
  // asNew: a new unique file named after `name` in the configuration folder;
  // else over the record's own file after the overwrite question (No: TRUE,
  // nothing written). The previous file stays whole when writing fails.
  BOOL Write(const char* name, BOOL asNew, BOOL silent);
  // The file's bytes for the record; empty when memory ran out.
  std::vector<BYTE> Serialize();

  CSafeString name;
  CSafeString path;
  CSafeString reservedText;
  CSafeString camera;
  CSafeString channel;
  double exposureTime = 0.04;  // seconds
  int offsetX = 0, offsetY = 0;
  int frameWidth = 2048, frameHeight = 2048;  // camera pixels
  int binning = 1;
  double minimumLevel = 0.0, maximumLevel = 65535.0;
  double redContrast = 0.5, redBrightness = 0.5, greenContrast = 0.5, greenBrightness = 0.5;
  double blueContrast = 0.5, blueBrightness = 0.5, hue = 0.5, saturation = 0.5;
  double contrast = 0.5, brightness = 0.5, inputGain = 0.5;
  int simMode = 0;  // 0 normal, 1 sectioned, 2 intensity
  int autoGain = 0;
};

// Every readable configuration in the folder, in the directory's order; a
// listed record's path is the file it was read from. FALSE after the message.
BOOL ListConfigurations(std::vector<std::unique_ptr<CCameraConfiguration>>& list);
// A name a configuration may be stored under: not empty of meaning, no
// separator, no "..", no drive.
BOOL IsStorableConfigurationName(const char* name);
