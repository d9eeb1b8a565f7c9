#pragma once
// A target. (Interim form: the complete definition replaces this.)
#include <memory>
#include <string>

namespace velkaro {

struct TargetDefinition {
    std::string targetId = "b6";
    static std::shared_ptr<TargetDefinition> Load(const std::string& resourcePath);
};

} // namespace velkaro
