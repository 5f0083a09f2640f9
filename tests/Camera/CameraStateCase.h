#pragma once
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class CameraMachine;
class CameraTestLevel;

// One row of a camera-state table: where camera, player and view start, what the row sets on the
// machine before the state is requested, and where the camera and view stand after n frames.
struct CameraStateCase
{
    const char* name;
    glm::vec3 camera;
    glm::vec2 player;
    glm::vec2 view;
    float transitionTime;
    std::function<void(CameraMachine&)> setUp;
    int frames;
    glm::vec3 expectedCamera;
    glm::vec2 expectedView;
    // Further checks on the machine after the frames, when the row has any.
    std::function<void(CameraMachine&)> check = {};
};

// Parks the machine in another state for a frame (so the next request enters the state afresh),
// clears any effect, places everything as the row says, requests the state and steps the frames.
void RunCameraStateCase(CameraTestLevel& level, const std::string& state, const CameraStateCase& row);
