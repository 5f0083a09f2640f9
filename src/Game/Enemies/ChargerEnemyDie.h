#pragma once
#include "Game/Enemies/ChargerEnemyState.h"

// The death: 1.1 s of the death animation, then out of the group and the arena, the debris, the
// object destroyed and the machine emptied (after this Tick).
class ChargerEnemyDie : public ChargerEnemyState
{
    VORLUNE_TYPE(ChargerEnemyDie, "ChargerEnemyState")

public:
    static constexpr double kDeathSeconds = 1.1;

    ChargerEnemyDie() : ChargerEnemyState("ChargerEnemyDie") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;

    bool mDone = false;
};
