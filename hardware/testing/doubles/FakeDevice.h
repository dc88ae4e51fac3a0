#pragma once
// One device of the hardware server double's device tree, as a test fills
// it: its name, what its members answer and which of them fail.
//
// Answers are texts converted to the member's declared type. A member is
// answered by "member(arguments)" when that key exists, else by "member";
// the arguments are written as the call log writes them (texts as they are,
// numbers with %g, separated by ","). An out parameter k (0-based) is
// answered by "member(arguments)#k" or "member#k". A property put stores
// its value under the member's name. Unanswered members give 0 or empty.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/com/HResult.h"

namespace yrel::hardware::testing {

struct FakeDevice {
  std::string name;
  std::map<std::string, std::string> answers;
  // Members (by name, or "member(arguments)" for one call) that answer the
  // given HRESULT.
  std::map<std::string, HRESULT> failures;
  // Items the device hands out by argument: filters of a filter set by
  // their 1-based position ("1", "2" ...), objectives of a revolver by id.
  std::map<std::string, FakeDevice> children;
  // Members (by name) answered from their argument text, before any answer.
  std::map<std::string, std::function<std::string(const std::string& arguments)>> computed;
  // The bytes of each grab buffer a camera hands out, made when it is
  // handed out; unset: 64 zero bytes.
  std::function<std::vector<unsigned char>()> grabData;

  FakeDevice& Answer(const std::string& key, const std::string& value) {
    answers[key] = value;
    return *this;
  }
  FakeDevice& Filter(int position, const std::string& filterName, const std::string& transmission = "1") {
    FakeDevice& filter = children[std::to_string(position)];
    filter.name = filterName;
    filter.answers["dTransmission"] = transmission;
    return *this;
  }
};

}  // namespace yrel::hardware::testing
