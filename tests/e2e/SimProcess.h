#pragma once
// Runs the built velkaro-sim with arguments and an optional script on standard input; collects its exit
// code, standard output as JSON lines, and standard error.
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velkaro::e2e {

struct SimProcess {
    int exitCode = -1;
    std::vector<nlohmann::json> lines;
    std::string stderrText;

    static SimProcess Run(const std::string& arguments, const std::string& stdinText = "")
    {
        const auto base = std::filesystem::temp_directory_path() / ("velkaro-e2e-proc-" + std::to_string(::getpid()));
        const std::string in = base.string() + ".in", err = base.string() + ".err";
        std::ofstream(in) << stdinText;
        const std::string command = std::string("'") + VELKARO_SIM_PATH + "' " + arguments + " <'" + in + "' 2>'" + err + "'";
        SimProcess run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return run;
        std::string out;
        std::array<char, 4096> buffer{};
        for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            out.append(buffer.data(), n);
        const int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream errStream(err);
        run.stderrText.assign(std::istreambuf_iterator<char>(errStream), {});
        std::filesystem::remove(in);
        std::filesystem::remove(err);
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            run.lines.push_back(nlohmann::json::parse(line, nullptr, false));
        return run;
    }
};

} // namespace velkaro::e2e
