#pragma once
#include <functional>
#include <string>
#include <vector>

// Small ImGui building blocks of the editor's windows and of some inspectors, and the fixed-size
// name buffers that ImGui combos take as their item lists. ImGui ones need an ImGui frame.

// Bytes of every name buffer and of the text buffers handed to InputTextWithApply.
constexpr int kEditorNameBufferSize = 64;

// A disabled "(?)" whose tooltip, while it is hovered, shows text wrapped at 35 font sizes.
void HelpMarker(const char* text);
// A text field on a 64-byte buffer with an "Apply" button beside it, in two columns under an id
// scope named by the label, back to one column after. True in the frame "Apply" was pressed; the
// buffer is left as typed.
bool InputTextWithApply(const char* label, char* buffer);
void ClearBuffer64(char* buffer);
// A text field on a 64-byte buffer and a button below it: pressed with a text, create gets the
// text and the buffer is cleared; an empty text does nothing.
void TextFieldWithCreate(const char* label, char* buffer, const char* button, const std::function<void(const char*)>& create);

// One zero-filled 64-byte buffer per name, in list order, each holding at most its first 63
// characters; null for an empty list. Freed with FreeNameArray and the same count.
char** MakeNameArray(const std::vector<std::string>& names);
// Frees count buffers, then the array; nothing for null.
void FreeNameArray(char** array, int count);
