/*
 * Drives the RF driver by short serial exchanges and takes its state from the status text.
 * WriteValue sends a command, then its value, then asks for the status; ParseStatus stores what
 * comes back, so WriteFrequency and WritePower return the stored reading and not the request.
 * IsHwAccessible has to succeed first, since the setters return 0 until then.
 */
#include "hardware/light/CmdAAMOD1C.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace yrel::hardware {

bool CCmdAAMOD1C::IsHwAccessible() {
  SetAccessible(false);
  if (Simulated()) {
    SetAccessible(true);
    return true;
  }
  std::string answer;
  bool ok = QueryDriver("s", &answer, '?');
  // An empty first answer also counts as a miss and is asked for again.
  if (!ok || answer.empty()) ok = QueryDriver("s", &answer, '?');
  if (!ok) return false;
  SetAccessible(true);
  ParseStatus(answer);
  return Accessible();
}

// Each pass reads one line and stores it before asking goOn. For "L1  80.000 MHz P 22" the
// frequency starts four characters after "L" and ends before the blank in front of "MHz", giving
// 80.0, and the two characters after "P " give power 22.
void CCmdAAMOD1C::Parse(const std::string& text, bool (*goOn)(int line)) {
  size_t b = 0;
  while (b != std::string::npos) {
    const size_t c = text.find('L', b);
    if (c == std::string::npos) return;
    const size_t r = text.find("MHz", b);
    const size_t p = text.find('P', b);
    b = text.find('\n', b);
    // A newline ahead of the "L" belongs to an earlier line; the search restarts behind the "L" so
    // that the next pass does not read the same line again.
    if (b != std::string::npos && b < c) b = text.find('\n', c);
    if (r == std::string::npos || c + 1 >= text.size() || r <= c + 4) {
      ReportError("Can't read Frequency and Power");
      return;
    }
    // The one character after "L" as a number: anything but a digit is 0.
    const char digit = text[c + 1];
    const int line = std::isdigit(static_cast<unsigned char>(digit)) ? digit - '0' : 0;
    if (line > 6) {
      ReportError("Can't read Frequency and Power");
      return;
    }
    const double megahertz = std::atof(text.substr(c + 4, r - 1 - (c + 4)).c_str());
    const int power = p != std::string::npos && p + 2 < text.size() ? std::atoi(text.substr(p + 2, 2).c_str()) : 0;
    SetFrequency(megahertz);
    SetPower(power);
    // Line 0 is not one of the driver's lines: no line entry is filled.
    if (line >= 1) SetLine(line, megahertz, power);
    SetLastLine(line);
    if (!goOn(line)) return;
  }
}

void CCmdAAMOD1C::ParseStatus(const std::string& text) {
  // Goes past lines numbered 0 and stops after the first real one.
  Parse(text, [](int line) { return line < 1; });
}

double CCmdAAMOD1C::IncFrequency(bool up) {
  if (!Accessible() || Simulated()) return 0.0;
  std::string answer;
  // The number starts after the first character of the answer; a failed or too short answer leaves
  // the last known frequency, which is then returned.
  if (QueryDriver(up ? "6" : "4", &answer, '?') && answer.size() > 3) SetFrequency(std::atof(answer.c_str() + 1));
  return Frequency();
}

int CCmdAAMOD1C::IncPower(bool up) {
  if (!Accessible() || Simulated()) return 0;
  std::string answer;
  if (QueryDriver(up ? "8" : "2", &answer, '?') && answer.size() > 3) SetPower(std::atoi(answer.c_str() + 1));
  return Power();
}

// The order matters: the value may follow only once the driver has prompted with ">". Any failed
// step returns false before the status is parsed, leaving the stored settings as they were.
bool CCmdAAMOD1C::WriteValue(const char* command, const std::string& value) {
  std::string answer;
  if (!QueryDriver(command, &answer, '>')) return false;
  if (!QueryDriver(value, &answer, '?')) return false;
  if (!QueryDriver("s", &answer, '?')) return false;
  ParseStatus(answer);
  return true;
}

double CCmdAAMOD1C::WriteFrequency(double megahertz) {
  if (!Accessible()) return 0.0;
  if (Simulated()) return megahertz;
  char value[32];
  std::snprintf(value, sizeof value, "%.3lf\r", megahertz);
  WriteValue("f", value);
  return Frequency();
}

int CCmdAAMOD1C::WritePower(int power) {
  if (!Accessible()) return 0;
  if (Simulated()) return power;
  WriteValue("p", std::to_string(power) + "\r");
  return Power();
}

short CCmdAAMOD1C::WritePLLState(short state) {
  if (!Accessible() || Simulated()) return 0;
  WriteValue("o", std::to_string(state) + "\r");
  return PllState();
}

bool CCmdAAMOD1C::StoreData() {
  if (!Accessible() || Simulated()) return true;
  std::string answer;
  // A store that is not confirmed, or not answered at all, did not happen:
  // an unanswered store is not reported as done.
  if (!QueryDriver("e", &answer, '?')) return false;
  return answer.find("STR...") != std::string::npos;
}

}  // namespace yrel::hardware
