/*
 * Answers the UI service's boxes and dialogs from two queues and sorts the recorded calls
 * afterwards. The constructor installs the responder; Boxes() and Dialogs() first move the newly
 * recorded calls into calls_, then take out their own kind and leave the rest there for the other
 * one.
 */
#include "configtool/testing/DialogScript.h"

#include <deque>
#include <memory>

namespace yrel::setarn::testing {

DialogScript::DialogScript(std::vector<platform::UiAnswer> dialogs, std::vector<int> boxes) {
  // Calls recorded before this script began are dropped, so the first Boxes() or Dialogs() does
  // not report them.
  platform::TakeUiCalls();
  // Held through shared pointers, so the lambda can pop from the queues and copies of it draw on
  // the same answers.
  auto dialogQueue = std::make_shared<std::deque<platform::UiAnswer>>(dialogs.begin(), dialogs.end());
  auto boxQueue = std::make_shared<std::deque<int>>(boxes.begin(), boxes.end());
  platform::SetUiResponder([dialogQueue, boxQueue](const platform::UiCall& call) {
    platform::UiAnswer answer;
    if (call.kind == platform::UiKind::Box) {
      answer.result = platform::DefaultMessageBoxAnswer(call.style);
      if (!boxQueue->empty()) {
        answer.result = boxQueue->front();
        boxQueue->pop_front();
      }
      return answer;
    }
    // A dialog asked after the list is used up gets result 0.
    answer.result = 0;
    if (!dialogQueue->empty()) {
      answer = dialogQueue->front();
      dialogQueue->pop_front();
    }
    return answer;
  });
}

DialogScript::~DialogScript() { platform::ClearUiScript(); }

void DialogScript::Take() {
  for (auto& call : platform::TakeUiCalls()) calls_.push_back(std::move(call));
}

std::vector<std::string> DialogScript::Boxes() {
  Take();
  std::vector<std::string> texts;
  std::vector<platform::UiCall> rest;
  for (auto& call : calls_) {
    if (call.kind == platform::UiKind::Box)
      texts.push_back(call.text + "|" + call.caption);
    else
      rest.push_back(std::move(call));
  }
  calls_ = std::move(rest);
  return texts;
}

std::vector<std::string> DialogScript::Dialogs() {
  Take();
  std::vector<std::string> captions;
  std::vector<platform::UiCall> rest;
  for (auto& call : calls_) {
    if (call.kind == platform::UiKind::Dialog)
      captions.push_back(call.caption);
    else
      rest.push_back(std::move(call));
  }
  calls_ = std::move(rest);
  return captions;
}

}  // namespace yrel::setarn::testing
