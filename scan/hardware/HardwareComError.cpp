/*
 * Builds the message that what() returns from the failed member, the HRESULT in hex and any server
 * description, and keeps those parts separately.
 */
#include "scan/hardware/HardwareComError.h"

#include <cstdio>

namespace {

std::string Message(HRESULT hr, const std::string& member, const std::string& description) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  std::string text = "The hardware server's " + member + " failed (" + code + ")";
  if (!description.empty()) text += ": " + description;
  return text;
}

}  // namespace

// The base is initialised before the members, so Message reads member and description before they
// are moved from.
CHardwareComError::CHardwareComError(HRESULT hr, std::string member, std::string source, std::string description)
    : std::runtime_error(Message(hr, member, description)), hr_(hr), member_(std::move(member)),
      source_(std::move(source)), description_(std::move(description)) {}
