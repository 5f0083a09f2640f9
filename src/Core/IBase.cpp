/*
 * Moves the uid, name and enabled flag to and from JSON and copies them into a plain IBase; keys
 * absent from the JSON leave their fields unchanged.
 */
#include "Core/IBase.h"

#include <cmath>
#include <nlohmann/json.hpp>

void IBase::SetEnabled(bool value)
{
    enabled = value;
}

void IBase::ToJson(nlohmann::json& j) const
{
    j["name"] = name;
    j["enabled"] = enabled;
    j["mUID"] = static_cast<uint64_t>(mUID);
}

void IBase::FromJson(const nlohmann::json& j)
{
    if (!j.is_object())
        return;
    if (auto it = j.find("name"); it != j.end())
        name = it->get<std::string>();
    if (auto it = j.find("enabled"); it != j.end())
        enabled = it->get<bool>();
    if (auto it = j.find("mUID"); it != j.end())
    {
        // Integers keep their low 32 bits, so -1 reads as 0xFFFFFFFF, which is kNoUID.
        const nlohmann::json& v = *it;
        if (v.is_number_unsigned())
            mUID = static_cast<uint32_t>(v.get<uint64_t>());
        else if (v.is_number_integer())
            mUID = static_cast<uint32_t>(static_cast<uint64_t>(v.get<int64_t>()));
        else if (v.is_number_float())
        {
            // Truncate toward zero, then keep the low 32 bits; out-of-range values wrap like integers.
            double d = std::trunc(v.get<double>());
            // The bound lies just under 2^63, about 9.223e18, so the cast to int64_t is defined;
            // NaN, infinities and larger values give 0. 4294967301.7 truncates to 4294967301,
            // which is 2^32 + 5, and reads as 5.
            if (std::isfinite(d) && std::fabs(d) < 9.2e18)
                mUID = static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(d)));
            else
                mUID = 0;
        }
        else if (v.is_boolean())
            mUID = v.get<bool>() ? 1u : 0u;
        else
            throw nlohmann::json::type_error::create(302, "mUID must be a number or a boolean", &v);
    }
}

IBase* IBase::Clone() const
{
    IBase* copy = new IBase;
    copy->mUID = mUID;
    copy->name = name;
    copy->enabled = enabled;
    return copy;
}
