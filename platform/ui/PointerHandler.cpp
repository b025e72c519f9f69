/*
 * On hiding, asks the scene's UiSystem to cancel this handler's fingers.
 */
#include "PointerHandler.h"

#include "UiSystem.h"
#include "core/Scene.h"

namespace lj {

void PointerHandler::OnHide() {
    if (UiSystem* ui = GetScene().Service<UiSystem>()) ui->CancelFingersOf(*this);
}

} // namespace lj
