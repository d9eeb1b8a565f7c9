#include "WebScriptInterface.h"

#include "ScriptAction.h"
#include "SimCommand.h"

#include <emscripten.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace velkaro::web {
namespace {
vk::Engine* scriptEngine = nullptr;
}

void SetScriptEngine(vk::Engine* engine) { scriptEngine = engine; }

} // namespace velkaro::web

extern "C" {

// Runs the lines; answers {"code": 0|1|2, "out": [state lines...], "error": text}. The answer stays
// valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* velkaro_script(const char* lines)
{
    static std::string answer;
    nlohmann::json result;
    if (!velkaro::web::scriptEngine) {
        result = {{"code", 1}, {"out", nlohmann::json::array()}, {"error", "the game has not started"}};
        answer = result.dump();
        return answer.c_str();
    }
    std::istringstream in(lines ? lines : "");
    std::ostringstream out, errors;
    // The runner reports bad lines on standard error: keep them for the answer.
    std::streambuf* previous = std::cerr.rdbuf(errors.rdbuf());
    int code = 0;
    {
        velkaro::sim::ScriptContext context{*velkaro::web::scriptEngine, out};
        code = velkaro::sim::RunScriptLines(context, in, nullptr, [] {});
    }
    std::cerr.rdbuf(previous);
    nlohmann::json stateLines = nlohmann::json::array();
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);)
        if (!line.empty())
            stateLines.push_back(nlohmann::json::parse(line, nullptr, false));
    result = {{"code", code}, {"out", stateLines}, {"error", errors.str()}};
    answer = result.dump();
    return answer.c_str();
}
}

// The page has no command line to choose the runner's modes by: their registrations go nowhere.
velkaro::sim::SimCommandRegistration::SimCommandRegistration(std::initializer_list<const char*>, const char*, SimModeDeclare) {}
