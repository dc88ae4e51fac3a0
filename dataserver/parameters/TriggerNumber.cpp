/*
 * Compares the text with a fixed table of names; the matching index plus one is the answer.
 */
#include "dataserver/parameters/TriggerNumber.h"

#include <strings.h>

long GetTriggerNumber(const char* text) {
  static const char* const kNames[] = {"Trigger1", "Trigger2", "Trigger3", "Trigger4"};
  if (text == nullptr) return 0;
  for (long i = 0; i < 4; ++i)
    if (strcasecmp(text, kNames[i]) == 0) return i + 1;
  return 0;
}
