#pragma once
// One call a scripted stand-in logged: its name and up to 20 numbers.
struct ScriptedCall {
  char name[24];
  int count;
  double numbers[20];
};
