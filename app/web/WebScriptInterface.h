#pragma once
// The runner's script interface on the page: the JSON lines of `velkaro-sim --script` carried out on
// the running game, their state lines handed back (Module.velkaro.script in velkaro-page.js), so the
// end-to-end scripts run in the browser too. Lines run between two animation frames and step the game
// synchronously ("frames" steps 1/60 s per frame, as the runner does).
namespace vk {
class Engine;
}

namespace velkaro::web {

// The engine the lines drive (none until the game has started).
void SetScriptEngine(vk::Engine* engine);

} // namespace velkaro::web
