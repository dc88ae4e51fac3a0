#include "dataserver/camera/DezirevSettings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr DWORD kInvalidReadParameters = 0x12000CF7;
constexpr DWORD kCannotOpen = 0x13100CA5;
constexpr DWORD kCannotRead = 0x13100D89;
constexpr DWORD kNotAParameterFile = 0x13000D2B;
constexpr DWORD kLowMemory = 0x13000D1D;
constexpr DWORD kNoConfigurationName = 0x13000D3E;
constexpr DWORD kCannotWriteParameters = 0x13000CB2;
constexpr DWORD kCannotWriteFile = 0x13100D9C;
constexpr DWORD kOverwriteQuestion = 0x65000CBB;  // Yes / No

constexpr const char* kSection = "Dezirev";
constexpr const char* kMagnificationKey = "AdaptorMagnification";

int32_t ReadInt(const std::vector<char>& bytes, size_t offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return static_cast<int32_t>(v);
}

void AppendInt(std::string& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

DezirevSettings::DezirevSettings()
    : adaptorMagnification(GetProfileDouble(kSection, kMagnificationKey, 1.0, 0.1, 10.0)) {}

DezirevSettings::~DezirevSettings() { WriteProfileDouble(kSection, kMagnificationKey, adaptorMagnification, 6); }

void DezirevSettings::CopyValuesFrom(const DezirevSettings& other) {
  name = other.name;
  reserved1 = other.reserved1, reserved2 = other.reserved2, reserved3 = other.reserved3;
  sizeX = other.sizeX, sizeY = other.sizeY, binning = other.binning;
  minimumLevel = other.minimumLevel, maximumLevel = other.maximumLevel;
  darkReference = other.darkReference, lightReference = other.lightReference;
  exposureTime = other.exposureTime;
  adaptorMagnification = other.adaptorMagnification;
}

BOOL DezirevSettings::ReadConfigurationFile(const char* path, BOOL silent) {
  if (!path) {
    ReportMessage(SilentIf(kInvalidReadParameters, silent));
    return FALSE;
  }
  filePath = path;
  HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ReportMessage(SilentIf(kCannotOpen, silent), path);
    return FALSE;
  }
  const DWORD size = GetFileSize(file, nullptr);
  std::vector<char> bytes(size == INVALID_FILE_SIZE ? 0 : size);
  DWORD read = 0;
  const BOOL ok = size != INVALID_FILE_SIZE &&
                  (bytes.empty() || (ReadFile(file, bytes.data(), size, &read, nullptr) && read == size));
  CloseHandle(file);
  if (!ok) {
    ReportMessage(SilentIf(kCannotRead, silent), path);
    return FALSE;
  }
  return ParseConfiguration(bytes.data(), bytes.size(), path, silent);
}

BOOL DezirevSettings::ParseConfiguration(const char* data, size_t size, const char* path, BOOL silent) {
  const std::vector<char> bytes(data, data + size);
  // Sizes in 64 bits: no stated name length wraps past the file's end.
  const uint64_t length = bytes.size();
  if (length < kHeaderLength + 5 || bytes[kHeaderLength] != 0) {
    ReportMessage(SilentIf(kNotAParameterFile, silent), path);
    return FALSE;
  }
  const uint64_t nameLength = static_cast<uint32_t>(ReadInt(bytes, kHeaderLength + 1));
  if (length < 61 + nameLength) {
    ReportMessage(SilentIf(kNotAParameterFile, silent), path);
    return FALSE;
  }
  name.assign(bytes.data() + kHeaderLength + 5, static_cast<size_t>(nameLength));
  if (length < 97 + nameLength) {
    ReportMessage(SilentIf(kNotAParameterFile, silent), path);
    return FALSE;
  }
  const size_t values = static_cast<size_t>(kHeaderLength + 6 + nameLength);
  auto value = [&](int index) { return ReadInt(bytes, values + 4 * static_cast<size_t>(index)); };
  sizeX = std::clamp(value(0), 1, 1317);
  sizeY = std::clamp(value(1), 10, 1035);
  reserved1 = std::clamp(value(2), 10, 30000);
  reserved2 = std::clamp(value(3), 10, 30000);
  binning = std::clamp(value(4), 1, 16);
  minimumLevel = std::clamp(value(5), 0, 4095);
  maximumLevel = std::clamp(value(6), 0, 4095);
  exposureTime = std::clamp(value(7), 10, 30000);
  darkReference = value(8);
  lightReference = value(9);
  reserved3 = value(10);
  return TRUE;
}

std::string DezirevSettings::Serialize() const {
  std::string out(kHeader, kHeaderLength);
  out.push_back('\0');
  AppendInt(out, static_cast<int32_t>(name.size()));
  out += name;
  out.push_back('\0');
  for (int v : {sizeX, sizeY, reserved1, reserved2, binning, minimumLevel, maximumLevel, exposureTime, darkReference,
                lightReference, reserved3})
    AppendInt(out, v);
  return out;
}

BOOL DezirevSettings::WriteConfigurationFile(const char* newName, BOOL isNew, BOOL silent) {
  if (newName) name = newName;
  CSafeString pattern;
  if (!GetDefaultCameraConfigurationPath(pattern)) {
    ReportMessage(SilentIf(kLowMemory, silent));
    return FALSE;
  }
  if (name.empty()) {
    ReportMessage(SilentIf(kNoConfigurationName, silent));
    return FALSE;
  }
  if (isNew || filePath.empty()) {
    CSafeString unique;
    if (!MakeUniqueFileName(unique, pattern, ".ziz", name.c_str())) {
      ReportMessage(SilentIf(kCannotWriteParameters, silent));
      return FALSE;
    }
    filePath = static_cast<const char*>(unique);
  } else if (ReportMessage(SilentIf(kOverwriteQuestion, silent), name.c_str()) != IDYES) {
    return FALSE;
  }
  HANDLE file = CreateFileA(filePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ReportMessage(SilentIf(kCannotOpen, silent), filePath.c_str());
    return FALSE;
  }
  const std::string bytes = Serialize();
  DWORD written = 0;
  const BOOL ok = SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
                  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(file);
  if (!ok) {
    ReportMessage(SilentIf(kCannotWriteFile, silent), filePath.c_str());
    return FALSE;
  }
  return TRUE;
}
