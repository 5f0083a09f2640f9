/*
 * Writes five widget settings to JSON and reads them back, keeping the current value for an absent
 * key.
 */
#include "Game/UI/MenuWidgetJson.h"

#include <nlohmann/json.hpp>

namespace
{
template <class T>
void ReadKey(const nlohmann::json& j, const char* key, T& value)
{
    if (auto it = j.find(key); it != j.end())
        value = it->get<T>();
}
} // namespace

void MenuWidgetJson::Write(nlohmann::json& j) const
{
    j["play_sound"] = play_sound;
    j["mInitialTex"] = mInitialTex;
    j["mFinalTex"] = mFinalTex;
    j["mChangeTexture"] = mChangeTexture;
    j["my_action"] = my_action;
}

void MenuWidgetJson::Read(const nlohmann::json& j)
{
    // The keys are read into a copy, so a get that throws halfway leaves this object unchanged.
    MenuWidgetJson read = *this;
    ReadKey(j, "play_sound", read.play_sound);
    ReadKey(j, "mInitialTex", read.mInitialTex);
    ReadKey(j, "mFinalTex", read.mFinalTex);
    ReadKey(j, "mChangeTexture", read.mChangeTexture);
    ReadKey(j, "my_action", read.my_action);
    *this = read;
}
