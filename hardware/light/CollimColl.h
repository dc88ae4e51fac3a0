/*
 * Declares the overridable operations of a collimator and its pinhole Z drive, most of them in two
 * forms: an integer value and a floating-point position. Clients reach them through a base
 * reference, so a call made on the general type ends in the override of the concrete device.
 */
#pragma once
// CCollimColl: the collimator kind's base (table "Ketra Collimators"). Its
// operations report the missing override and answer 0, -1 or -1.0;
// CCollim supplies them.
#include <string>

#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CCollimColl : public CKqvObject {
 public:
  // A derived class passes its own name up to CKqvObject.
  explicit CCollimColl(std::string className = "CCollimColl") : CKqvObject(std::move(className)) {}

  virtual bool RebootDevice();
  virtual bool Busy();
  virtual bool WriteValue(long);
  // The reading leaves by reference, which keeps the bool free for the outcome; Value() has just
  // its return value.
  virtual bool ReadValue(long&);
  virtual bool ReadPosition(double&);
  virtual bool WritePosition(double);
  virtual long ValueMax();
  virtual long ValueMin();
  virtual double PositionMin();
  virtual double PositionMax();
  virtual long DefaultValue();
  virtual void SetDefaultValue(long);
  virtual void SetValue(long);
  virtual long Value();
  virtual double Position();
  virtual void SetPosition(double);
  virtual bool GoToDefaultPos();
  virtual long PH1ZDefault();
  virtual std::string ServoName();
  virtual bool StoreValueAsDefault();
  virtual double MaxZPosition();
  virtual double MinZPosition();
  virtual double FocalLengthPinhole();
  virtual double FocalLengthCollimator();
  virtual double PH1ZPosition();
  virtual bool SetPH1ZPosition(double);
  virtual long PH1ZValue();
  virtual bool SetPH1ZValue(long);
};

}  // namespace yrel::hardware
