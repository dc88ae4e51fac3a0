#pragma once
// What the session tests share: the message pump, and a session root made
// the way a client makes one.
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "interfaces/dataserver/IDarvo.h"
#include "platform/registry/Registry.h"
#include "platform/win/WinUser.h"

// Delivers every message waiting for this thread.
inline void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// A new session root through the application's class factory (one
// reference); null when the factory or the root cannot be had.
inline IDarvo* NewSessionRoot(CDarvoSessionApp& app) {
  IClassFactory* factory = nullptr;
  if (app.GetTemplateServer()->GetClassObject(CLSID_DarvoDocument, IID_IClassFactory,
                                              reinterpret_cast<void**>(&factory)) != S_OK ||
      !factory)
    return nullptr;
  IDarvo* darvo = nullptr;
  const HRESULT made = factory->CreateInstance(nullptr, IID_IDarvo, reinterpret_cast<void**>(&darvo));
  factory->Release();
  return made == S_OK ? darvo : nullptr;
}

// Removes every setting the programs of this vendor keep for the user (the
// session's options, the dialogs' places, ...), as a new user has none.
inline void ClearUserProfile() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH"); }
