#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

// The keys the volume bar and the mute box share in level files.
class MenuWidgetJson
{
public:
    bool play_sound = false;
    std::string mInitialTex;
    std::string mFinalTex;
    bool mChangeTexture = false;
    int32_t my_action = 0;

    void Write(nlohmann::json& j) const;
    // All present keys or none: a wrongly typed key throws before anything is kept.
    void Read(const nlohmann::json& j);
};
