#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

// The main menu bar's popups ("Settings", "Editor Camera menu", "Collision Groups menu",
// "Collision Table menu", "TagsManagement"): each draws its popup while it is open. Their state
// between frames is kept in Menus. ImGui ones need an ImGui frame.

void ShowSettingsMenu();
void ShowEditorCameraMenu();
void ShowCollisionGroupsMenu();
void ShowCollisionTableMenu();
void ShowTagsManagement(const std::vector<std::string>& levelTags);
// The "Sound adjust" menu's volume sliders and mutes (not saved).
void ShowSoundAdjust();

// The camera menu's two speed fields; true in the frame the value changed.
bool CameraMoveVelocityField();
bool CameraRotateVelocityField();
// The stored rotate speed as the field shows it, and a shown value stored back (clamped to 1..20).
float ShownRotateSpeed(float stored);
float StoredRotateSpeed(float shown);

// The listed resolutions ("1280x720", "1600x900", "1920x1080"): the position of the size, -1
// when it is none of them; the preview of the "Resolutions" combo ("WxH" of the size when unlisted).
int32_t ResolutionIndex(const glm::vec2& size);
std::string ResolutionPreview(int32_t index, const glm::vec2& size);
// A stored policy's name; any other value works as Resolve and shows so.
const char* PolicyName(int32_t policy);
// Stores the policy chosen in the cell (A, B) under A | B, so (B, A) shows it too.
void ChoosePolicy(int32_t idA, int32_t idB, int32_t policy);
// The collision table cell (A, B): a combo on the policy under A | B, shared with (B, A). True when
// an entry was chosen.
bool PolicyCell(int32_t idA, int32_t idB);
