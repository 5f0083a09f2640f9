#pragma once
#include <string>

// Writes the menus' textures under <data>/Textures: labelled buttons, the check box pair, the
// resolution labels, the cursor, the volume bar's plus and minus, the controls and credits
// panels, the dialogue prompts and the HUD's life bar. False when one of them could not be written.
bool WriteMenuTextures(const std::string& data);

// Writes the purification prompts' key caps under <data>/Textures/Prompts, one per prompt
// archetype name.
bool WritePromptTextures(const std::string& data);

// Writes the tutorial's sign boards under <data>/Textures/Signs: each the move it teaches and its keys.
bool WriteSignTextures(const std::string& data);
