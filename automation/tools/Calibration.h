#pragma once
// CCalibration: the scanner calibration's wrapper, bound to the root object
// (it keeps the root's site and the application's services). Its
// calibration work comes with the calibration object.
//
// Owner: the root object. Threads: the host's main thread.
#include "automation/core/KqvBase.h"

class CKqvInterface;
class CKqvServices;

class CCalibration : public CKqvBase {
 public:
  CCalibration() { CCalibration::Initialize(); }
  BOOL Bind(CKqvInterface* root, CKqvServices* application);
  void Unbind();
  CKqvInterface* GetRoot() const { return root_; }
  void Initialize() override;

 private:
  CKqvInterface* root_ = nullptr;
  CKqvServices* application_ = nullptr;
};
