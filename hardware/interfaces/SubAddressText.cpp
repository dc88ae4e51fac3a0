/*
 * Picks the number base from the form of the text, so "10" gives 10 but "010" gives 2; an empty
 * text gives 0.
 */
#include "hardware/interfaces/SubAddressText.h"

#include <cstdlib>

#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

int ParseSubAddressText(const std::string& raw) {
  const std::string text = CKqvObject::RemoveBlanks(raw);
  if (text.find_first_of("xX") != std::string::npos) return int(std::strtol(text.c_str(), nullptr, 16));
  if (text.size() < 3) return std::atoi(text.c_str());
  return int(std::strtol(text.c_str(), nullptr, 2));
}

}  // namespace yrel::hardware
