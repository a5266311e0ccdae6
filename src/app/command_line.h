#pragma once
// The program's command line: its help and version, and the overrides of the run it starts.
#include <string>
#include <vector>

#include "app/run_overrides.h"

namespace bs {

/// An option the command line got wrong.
struct CommandLineError {
    /// The option as given ("--speed"); for an unknown one, the word itself.
    std::string option;
    /// Its value when it had one.
    std::string value;
    /// What is wrong, naming the option: "--speed needs 1, 2, 4 or 8, not \"3\"".
    std::string message;
    bool operator==(const CommandLineError&) const = default;
};

struct CommandLine {
    bool help = false;
    bool version = false;
    RunOverrides run;
    /// The options at fault, in order, each left out of `run`. The desktop refuses the line at
    /// the first; the page, whose address a player may have mistyped, runs without them.
    std::vector<CommandLineError> errors;

    /// Reads the arguments after the program's name.
    static CommandLine Parse(const std::vector<std::string>& args);
    /// The --help text.
    static std::string Usage();
    /// The --version text: "brickshot 1.2.3".
    static std::string VersionText();
    bool operator==(const CommandLine&) const = default;
};

}  // namespace bs
