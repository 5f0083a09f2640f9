/*
 * Drops the debris before destroying the enemy whose position it needs.
 */
#include "Game/Enemies/BasicEnemyTicketDie.h"

void BasicEnemyTicketDie::Finish()
{
    BurstIntoDebris(false);
    DestroyEnemy();
}
