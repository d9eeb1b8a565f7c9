#pragma once
// Reading of content definition assets (levels, targets): the asset's JSON text is parsed once, then
// each member is read into the field that already holds its built-in default. A missing member keeps
// the default; a member of the wrong type (or an out-of-range enumeration value) keeps it too and is
// remembered, so that the loader can log the asset once instead of once per member.
// Only the definition loaders include this header.
#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace velkaro {

// Text of the data asset at `resourcePath`, parsed; absent (with one "[tag] ..." line) when it is not a
// JSON object, and absent without a line when the asset does not exist or no engine is running.
std::optional<nlohmann::json> LoadDefinitionAsset(const std::string& resourcePath, const char* tag);

class DefinitionFields {
public:
    explicit DefinitionFields(const nlohmann::json& doc) : doc_(doc) {}

    void Read(const char* key, std::string& out);
    void Read(const char* key, bool& out);
    void Read(const char* key, int& out);
    void Read(const char* key, float& out);
    void Read(const char* key, vk::Color& out);
    void Read(const char* key, std::vector<std::string>& out);
    void Read(const char* key, std::vector<float>& out);
    void Read(const char* key, std::vector<int>& out);

    // An enumeration stored as its 32-bit value or written as a member name; `names` lists the
    // members by value from 0.
    template <typename Enum> void ReadEnum(const char* key, Enum& out, std::initializer_list<const char*> names)
    {
        int value = static_cast<int>(out);
        if (ReadEnumValue(key, value, names))
            out = static_cast<Enum>(value);
    }

    // Members that were present but could not be read, in reading order.
    const std::vector<std::string>& rejectedMembers() const { return rejected_; }
    // One line naming the rejected members, when there were any.
    void LogRejected(const char* tag, const std::string& resourcePath) const;

private:
    bool ReadEnumValue(const char* key, int& value, std::initializer_list<const char*> names);
    const nlohmann::json* Find(const char* key) const;
    void Reject(const char* key) { rejected_.emplace_back(key); }

    const nlohmann::json& doc_;
    std::vector<std::string> rejected_;
};

} // namespace velkaro
