#pragma once
// velkaro-sim is a set of modes, each in its own file, chosen by a trigger word or option on the
// command line ("--weapon-ops", "trajectory", ...). A mode registers itself with a static
// SimCommandRegistration naming its options struct, the function that declares the struct's options
// and the function that runs with them; the mode without a trigger ("" - stepping frames) runs when no
// trigger is given.
#include "SimOptions.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace velkaro::sim {

// Declares a mode's options into the reader and hands back its run, bound to the values they receive.
using SimModeDeclare = std::function<std::function<int()>(SimOptions& options)>;

struct SimCommandRegistration {
    // triggers: the words or options that select the mode ("" for the default mode); --help lists the
    // mode under the first. summary: the mode's line in --help. declare names every option the mode
    // takes, its triggers among them; anything else is refused before the mode runs.
    template <typename Options>
    SimCommandRegistration(std::initializer_list<const char*> triggers, const char* summary,
                           void (*declare)(SimOptions&, Options&), int (*run)(const Options&))
        : SimCommandRegistration(triggers, summary, [declare, run](SimOptions& reader) -> std::function<int()> {
              auto options = std::make_shared<Options>();
              declare(reader, *options);
              return [options, run] { return run(*options); };
          })
    {
    }
    SimCommandRegistration(std::initializer_list<const char*> triggers, const char* summary, SimModeDeclare declare);
};

// Creates the folder a mode writes its files into; false after "velkaro-sim: cannot create FOLDER:
// reason" on stderr (the mode then exits with 1).
bool CreateOutputFolder(const std::filesystem::path& folder);

// Prints a message on stderr and returns exit code 2 (bad command line).
int UsageError(const std::string& message);

} // namespace velkaro::sim
