#pragma once
#include <cstdint>
#include <vector>

#include "Core/IComp.h"

class TransformComponent;

// Where the player hears from: positional sound emitters attenuate and pan against this object.
// One listener at a time: the first one initialised wins, and a later one removes itself from its
// object until the accepted one is shut down.
class AudioListener : public IComp
{
    VORLUNE_TYPE(AudioListener, "IComp")

public:
    AudioListener();
    AudioListener(const AudioListener& other);
    AudioListener& operator=(const AudioListener&) = delete;
    ~AudioListener() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    void Shutdown() override;
    IComp* CloneComponent() const override;
    bool Edit() override;

    // Listeners initialised and not yet shut down, over the whole run: 0 or 1.
    static int32_t AcceptedCount() { return sAccepted; }
    // Every listener that exists, in no order (a copy: levels are read on workers). The listener
    // of a space is found among these, not by looking at each of its objects.
    static std::vector<AudioListener*> Existing();

    TransformComponent* mTransform = nullptr;
    float max_range = 0.0f; // silent from here on
    float min_range = 0.0f; // full gain up to here

private:
    inline static int32_t sAccepted = 0;
    bool mCounted = false;
};
