#pragma once
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/IComp.h"

class ParticleEmitter;

// Owns a list of emitters that are not components of the object, so one object can carry several
// effects. The emitters share this component's owner and are reached only through the list.
class ParticleClustersOwner : public IComp
{
    VORLUNE_TYPE(ParticleClustersOwner, nullptr)

public:
    // More emitters than this in a file are refused (the file is wrong, not the effect).
    static constexpr int64_t kMaxEmitters = 64;

    ParticleClustersOwner() : IComp("ParticleClustersOwner") {}
    ~ParticleClustersOwner() override;
    ParticleClustersOwner(const ParticleClustersOwner&) = delete;
    ParticleClustersOwner& operator=(const ParticleClustersOwner&) = delete;

    void ToJson(nlohmann::json& j) const override;
    // "Total emitters: " sets the exact number of emitters; each "Emitter_<i>" is read into the
    // emitter at i (which is then initialised).
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    void Update() override;
    // Leaves the render manager's per-frame list; the emitters stay.
    void Shutdown() override;
    // A copy with copies of the emitters (saved settings, pools built, not switched on).
    IComp* CloneComponent() const override;
    bool Edit() override;

    // A new emitter with this component's owner at the end of the list (empty pools).
    ParticleEmitter* AddEmitter();
    // Shuts down and deletes the emitter at index; the later ones move up.
    void DeleteEmitter(size_t index);
    const std::vector<ParticleEmitter*>& GetEmitters() const { return mEmitters; }

    std::vector<ParticleEmitter*> mEmitters;

private:
    void Resize(size_t count);
    // The emitters take this component's owner.
    void ShareOwner();
};
