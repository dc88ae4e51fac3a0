#include "hardware/core/ErrorHandler.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "hardware/core/KetraApp.h"
#include "hardware/core/ServerWindow.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Clock.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/WinError.h"
#include "platform/registry/Registry.h"

namespace yrel::hardware {
namespace {

const std::string kDashes(64, '-');

std::string Now(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  char text[128];
  std::strftime(text, sizeof(text), format, &local);
  return text;
}

void WriteStartTimes() {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Gorm Kvist Pelm GmbH\\Ketra", 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  auto write = [key](const char* name, const std::string& value) {
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), DWORD(value.size()));
  };
  DWORD size = 0, type = 0;
  if (RegQueryValueExA(key, "Day", nullptr, &type, nullptr, &size) != ERROR_SUCCESS) write("Day", Now("%d.%m.%Y"));
  write("KqvStartTime", Now("%d.%m.%Y %H %M"));
  RegCloseKey(key);
}

// Keeps the last lines of an overlong log: the kept lines go to a file beside
// it, which then replaces it in one rename.
void TrimLog(const std::string& path) {
  std::ifstream in(path);
  if (!in) return;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  in.close();
  if (lines.size() <= CErrorHandler::kTrimAbove) return;
  std::string kept;
  for (size_t i = lines.size() - CErrorHandler::kKeepLines; i < lines.size(); ++i) kept += lines[i] + '\n';
  yrel::platform::WriteFileAtomically(path, kept);
}

}  // namespace

std::string CErrorHandler::LogPath() { return yrel::platform::ProgramFolder() + "/Error.log"; }

CErrorHandler::CErrorHandler() : dialog_(std::make_unique<CErrorLogDialog>()) {
  WriteStartTimes();
  const std::string path = LogPath();
  TrimLog(path);
  std::error_code error;
  lengthBeforeRun_ = std::filesystem::exists(path, error) ? std::filesystem::file_size(path, error) : 0;
  std::ofstream out(path, std::ios::app);
  out << "\n*** Error Log  KQV7 Ketra-Version: " << KetraApplication::VersionText() << " *** \n"
      << Now("%A, %d.%m.%Y %H:%M:%S") << '\n'
      << kDashes << "\n\n";
  createdMs_ = GetTickCount64();
}

CErrorHandler::~CErrorHandler() {
  std::lock_guard<std::mutex> guard(lock_);
  const std::string path = LogPath();
  if (errors_ > 0) {
    std::ofstream out(path, std::ios::app);
    out << errors_ << " Errors\n\n";
  } else {
    std::error_code error;
    std::filesystem::resize_file(path, lengthBeforeRun_, error);
  }
}

void CErrorHandler::Report(const std::string& object, const std::string& text) {
  // A report that names no object is the server's own.
  if (!ReportsSuppressed()) LogError(object.empty() ? "CKqv" : object, text);
}

void CErrorHandler::LogError(const std::string& object, const std::string& text) {
  std::vector<std::string> lines;
  try {
    lines.push_back("Object: " + object);
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
  } catch (...) {
    lines.assign(1, "Error in Error Handler with passed string");
  }
  std::lock_guard<std::mutex> guard(lock_);
  ++errors_;
  Flush(lines);
}

void CErrorHandler::Flush(const std::vector<std::string>& lines) {
  std::ofstream out(LogPath(), std::ios::app);
  char ticks[32];
  std::snprintf(ticks, sizeof(ticks), " Ticks: %d", int(GetTickCount64() - createdMs_));
  out << "Time: " << Now("%H:%M:%S") << ticks << '\n';
  for (const std::string& line : lines) out << line << '\n';
  out << kDashes << '\n';
  if (show_ && dialog_) dialog_->Append(lines, kDashes);
}

}  // namespace yrel::hardware
