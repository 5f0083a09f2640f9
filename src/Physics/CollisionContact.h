#pragma once
#include <glm/vec3.hpp>

class GameObject;

// One touch between two colliders' objects, as the pair tests fill it.
struct CollisionContact
{
    GameObject* a = nullptr; // owner of the first collider
    GameObject* b = nullptr; // owner of the second collider
    glm::vec3 point{0.0f, 0.0f, 0.0f};  // world coordinates
    glm::vec3 normal{0.0f, 0.0f, 0.0f}; // unit, from the first collider toward the second (z 0)
    float depth = 0.0f;                 // penetration along the normal; 0 or more when touching
};
