#pragma once
#include <string>

// The enemies' figures under <data>/Animations: the basic enemy (Basic), the ticketed basic enemy
// (BasicTicket), the charger, the turret standing (TurretEnemy) and hanging (TurretCeiling), the
// flyer, the gas toad, the training dummy (Decoy), the final boss and the purified forms
// (Purified/<Kind>Purified). True when all were written.
bool WriteFigures(const std::string& data);
