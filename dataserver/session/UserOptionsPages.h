#pragma once
// The sixteen pages of the "Settings" dialog as data: each control with its
// kind and the option it shows. The page templates are made from this
// table, and the dialog reads and writes the store through it.
#include <vector>

#include "dataserver/session/UserOptions.h"

inline constexpr UINT kUserOptionsTemplate = 3139;
inline constexpr int kUserOptionsTab = 2401;

struct UserOptionsControl {
  enum Kind { kCheck, kRadio, kEdit, kCombo, kButton, kSpin, kLabel, kColorButton };
  Kind kind;
  int id;
  const char* text;
  int integer = -1;  // CUserOptions::IntegerOption shown, or -1
  long value = 0;    // the option's value a radio button stands for
  int textOption = -1;  // CUserOptions::TextOption shown, or -1
};

struct UserOptionsPage {
  UINT templateId;
  const char* caption;
  std::vector<UserOptionsControl> controls;
};

// In tab order.
const std::vector<UserOptionsPage>& UserOptionsPages();
// Makes the host template and the page templates once.
void EnsureUserOptionsTemplates();
