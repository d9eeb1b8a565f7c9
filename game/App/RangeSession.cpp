/*
 * Marks the shared state as started; repeated calls return early and change nothing.
 */
#include "App/RangeSession.h"

#include "App/RuntimeBootstrapState.h"

namespace velkaro::RuntimeBootstrap {

void StartRange(const std::shared_ptr<RangeSessionContext>&)
{
    if (state.gameStarted)
        return;
    state.gameStarted = true;
}

} // namespace velkaro::RuntimeBootstrap
