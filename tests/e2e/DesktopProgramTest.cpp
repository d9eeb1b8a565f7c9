// The desktop program as a terminal sees it: its help and version, a bad command line, and a start with
// no display to show the window on.
#include "ScratchDirectory.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using velkaro::e2e::ShellQuote;

struct DesktopRun {
    int exitCode = -1;
    std::string out, err;
};

// environment: shell words put before the program ("env -u DISPLAY ...").
DesktopRun RunDesktop(const std::string& environment, const std::string& arguments)
{
    const velkaro::e2e::ScratchDirectory scratch("velkaro-e2e-desktop");
    const std::string err = (scratch.path / "stderr").string();
    const std::string command = environment + " XDG_STATE_HOME=" + ShellQuote((scratch.path / "state").string()) + " " +
                                ShellQuote(VELKARO_APP_PATH) + " " + arguments + " </dev/null 2>" + ShellQuote(err);
    DesktopRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errStream(err);
    run.err.assign(std::istreambuf_iterator<char>(errStream), {});
    return run;
}

TEST(DesktopProgramTest, HelpVersionAndBadCommandLines)
{
    const DesktopRun help = RunDesktop("env", "--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--data-dir DIR", "--record FILE", "--version", "--help"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << "\n" << help.out;

    const DesktopRun version = RunDesktop("env", "--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "velkaro " VELKARO_VERSION "\n");

    for (const char* bad : {"--bogus", "--record", "stray"}) {
        SCOPED_TRACE(bad);
        const DesktopRun run = RunDesktop("env", bad);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find("usage: velkaro"), std::string::npos) << run.err;
    }
}

TEST(DesktopProgramTest, WithoutADisplayItSaysSoAndExitsOneInsteadOfAnInvisibleWindow)
{
    // No display at all, a display that cannot be reached, and SDL's offscreen driver asked for.
    for (const char* environment : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                    "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:987",
                                    "env SDL_VIDEODRIVER=offscreen"}) {
        SCOPED_TRACE(environment);
        const DesktopRun run = RunDesktop(environment, "");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("velkaro: cannot open a window: no display"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("[App] offscreen"), std::string::npos) << "no game ran unseen\n" << run.err;
    }
}

} // namespace
