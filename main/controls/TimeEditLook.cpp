// The Time Edit kind: an edit field showing its command's value, a time in
// seconds, as hours, minutes and seconds ("0:01:30"); what a user types there
// ("1:30", "0:01:30", "90" or "2.5") becomes the command's value.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "main/controls/ControlLook.h"
#include "platform/win/Controls.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"

namespace {

class CTimeEditLook : public CControlLook {
 public:
  HWND Create(HWND host, int id, const std::string& caption, int width, int height) override {
    edit_ = CreateWindowExA(0, "EDIT", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                            0, 0, width, height, host, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                            nullptr);
    return edit_;
  }
  void Show() override {
    if (!Bound()) return;
    const std::optional<double> seconds = DoubleValue();
    SetWindowTextA(edit_, seconds ? FormatTime(*seconds).c_str() : StringValue().c_str());
  }
  bool OnNotify(UINT message, UINT code) override {
    if (message != WM_COMMAND || code != EN_KILLFOCUS) return false;
    return TakeTypedValue();
  }
  bool TakeTypedValue() override {
    if (!Bound()) return false;
    char text[128] = {};
    GetWindowTextA(edit_, text, sizeof text);
    if (const std::optional<double> seconds = ParseTime(text)) SetValueInRange(distributor_, handle_, *seconds);
    Show();  // the time the command holds, also after a refused one
    return true;
  }

 private:
  HWND edit_ = nullptr;
};

}  // namespace

std::string FormatTime(double seconds) {
  const bool negative = seconds < 0;
  // Tenths are shown only where the time has them.
  const long long tenths = std::llround(std::fabs(seconds) * 10);
  const long long whole = tenths / 10;
  char text[64];
  std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld", negative && tenths ? "-" : "", whole / 3600,
                whole / 60 % 60, whole % 60);
  std::string result = text;
  if (tenths % 10) result += "." + std::to_string(tenths % 10);
  return result;
}

std::optional<double> ParseTime(const std::string& text) {
  // Up to three fields, hours:minutes:seconds, the last one with a fraction;
  // the fields after the first stay below 60.
  double total = 0;
  size_t fields = 0, at = 0;
  while (true) {
    const size_t colon = text.find(':', at);
    const std::string field = text.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
    const bool last = colon == std::string::npos;
    char* end = nullptr;
    const double value = std::strtod(field.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (field.empty() || !end || *end || value < 0 || !std::isfinite(value)) return std::nullopt;
    if (!last && value != std::floor(value)) return std::nullopt;
    if (fields > 0 && value >= 60) return std::nullopt;
    total = total * 60 + value;
    if (++fields > 3) return std::nullopt;
    if (last) break;
    at = colon + 1;
  }
  return total;
}

std::unique_ptr<CControlLook> MakeTimeEditLook() { return std::make_unique<CTimeEditLook>(); }
