/*
 * Turns channel types into the texts that name a track's parts, and channel names back into types.
 * The makers split the types into blocks and number each block afresh by subtracting an offset, so
 * one type gives matching names: 12 is Ch3, EF3, Pmt3, PH3, Amplifier3 and Integrator3. No state
 * is kept, so calls need no order.
 */
#include "automation/core/ChannelNames.h"

#include <cstring>
#include <string>

namespace kqv {
namespace {

CString Numbered(const char* word, LONG number) {
  CString text;
  text.Format("%s%ld", word, number);
  return text;
}

bool StartsWith(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

}  // namespace

LONG GetChannelTypeFromName(LPCSTR text) {
  const char* name = text ? text : "";
  const size_t length = std::strlen(name);
  if (length == 0) return 0;
  const char last = name[length - 1];
  // The prefixes must be tested before the single last letters: NDD alone ends in D and would
  // otherwise answer 19, as ChD does. NDD3 gives 20 + 1 = 21.
  if (StartsWith(name, "NDD")) return last >= '2' && last <= '4' ? 20 + (last - '2') : 0;
  if (StartsWith(name, "ChS")) {
    // ChS3 must be caught here and give 3, since the digit rule at the end would make it 12.
    if (length == 3) return 9;
    return last >= '1' && last <= '8' ? last - '0' : 0;
  }
  if (StartsWith(name, "TV")) {
    if (length == 2) return 23;
    return last == 'R' ? 24 : last == 'G' ? 25 : last == 'B' ? 26 : 0;
  }
  if (last == 'D') return 19;
  if (last == 'M') return 18;
  // Ch4 gives 10 + 3 = 13, which MakeChannelName turns back into Ch4 by 13 - 9.
  return last >= '1' && last <= '8' ? 10 + (last - '1') : 0;
}

CString MakeChannelName(LONG type) {
  if (type >= 1 && type <= 8) return Numbered("ChS", type);
  if (type == 9) return "ChS";
  if (type >= 10 && type <= 17) return Numbered("Ch", type - 9);
  if (type == 18) return "ChM";
  if (type == 19) return "ChD";
  if (type >= 20 && type <= 22) return Numbered("NDD", type - 18);
  if (type == 23) return "TV";
  if (type == 24) return "TVR";
  if (type == 25) return "TVG";
  if (type == 26) return "TVB";
  return CString();
}

CString MakeFilterSetName(LONG type) {
  if (type >= 10 && type <= 13) return Numbered("EF", type - 9);
  // This block counts on from 5: 19 gives NDD_EF5 and 22 gives NDD_EF8.
  if (type >= 19 && type <= 22) return Numbered("NDD_EF", type - 14);
  return CString();
}

CString MakePmtName(LONG type) {
  if (type >= 1 && type <= 9) return "PmtZOV1";
  if (type >= 10 && type <= 17) return Numbered("Pmt", type - 9);
  if (type == 18) return "PmtM";
  if (type == 19) return "PmtD";
  if (type >= 20 && type <= 22) return Numbered("NDD_Pmt", type - 14);
  return CString();
}

CString MakePinholeName(LONG type) {
  if (type >= 1 && type <= 9) return "PH1";
  if (type >= 10 && type <= 17) return Numbered("PH", type - 9);
  return CString();
}

CString MakeAmplifierName(LONG type) {
  if (type >= 10 && type <= 13) return Numbered("Amplifier", type - 9);
  return CString();
}

CString MakeIntegratorName(LONG type) {
  if (type >= 1 && type <= 8) return "IntegratorZOV";
  if (type >= 10 && type <= 17) return Numbered("Integrator", type - 9);
  if (type == 18) return "IntegratorM";
  if (type == 19) return "IntegratorD";
  // These give Integrator6 to Integrator8 without an NDD prefix, the same texts as types 15 to 17.
  if (type >= 20 && type <= 22) return Numbered("Integrator", type - 14);
  return CString();
}

CString MakeBeamSplitterName(LONG type) {
  // Two types share HT, so this name does not lead back to a single type.
  if (type == 10 || type == 22) return "HT";
  if (type >= 11 && type <= 13) return Numbered("NT", type - 10);
  if (type == 19) return "NDD_NT2";
  if (type == 20) return "FW1";
  if (type == 21) return "NDD_NT1";
  return CString();
}

CString MakeMonitorFilterSetName(LONG index) { return index == 1 ? "EF6" : "EF5"; }

CString MakeRatioChannelName(LONG number) {
  if (number == 50 || number == 51) return Numbered("R", number - 49);
  if (number >= 52 && number <= 59) return Numbered("RS", number - 51);
  return CString();
}

}  // namespace kqv
