#pragma once
#include "Engine/TransformData.h"

class Collider;

// The world box of a collider: centre, size (its local scale times the parent's world scale) and
// angle. Before the collider is hung below its owner (colliders start after the brains that look
// for obstacles at the start of the level) the owner's transform stands in as the parent.
TransformData ObstacleBox(const Collider& collider);
