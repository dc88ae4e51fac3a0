#include "hardware/interfaces/CanTraceSettings.h"

#include <mutex>

namespace yrel::hardware {

struct CanTraceSettings::State {
  mutable std::mutex lock;
  long mode = 0, flags = 0;
  bool logOn = false;
  std::string node = "All", text;
};

CanTraceSettings& CanTraceSettings::Instance() {
  static CanTraceSettings* settings = new CanTraceSettings();
  return *settings;
}

CanTraceSettings::State& CanTraceSettings::state() const {
  static State* state = new State();
  return *state;
}

void CanTraceSettings::SetMode(long mode) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().mode = mode;
}

long CanTraceSettings::Mode() const {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().mode;
}

void CanTraceSettings::SetFlags(long flags) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().flags = flags;
  state().logOn = true;
}

long CanTraceSettings::Flags() const {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().flags;
}

void CanTraceSettings::ChangeFlags(long set, long clear) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().flags = (state().flags | set) & ~clear;
}

void CanTraceSettings::SwitchLogOn() {
  std::lock_guard<std::mutex> guard(state().lock);
  state().logOn = true;
}

bool CanTraceSettings::LogOn() const {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().logOn;
}

void CanTraceSettings::SetNode(const std::string& node) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().node = node;
}

std::string CanTraceSettings::Node() const {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().node;
}

void CanTraceSettings::Append(const std::string& text) {
  std::lock_guard<std::mutex> guard(state().lock);
  if (state().logOn) state().text += text;
}

std::string CanTraceSettings::Take() {
  std::lock_guard<std::mutex> guard(state().lock);
  std::string text;
  text.swap(state().text);
  return text;
}

}  // namespace yrel::hardware
