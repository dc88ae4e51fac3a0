#pragma once
// The live automation faces of one kind, so that a dispatch a client hands
// back (a source to copy, a beam path to take over) is known as one of this
// server's objects, or refused, without trusting its type. A face adds
// itself when made and removes itself when it goes.
//
// Threads: the thread of the automation calls.
#include <set>

#include "platform/com/Com.h"

template <class Face>
class CFcsFaceRegistry {
 public:
  static void Add(Face* face) { Faces().insert(face); }
  static void Remove(Face* face) { Faces().erase(face); }
  // The face whose identity is the object's; null for any other object.
  static Face* Find(IDispatch* object) {
    if (!object) return nullptr;
    IUnknown* identity = nullptr;
    if (FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))) || !identity) return nullptr;
    Face* found = nullptr;
    for (Face* face : Faces()) {
      IUnknown* own = nullptr;
      if (SUCCEEDED(face->InternalQueryInterface(&IID_IUnknown, reinterpret_cast<void**>(&own))) && own) {
        if (own == identity) found = face;
        own->Release();
      }
    }
    identity->Release();
    return found;
  }

 private:
  static std::set<Face*>& Faces() {
    static std::set<Face*> faces;
    return faces;
  }
};
