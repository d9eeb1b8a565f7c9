#include "Content/TargetDefinition.h"

namespace velkaro {
std::shared_ptr<TargetDefinition> TargetDefinition::Load(const std::string&) { return nullptr; }
} // namespace velkaro
