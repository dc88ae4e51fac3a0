/*
 * Makes the stand object, attaches it to the boot context and only then sets its state to 201.
 */
#include "hardware/microscope/MicroscopeBoot.h"

namespace yrel::hardware {

void MicroscopeBoot::CreateObjects(BootContext& context) {
  microscope_ = std::make_unique<CMicroscope>();
  microscope_->AttachSystem(context.dummyBoot);
  microscope_->SetState(201);
}

}  // namespace yrel::hardware
