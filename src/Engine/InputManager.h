#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Core/IBase.h"
#include "Core/Singleton.h"

union SDL_Event;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

// The one reader of SDL's events. Update drains the queue at the start of a frame into plain
// state (keys by scancode, mouse buttons, the first controller's buttons and sticks); EndFrame
// copies it into the previous-frame state and applies the stick dead zone. Main thread only.
class InputManager : public IBase, public Singleton<InputManager>
{
    VORLUNE_TYPE(InputManager, "IBase")
    friend Singleton<InputManager>;

public:
    static constexpr int kKeyCount = 512;
    static constexpr int kMouseButtonCount = 5; // 1 left, 2 middle, 3 right, 4 first extra
    static constexpr int kPadButtonCount = 15;
    // Stick values from -4999 to 4999 read 0 after the frame in which they arrived.
    static constexpr int32_t kDeadZone = 5000;
    // The predicates count a stick as pushed strictly beyond this.
    static constexpr int32_t kStickThreshold = 20000;

    // Starts SDL's game-controller subsystem (once until CloseControllers); false on an SDL error.
    bool InitControllers();
    // Closes every opened controller, last opened first, and gives back the subsystem.
    void CloseControllers();
    void Update();
    void EndFrame();

    // Pressed: down now, up at the end of the last frame. Held: down in both. Released: the reverse.
    // An index outside the arrays reads as up.
    bool IsKeyPressed(int scancode) const;
    bool IsKeyHeld(int scancode) const;
    bool IsMousePressed(int button) const;
    bool IsMouseHeld(int button) const;
    bool IsMouseReleased(int button) const;
    bool IsPadButtonPressed(int button) const;
    bool IsPadButtonHeld(int button) const;
    void GetLeftStick(int& x, int& y) const;
    // Pixels from the window centre, y up.
    glm::vec2 GetMousePosition() const;

    // Where a file dropped on the window is loaded from: "./data/Textures/" and what follows the
    // path's "Textures" folder, for a path with a "data" in it; empty when the drop is ignored.
    static std::string DroppedTexturePath(const std::string& droppedPath);

    bool mPadUsedLast = false; // the last input event came from the controller
    bool mKeys[kKeyCount] = {};
    bool mPrevKeys[kKeyCount] = {};
    bool mMouseButtons[kMouseButtonCount] = {};
    bool mPrevMouseButtons[kMouseButtonCount] = {};
    bool mPadButtons[kPadButtonCount] = {};
    bool mPrevPadButtons[kPadButtonCount] = {};
    std::vector<SDL_GameController*> mControllers; // in opening order; only the first one is read
    // SDL counts the starts of a subsystem in a byte: every start is given back, or a process that
    // starts the engine many times wraps the count and loses the controllers' device events.
    bool mControllersStarted = false;
    int32_t mRightStickX = 0;
    int32_t mRightStickY = 0; // positive is down
    int32_t mLeftStickX = 0;
    int32_t mLeftStickY = 0; // negated: positive is up
    // Set by SDL's quit and the window's close; the engine's loop stops on it.
    bool mQuitRequested = false;
    // A focus loss that came while a level loaded on a worker: the pause follows once it is in.
    bool mFocusPausePending = false;

private:
    InputManager() = default;
    void HandleEvent(SDL_Event& event);
    bool IsFirstController(int32_t instanceId) const;
    void OpenLowestController();
    void RemoveController(int32_t instanceId);
    void PauseOnFocusLoss();
    void PauseOnMinimise();
    // Disables "Main" and "HUD", enables "PauseMenu", pauses the camera's sound, hides "Controls".
    void PauseSceneOnFocusLoss();
    // Outside menu levels shows the menu components' renderables and hides "Controls".
    void ShowPauseMenuOnMinimise();
};

// Set by the attack predicates when they report a press: true when it came from the controller.
extern bool gAttackFromPad;

// The input predicates: a keyboard or mouse test combined with the first controller's.
bool QteRightInput();
bool QteLeftInput();
bool QteDownInput();
bool QteUpInput();
bool QteHeavyAttackInput();
bool QteJumpInput();
bool QteLightAttackInput();
bool QteDashInput();
bool IsUpAttackInput();
bool IsHeavyAttackPressed();
bool IsLightAttackPressed();
bool IsDashPressed();
bool IsJumpPressed();
bool IsDownHeld();
bool IsUpHeld();
bool IsRightHeld();
bool IsLeftHeld();
bool IsAnyActionPressed();
