#pragma once

// An inspector row: the label as text, then one drag field per value ("X", "Y", "Z"; two or three)
// in columns, inside an ID scope named by the label. Speed 1, "%.3f"; min = max leaves them
// unbounded. changed, when given, is raised when a value changed this frame. True when an edit of
// one of the fields ended this frame.
bool DragColumns(const char* label, float* values, int count, float min, float max, bool* changed = nullptr);
