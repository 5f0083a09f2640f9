#pragma once

// Percentage chance that a beaten enemy can be purified, from the player's health: 100 minus the
// whole part of the health above 10, else 90; 100 without a player or its Health.
int GetPurificationChance();
