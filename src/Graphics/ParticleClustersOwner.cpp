/*
 * Keeps a list of heap-allocated emitters and passes saving, loading, updating, copying and
 * editing on to them. Here the list grows only through AddEmitter and shrinks only through
 * DeleteEmitter, so being in the list means being owned by it. Loading first settles the length
 * and then reads each entry by its index. The owner pointer is handed down again before each
 * update and edit, because the emitters hold their own copy of it.
 */
#include "Graphics/ParticleClustersOwner.h"

#include <string>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Editor/WindowLayout.h"
#include "Engine/Console.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/RenderManager.h"

namespace
{
constexpr const char* kTotalKey = "Total emitters: ";

std::string EmitterKey(size_t index)
{
    return "Emitter_" + std::to_string(index);
}
} // namespace

ParticleClustersOwner::~ParticleClustersOwner()
{
    Resize(0);
}

void ParticleClustersOwner::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    // FromJson sizes the list from this number before it looks for a single emitter key, so it has
    // to match the entries written below.
    j[kTotalKey] = static_cast<uint64_t>(mEmitters.size());
    for (size_t i = 0; i < mEmitters.size(); ++i)
        mEmitters[i]->ToJson(j[EmitterKey(i)]);
}

void ParticleClustersOwner::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    if (!j.is_object())
        return;
    if (auto it = j.find(kTotalKey); it != j.end())
    {
        const int64_t count = it->get<int64_t>();
        // A refused count leaves the list at its present length, and the loop below still reads
        // the entries that fit it. 64 is accepted, 65 is refused and -3 becomes 0.
        if (count > kMaxEmitters)
            Console::Instance()->Print("ParticleClustersOwner \"%s\": %lld emitters refused (at most %lld)\n",
                                       name.c_str(), static_cast<long long>(count),
                                       static_cast<long long>(kMaxEmitters));
        else
            // The exact count, so reading the same JSON again (undo, reload) does not add emitters.
            Resize(count < 1 ? 0 : static_cast<size_t>(count));
    }
    // An emitter without an entry keeps the settings it has.
    for (size_t i = 0; i < mEmitters.size(); ++i)
        if (auto it = j.find(EmitterKey(i)); it != j.end())
            mEmitters[i]->FromJson(nlohmann::json(*it));
}

void ParticleClustersOwner::Resize(size_t count)
{
    // Going from the back means no remaining emitter changes its index: from 5 down to 3, index 4
    // goes first, then 3.
    while (mEmitters.size() > count)
        DeleteEmitter(mEmitters.size() - 1);
    while (mEmitters.size() < count)
        AddEmitter();
}

ParticleEmitter* ParticleClustersOwner::AddEmitter()
{
    auto* emitter = Factory::Instance()->Create<ParticleEmitter>();
    emitter->SetOwner(mOwner);
    mEmitters.push_back(emitter);
    return emitter;
}

void ParticleClustersOwner::DeleteEmitter(size_t index)
{
    if (index >= mEmitters.size())
        return;
    // The pointer is saved before erase overwrites its slot. Shutdown comes before delete so that
    // the render manager is told to drop the emitter while it still exists.
    ParticleEmitter* emitter = mEmitters[index];
    mEmitters.erase(mEmitters.begin() + static_cast<std::ptrdiff_t>(index));
    emitter->Shutdown();
    delete emitter;
}

void ParticleClustersOwner::ShareOwner()
{
    for (ParticleEmitter* emitter : mEmitters)
        emitter->SetOwner(mOwner);
}

void ParticleClustersOwner::Initialize()
{
    name = "ParticleClustersOwner";
    // The emitters were initialised when they were read.
    ShareOwner();
}

void ParticleClustersOwner::Update()
{
    // A copied object hands this component its new owner only: the emitters follow here, so they
    // never emit from the object copied from.
    ShareOwner();
    for (ParticleEmitter* emitter : mEmitters)
        emitter->Update();
}

void ParticleClustersOwner::Shutdown()
{
    RenderManager::Instance()->RemoveParticleCluster(this);
}

IComp* ParticleClustersOwner::CloneComponent() const
{
    auto* copy = Factory::Instance()->Create<ParticleClustersOwner>();
    copy->mOwner = mOwner;
    for (const ParticleEmitter* emitter : mEmitters)
    {
        ParticleEmitter* made = copy->AddEmitter();
        // The settings bring the particle count from which Initialize fills the free list, so they
        // must be copied first.
        made->CopySettings(*emitter);
        made->Initialize();
    }
    return copy;
}

bool ParticleClustersOwner::Edit()
{
    ShareOwner();
    if (ImGui::Button("Add cluster"))
        AddEmitter();
    WindowLayout::PlaceNext("Clusters menu");
    if (ImGui::Begin("Clusters menu"))
    {
        for (size_t i = 0; i < mEmitters.size(); ++i)
        {
            ImGui::PushID(static_cast<int>(i));
            ParticleEmitter* emitter = mEmitters[i];
            if (ImGui::CollapsingHeader(("Cluster number " + std::to_string(i)).c_str()))
            {
                emitter->Edit();
                if (ImGui::Button("Delete"))
                {
                    // The local pointer is dead and the later emitters have moved up, so the loop
                    // stops here. The break skips the PopID below, hence the one before it.
                    DeleteEmitter(i);
                    ImGui::PopID();
                    break;
                }
            }
            else
                emitter->mInspectorOpen = false;
            ImGui::PopID();
        }
    }
    // ImGui wants End for each Begin, even when Begin returned false.
    ImGui::End();
    return false;
}
