#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/SteppedEngine.h"

// Level files for the UI fixtures, written as the level reader expects them; every element gets
// a fresh uid.
namespace UiLevel
{
nlohmann::json Transform(float x, float y, float w, float h, float z = 0.0f);
nlohmann::json Component(const char* type, nlohmann::json extra = nlohmann::json::object());
nlohmann::json Object(const std::string& objectName, uint32_t spaceId, std::vector<nlohmann::json> components);
// A camera at (0, 0, 20) showing view (width, height) world units in the 1280 × 720 window; only
// the first space's camera clears.
nlohmann::json CameraObject(uint32_t spaceId, float viewWidth = 640.0f, float viewHeight = 360.0f);
nlohmann::json Space(const std::string& spaceName, uint32_t uid, bool enabled, std::vector<nlohmann::json> objects);
std::string Level(std::vector<nlohmann::json> spaces);
// A file of tests/fixtures.
std::string Fixture(const std::string& path);
// The player's generated skeleton (tools/spinegen) under the player's file name, held at start;
// edit may change its JSON first.
void AddPlayerSkeleton(SteppedEngine::Extras& extras, void (*edit)(nlohmann::json&) = nullptr);
} // namespace UiLevel
