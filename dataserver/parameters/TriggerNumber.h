#pragma once
// "Trigger1" to "Trigger4" (any case) are trigger numbers 1 to 4; any other text, and none, is 0.
long GetTriggerNumber(const char* text);
