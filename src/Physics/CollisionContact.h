#pragma once
#include <glm/vec3.hpp>

class GameObject;

// One touch between two colliders' objects: where, along which unit normal (z 0, from the first
// collider toward the second) and how deep.
struct CollisionContact
{
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    glm::vec3 point{0.0f, 0.0f, 0.0f};
    glm::vec3 normal{0.0f, 0.0f, 0.0f};
    float depth = 0.0f;
};
