#pragma once
// The range session: start of a round, its end and the way back to the menu. (Interim form: the
// complete session flow replaces this.)
#include "App/RangeSessionContext.h"

#include <memory>

namespace velkaro::RuntimeBootstrap {

// The start action handed to the menu.
void StartRange(const std::shared_ptr<RangeSessionContext>& context);

} // namespace velkaro::RuntimeBootstrap
