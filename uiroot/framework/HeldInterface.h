#pragma once
// Counted interface pointers the root and its groups hold as plain members.
namespace frontis {

// Releases what is held and forgets it.
template <class I>
void ReleaseHeld(I*& held) {
  if (held) held->Release();
  held = nullptr;
}

// Holds `given` (one more reference) in place of what was held.
template <class I>
void KeepHeld(I*& held, I* given) {
  if (given) given->AddRef();
  if (held) held->Release();
  held = given;
}

}  // namespace frontis
