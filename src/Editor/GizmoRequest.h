#pragma once

// The editor's gizmo request: what the object-editing state asks for this frame and what it asked
// for before. Shared by the editing state and the inspectors.
struct GizmoRequest
{
    static constexpr int kNone = 0;
    static constexpr int kTransform = 2;

    static GizmoRequest& Get()
    {
        static GizmoRequest request;
        return request;
    }

    int mCurrent = kNone;
    int mPrevious = kNone;
};
