/*
 * Lists the ways an adapter can create a device, gives each a depth format and picks one by index.
 * The steps run in that order, because the index refers to the list left after choices without a
 * depth format are dropped.
 */
#include "dataserver/render3d/direct3d/Direct3D8Choice.h"

#include <iterator>

#include "dataserver/foundation/ErrorRegistry.h"

std::vector<Direct3D8Choice> OfferedDirect3D8Choices(bool halCaps, bool halTransformAndLight, bool halPure,
                                                     bool referenceCaps) {
  std::vector<Direct3D8Choice> choices;
  if (halCaps) {
    if (halTransformAndLight)
      choices.push_back(
          {D3DDEVTYPE_HAL, DWORD(D3DCREATE_HARDWARE_VERTEXPROCESSING | (halPure ? D3DCREATE_PUREDEVICE : 0))});
    choices.push_back({D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING});
  }
  if (referenceCaps) choices.push_back({D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING});
  return choices;
}

void AssignDepthFormats(std::vector<Direct3D8Choice>* choices,
                        const std::function<bool(D3DDEVTYPE, D3DFORMAT)>& accepted) {
  static const D3DFORMAT kOrder[] = {D3DFMT_D32, D3DFMT_D16, D3DFMT_D24S8, D3DFMT_D15S1, D3DFMT_D24X8, D3DFMT_D24X4S4};
  std::vector<Direct3D8Choice> kept;
  for (Direct3D8Choice choice : *choices) {
    for (D3DFORMAT format : kOrder)
      if (accepted(choice.type, format)) {
        choice.depthFormat = format;
        kept.push_back(choice);
        // Stops at the first accepted format, so kOrder is a ranking and a choice is kept once at
        // most.
        break;
      }
  }
  choices->swap(kept);
}

// On an empty list the result is still index 0, so the caller must make sure there is at least one
// choice.
HRESULT ChooseDirect3D8Device(const std::vector<Direct3D8Choice>& choices, int kind, int* chosen) {
  struct Preference {
    DWORD behaviour;
    D3DDEVTYPE type;
  };
  constexpr DWORD kSoft = D3DCREATE_SOFTWARE_VERTEXPROCESSING, kMixed = D3DCREATE_MIXED_VERTEXPROCESSING,
                  kHard = D3DCREATE_HARDWARE_VERTEXPROCESSING;
  static const Preference kLists[3][4] = {
      {{kSoft, D3DDEVTYPE_REF}, {kSoft, D3DDEVTYPE_HAL}, {kMixed, D3DDEVTYPE_HAL}, {kHard, D3DDEVTYPE_HAL}},
      {{kSoft, D3DDEVTYPE_HAL}, {kMixed, D3DDEVTYPE_HAL}, {kHard, D3DDEVTYPE_HAL}, {kSoft, D3DDEVTYPE_REF}},
      {{kHard, D3DDEVTYPE_HAL}, {kMixed, D3DDEVTYPE_HAL}, {kSoft, D3DDEVTYPE_HAL}, {kSoft, D3DDEVTYPE_REF}},
  };
  if (kind < 0 || kind > 2) return RecordError(E_INVALIDARG);
  // The preference outranks the list order. The mask 0xE0 keeps the three vertex processing bits:
  // hardware with the pure flag is 0x50, which masks to 0x40 and matches kHard.
  for (const Preference& wanted : kLists[kind])
    for (size_t i = 0; i < choices.size(); ++i)
      if (choices[i].type == wanted.type && (choices[i].behaviour & 0xE0) == wanted.behaviour) {
        *chosen = static_cast<int>(i);
        return S_OK;
      }
  *chosen = 0;
  return S_OK;
}
