#pragma once
#include <glm/vec4.hpp>

#include "Game/Enemies/BasicEnemyTicketState.h"

// Taking a hit: the red tint, the damage, the knock-back; the ticket is taken over once it ends.
// A beaten member leaves its group before its death or purification.
class BasicEnemyTicketReset : public BasicEnemyTicketState
{
    VORLUNE_TYPE(BasicEnemyTicketReset, "BasicEnemyTicketState")

public:
    BasicEnemyTicketReset() : BasicEnemyTicketState("Reset") {}

    void Initialize() override;
    void Enter() override;
    void Update() override;
    void Exit() override;

    float mKnockbackSpeed = 0.0f;
    glm::vec4 mSavedColor{1.0f, 1.0f, 1.0f, 1.0f};
};
