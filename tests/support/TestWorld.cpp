/*
 * Builds and tears down the engine behind each test, gives it a private data directory, and
 * advances it by game time.
 */
#include "TestWorld.h"

#include <atomic>
#include <unistd.h>

namespace vk::test {

// The process id separates test programs running side by side and the counter separates calls
// within one. A directory left by an earlier process with the same id is emptied first.
static std::filesystem::path UniqueTempDir(const std::string& name)
{
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("velkaro-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TestWorld::TestWorld(std::filesystem::path assetRoot) : dataDir_(UniqueTempDir("data"))
{
    EngineOptions options;
    options.dataDirectory = dataDir_;
    options.assetRoot = assetRoot.empty() ? std::filesystem::path(VELKARO_TEST_ASSETS) : assetRoot;
    engine_ = std::make_unique<Engine>(options);
}

TestWorld::~TestWorld()
{
    // The engine goes first so that it no longer uses the directory; the error_code overload keeps
    // a failed removal from throwing out of the destructor.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void TestWorld::StepSeconds(double seconds, float dt)
{
    const double end = scene().time().time + seconds;
    // The margin stops rounding in the summed frame times from adding one frame too many.
    while (scene().time().time < end - 1e-9)
        Step(1, dt);
}

std::filesystem::path TestWorld::MakeTempDir(const std::string& name) { return UniqueTempDir(name); }

} // namespace vk::test
