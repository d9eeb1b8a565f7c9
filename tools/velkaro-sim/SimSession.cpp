#include "SimSession.h"

#include "App/RuntimeBootstrap.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

namespace velkaro::sim {

SimSession::SimSession(const std::string& dataDirectory)
{
    vk::EngineOptions options;
    if (dataDirectory.empty()) {
        temporaryDirectory_ = std::filesystem::temp_directory_path() / ("velkaro-sim-" + std::to_string(::getpid()));
        std::filesystem::remove_all(temporaryDirectory_);
        options.dataDirectory = temporaryDirectory_;
    } else {
        options.dataDirectory = dataDirectory;
    }
    RuntimeBootstrap::state = {};
    engine_ = std::make_unique<vk::Engine>(options);
}

SimSession::~SimSession()
{
    engine_.reset();
    RuntimeBootstrap::state = {};
    if (!temporaryDirectory_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temporaryDirectory_, ec);
    }
}

void AppendWeaponState(nlohmann::ordered_json&, vk::Scene&) {}

} // namespace velkaro::sim
