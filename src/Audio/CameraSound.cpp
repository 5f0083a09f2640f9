/*
 * Follows the chain from first space to camera, emitter and live main slot; a missing link turns
 * the rest null, so only a complete chain is paused or resumed.
 */
#include "Audio/CameraSound.h"

#include "Audio/ChannelSlot.h"
#include "Audio/SoundEmiter.h"
#include "Core/GameObject.h"
#include "Space/Scene.h"
#include "Space/Space.h"

void SetCameraSoundPaused(bool paused)
{
    const Space* first = Scene::Instance()->GetFirstSpace();
    const GameObject* camera = first ? first->FindObjectByName("Camera") : nullptr;
    const SoundEmiter* emitter = camera ? camera->GetComponent<SoundEmiter>() : nullptr;
    ChannelSlot* slot = emitter ? emitter->GetMainSlot() : nullptr;
    if (slot && slot->mChannel)
        slot->SetPaused(paused);
}
