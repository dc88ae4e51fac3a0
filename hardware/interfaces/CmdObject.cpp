#include "hardware/interfaces/CmdObject.h"

#include "hardware/core/AnswerNumbers.h"

namespace yrel::hardware {

void CCmdObject::SetInterface(CInterfaces* link, int subAddress, void* data, double intervalMs) {
  link_ = link;
  subAddress_ = subAddress;
  data_ = data;
  intervalMs_ = intervalMs;
  if (link_ && intervalMs_ != 0) {
    link_->SetNodeMinInterval(subAddress_, intervalMs_);
    link_->SetNodeTimestamp(subAddress_, 0);
  }
}

bool CCmdObject::IsHwAccessible() {
  ReportBaseClassCall("CCmdObject", "IsHwAccessible");
  return false;
}

std::string CCmdObject::TakeLastNodeError() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  std::string text;
  text.swap(lastNodeError_);
  return text;
}

bool CCmdObject::CheckNodeError(std::string* text, bool count, bool report) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (errorRead_) return true;
  if (!text) return false;
  if (!link_) {
    ReportErrorCode(211);
    return false;
  }
  if (link_->Kind() != 501) return true;
  std::string errorByte;
  const bool ok = link_->SendCmdWait4Answer("Eb\r", errorByte);
  if (ok && AnswerToLong(errorByte) != 0) {
    if (count) ++errorByteReads_;
    std::string status;
    link_->SendCmdWait4Answer("Fs\r", status);
    if (count) {
      ++statusReads_;
      ++total_;
    }
    *text = errorByte + status;
    lastNodeError_ = errorByte + " " + link_->DecodeFaultAnswer(status) + " ";
    if (report) ReportError("Error byte: " + lastNodeError_);
  }
  return ok;
}

void CCmdObject::AfterCommand(bool count) {
  if (!CInterfaces::ReadEbEnabled()) return;
  std::string text;
  CheckNodeError(&text, count, true);
  errorRead_ = true;
}

bool CCmdObject::Exchange(const std::string& command, std::string* answer) {
  if (!link_) {
    ReportErrorCode(211);
    return false;
  }
  std::lock_guard<std::recursive_mutex> guard(lock_);
  errorRead_ = false;
  link_->WaitNodeInterval(subAddress_);
  bool ok = false;
  if (answer) {
    ok = link_->SendCmdWait4Answer(command, *answer);
  } else {
    ok = link_->SendCmd(command);
    link_->MarkNodeTime(subAddress_);
  }
  AfterCommand(!answer);
  return ok;
}

bool CCmdObject::SendCommand(const std::string& command) { return Exchange(command, nullptr); }

bool CCmdObject::QueryCommand(const std::string& command, std::string& answer) { return Exchange(command, &answer); }

}  // namespace yrel::hardware
