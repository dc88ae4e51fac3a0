#include "hardware/light/CmdLaserFactory.h"

#include "hardware/light/CmdLaserArKr.h"
#include "hardware/light/CmdLaserArgon.h"
#include "hardware/light/CmdLaserChameleon.h"
#include "hardware/light/CmdLaserDiode.h"
#include "hardware/light/CmdLaserEnterprise.h"
#include "hardware/light/CmdLaserFiber.h"
#include "hardware/light/CmdLaserMaiTai.h"
#include "hardware/light/CmdLaserMultiFreq.h"
#include "hardware/light/CmdLaserVitesse.h"
#include "hardware/light/CmdLaserYAG.h"

namespace yrel::hardware {

namespace {

template <class Command>
std::unique_ptr<CCmdLaser> Make(bool simulated) {
  return std::make_unique<Command>(simulated);
}

struct Kind {
  long kind;
  std::unique_ptr<CCmdLaser> (*make)(bool);
};

const Kind kKinds[] = {
    {527, Make<CCmdLaserEnterprise>}, {528, Make<CCmdLaserYAG>},     {529, Make<CCmdLaserFiber>},
    {530, Make<CCmdLaserHeNe>},       {531, Make<CCmdLaserArKr>},    {532, Make<CCmdLaserArgon>},
    {535, Make<CCmdLaserMultiFreq>},  {550, Make<CCmdLaserVitesse>}, {563, Make<CCmdLaserMaiTai>},
    {579, Make<CCmdLaserChameleon>},  {580, Make<CCmdLaserDiode>},
};

}  // namespace

std::unique_ptr<CCmdLaser> MakeLaserCommand(long kind, bool simulated) {
  for (const Kind& k : kKinds)
    if (k.kind == kind) return k.make(simulated);
  return nullptr;
}

bool IsLaserKind(long kind) {
  for (const Kind& k : kKinds)
    if (k.kind == kind) return true;
  return false;
}

}  // namespace yrel::hardware
