// SPDX-License-Identifier: MIT

#pragma once

// What the benchmark programs share: timing each case with Google Benchmark, ours and its peer in
// alternation, and reporting one line per case with the medians.

#include <benchmark/benchmark.h>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

/// One line of the report: our figure, the floor's or the peer tool's on the same files, and the target.
struct Case {
    std::string name;    ///< "body search, 100,000 tips, needle nowhere"
    std::string ours;    ///< benchmark giving our time
    std::string peer;    ///< what the peer is, as printed ("floor", "grep -l"); empty when there is none
    std::string peerRun; ///< benchmark giving the peer's time
    double target = 0;   ///< highest ratio ours / peer (0: none), or highest time in ms when there is no peer
};

/// Registers a benchmark that times one run of \a body per repetition, in wall-clock milliseconds.
void addTimed(const std::string& name, std::function<void(benchmark::State&)> body);
/// Registers a benchmark of a short operation: Google Benchmark picks the iterations per repetition.
void addRepeated(const std::string& name, std::function<void(benchmark::State&)> body);

/// Runs the named benchmarks \a repetitions times, taking them in turn (a b c c b a a b c ...) after one
/// untimed round, so that ours and its peer see the same machine state, the page cache warm.
/// Gives each benchmark's times in ms; throws std::runtime_error when a benchmark reported an error.
std::map<std::string, std::vector<double>> runAlternating(const std::vector<std::string>& names,
                                                          int repetitions);

/// Prints one line per case, "CASE: ours X ms, PEER Y ms, ratio R", and appends each case to \a jsonLines
/// (one JSON object per line) when it is not empty.
void report(const std::vector<Case>& cases, const std::map<std::string, std::vector<double>>& times,
            const std::string& jsonLines);

/// Appends one JSON object (already formatted) as a line to \a jsonLines when it is not empty.
void appendJsonLine(const std::string& jsonLines, const std::string& object);
std::string jsonString(const std::string& text);

/// Runs \a command with /bin/sh in the current directory and waits for it; throws when it could not be
/// started or was killed. Exit statuses are not judged here: callers check what the command wrote.
void runShell(const std::string& command);

/// Lines in the file at \a path.
std::size_t countLines(const std::string& path);
/// The value of "key N" in a collection's counts.txt.
std::size_t readCount(const std::string& collection, const std::string& key);

/// "100,000".
std::string withThousands(std::size_t n);

/// Changes the working directory to \a dir, the way the program finds its files; throws when it can't.
void enterDirectory(const std::string& dir);

} // namespace bench
