#pragma once
// CDarvoTemplateServer: the class factory of "Darvo.Document". Each new
// instance is a new session root of the session template, initialised for
// use through COM.
#include "platform/afx/OleTemplateServer.h"

class CDarvoTemplateServer : public COleTemplateServer {
 public:
  CCmdTarget* OnCreateObject() override;
};
