#pragma once

// The pause stops exactly one sound: the main one of the "Camera" object in the scene's first
// space. Nothing happens when that object, its emitter or a playing channel is missing.
void SetCameraSoundPaused(bool paused);
