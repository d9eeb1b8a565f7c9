#pragma once
// A range level. (Interim form: the complete definition replaces this.)
#include <memory>
#include <string>

namespace velkaro {

struct RangeLevelDefinition {
    std::string levelId = "indoor_range";
    static std::shared_ptr<RangeLevelDefinition> Load(const std::string& resourcePath);
};

} // namespace velkaro
