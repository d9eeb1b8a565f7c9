#pragma once
// Runs the built velkaro-sim with arguments and an optional script on standard input; collects its exit
// code, its standard output (as text and as one JSON document a line) and its standard error.
// OrderedSimProcess keeps each line's members in the order printed.
#include "ScratchDirectory.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace velkaro::e2e {

// One argument for the shell, taken literally.
inline std::string ShellQuote(const std::string& argument)
{
    std::string out = "'";
    for (char c : argument)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

template <class Json>
struct BasicSimProcess {
    int exitCode = -1;
    std::vector<Json> lines; // the non-empty lines of stdout, parsed (discarded values where not JSON)
    std::string stdoutText, stderrText;

    // arguments: shell text after the program's path (quote paths with ShellQuote).
    static BasicSimProcess Run(const std::string& arguments, const std::string& stdinText = "")
    {
        const ScratchDirectory scratch("velkaro-e2e-proc");
        const std::string in = (scratch.path / "stdin").string(), err = (scratch.path / "stderr").string();
        std::ofstream(in) << stdinText;
        const std::string command =
            ShellQuote(VELKARO_SIM_PATH) + " " + arguments + " <" + ShellQuote(in) + " 2>" + ShellQuote(err);
        BasicSimProcess run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return run;
        std::array<char, 4096> buffer{};
        for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            run.stdoutText.append(buffer.data(), n);
        const int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream errStream(err);
        run.stderrText.assign(std::istreambuf_iterator<char>(errStream), {});
        std::istringstream out(run.stdoutText);
        for (std::string line; std::getline(out, line);)
            if (!line.empty())
                run.lines.push_back(Json::parse(line, nullptr, false));
        return run;
    }

    // Each argument passed literally.
    static BasicSimProcess RunArguments(const std::vector<std::string>& arguments, const std::string& stdinText = "")
    {
        std::string text;
        for (const std::string& a : arguments)
            text += (text.empty() ? "" : " ") + ShellQuote(a);
        return Run(text, stdinText);
    }
};

using SimProcess = BasicSimProcess<nlohmann::json>;
using OrderedSimProcess = BasicSimProcess<nlohmann::ordered_json>;

} // namespace velkaro::e2e
