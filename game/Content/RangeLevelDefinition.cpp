#include "Content/RangeLevelDefinition.h"

namespace velkaro {
std::shared_ptr<RangeLevelDefinition> RangeLevelDefinition::Load(const std::string&) { return nullptr; }
} // namespace velkaro
