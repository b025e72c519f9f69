/*
 * Switches the box on whenever OnShow runs; MyBox must be set.
 */
#include "BoxLedge.h"

void BoxLedge::OnShow() { MyBox->SetActive(true); }
