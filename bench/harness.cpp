// SPDX-License-Identifier: MIT

#include "harness.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// Times benchmarks picked by name and turns their medians into printed lines and JSON lines, with
// helpers for shell commands and collection files. Cases are registered first, with addTimed or
// addRepeated; runAlternating then runs them through a name filter and gathers the times in a map,
// where report looks up ours and its peer. Failures it detects are thrown as std::runtime_error.
extern char** environ;

namespace bench {

namespace {

// Collects every repetition's time; prints nothing, the summary comes from report().
class CollectingReporter final : public benchmark::BenchmarkReporter {
public:
    // Returning false here would make Google Benchmark skip the runs.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // A failed run leaves an error and no time. Aggregate runs, such as a mean, are passed
            // over, so that they don't count as repetitions.
            if (run.error_occurred)
                errors.push_back(run.run_name.function_name + ": " + run.error_message);
            else if (run.run_type == Run::RT_Iteration)
                times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        }
    }

    // Keyed by the registered name, without the suffixes Google Benchmark adds, so report finds
    // entries by the names in a Case.
    std::map<std::string, std::vector<double>> times;
    std::vector<std::string> errors;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // Sorted times 1, 2, 4, 9 give (2 + 4) / 2 = 3; with an odd count the middle one is taken.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string milliseconds(double ms)
{
    char text[32];
    // 9.876 becomes 9.88 and 12.34 becomes 12.3.
    std::snprintf(text, sizeof text, ms < 10 ? "%.2f" : "%.1f", ms);
    return text;
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// Benchmarks' own names are plain words and slashes; the filter is a regular expression on the full name.
std::string filterFor(const std::string& name)
{
    // The tail admits suffixes such as "/iterations:1" but not a longer name: "list" doesn't also
    // run "listing".
    return "^" + name + "(/|$)";
}

} // namespace

void addTimed(const std::string& name, std::function<void(benchmark::State&)> body)
{
    // The lambda holds its own copy of the body, since the benchmark runs after this call has
    // returned. The fixed count keeps Google Benchmark from repeating the body to fill its minimum
    // time.
    benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) { body(state); })
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

void addRepeated(const std::string& name, std::function<void(benchmark::State&)> body)
{
    // Iterations are raised until a repetition lasts about 0.05 seconds; the time collected is per
    // iteration.
    benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) { body(state); })
        ->MinTime(0.05)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

std::map<std::string, std::vector<double>> runAlternating(const std::vector<std::string>& names,
                                                          int repetitions)
{
    {
        // This reporter's times are dropped with it; just its errors matter.
        CollectingReporter warmUp;
        for (const auto& name : names)
            benchmark::RunSpecifiedBenchmarks(&warmUp, filterFor(name));
        if (!warmUp.errors.empty())
            throw std::runtime_error(warmUp.errors.front());
    }
    CollectingReporter reporter;
    for (int r = 0; r < repetitions; ++r) {
        // Every other round backwards, so that no case always follows the same one (a grep run leaves the
        // caches otherwise than a search in this process does).
        for (std::size_t i = 0; i < names.size(); ++i) {
            // For a, b, c, round 0 takes indexes 0, 1, 2 and round 1 takes 2, 1, 0.
            const std::string& name = names[r % 2 == 0 ? i : names.size() - 1 - i];
            // The call returns how many benchmarks matched. Exactly one must, so that each round
            // adds one time per name and report can pair the rounds by index.
            if (benchmark::RunSpecifiedBenchmarks(&reporter, filterFor(name)) != 1)
                throw std::runtime_error("no benchmark named " + name);
        }
        if (!reporter.errors.empty())
            throw std::runtime_error(reporter.errors.front());
    }
    return reporter.times;
}

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        // Only quotes and backslashes are escaped, so the text must hold no control characters.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

void appendJsonLine(const std::string& jsonLines, const std::string& object)
{
    if (jsonLines.empty())
        return;
    std::ofstream out(jsonLines, std::ios::app);
    out << object << "\n";
}

void report(const std::vector<Case>& cases, const std::map<std::string, std::vector<double>>& times,
            const std::string& jsonLines)
{
    auto medianOf = [&](const std::string& name) {
        const auto found = times.find(name);
        if (found == times.end())
            throw std::runtime_error("no times for " + name);
        return median(found->second);
    };
    for (const Case& c : cases) {
        const double ours = medianOf(c.ours);
        std::ostringstream line;
        std::ostringstream json;
        json << "{\"case\": " << jsonString(c.name) << ", \"ours_ms\": " << number(ours);
        // Without a peer the target is a time and is written as target_ms; with one it is a ratio,
        // written as target.
        if (c.peer.empty()) {
            line << c.name << ": ours " << milliseconds(ours) << " ms, no peer (target " << number(c.target)
                 << " ms or less)";
            json << ", \"peer\": null, \"peer_ms\": null, \"ratio\": null, \"target_ms\": "
                 << number(c.target);
        } else {
            const double peer = medianOf(c.peerRun);
            const double ratio = ours / peer;
            char r[32];
            std::snprintf(r, sizeof r, "%.2f", ratio);
            // Round by round, ours against the peer it ran next to.
            const std::vector<double>& oursRounds = times.at(c.ours);
            // Neither lookup can fail: medianOf has already found both names.
            const std::vector<double>& peerRounds = times.at(c.peerRun);
            std::vector<double> ratios;
            // Ours 10 and 12 against 5 and 4 give ratios 2 and 3, while the ratio of the medians
            // is 11 / 4.5, about 2.44.
            for (std::size_t i = 0; i < std::min(oursRounds.size(), peerRounds.size()); ++i)
                ratios.push_back(oursRounds[i] / peerRounds[i]);
            // With no rounds to compare, minmax_element would give end iterators, which must not
            // be dereferenced.
            if (ratios.empty())
                ratios.push_back(ratio);
            const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
            char range[64];
            std::snprintf(range, sizeof range, "%.2f to %.2f", *lowest, *highest);
            line << c.name << ": ours " << milliseconds(ours) << " ms, " << c.peer << " "
                 << milliseconds(peer) << " ms, ratio " << r;
            if (c.target > 0)
                line << " (target " << number(c.target) << " or less)";
            else
                line << " (no target)";
            line << " [ratio " << range << " over " << ratios.size() << " rounds]";
            json << ", \"peer\": " << jsonString(c.peer) << ", \"peer_ms\": " << number(peer)
                 << ", \"ratio\": " << r << ", \"target\": " << (c.target > 0 ? number(c.target) : "null")
                 << ", \"ratio_min\": " << number(*lowest) << ", \"ratio_max\": " << number(*highest);
        }
        json << "}";
        std::cout << line.str() << std::endl;
        appendJsonLine(jsonLines, json.str());
    }
}

void runShell(const std::string& command)
{
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so errno isn't consulted.
    const int error = posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ);
    if (error != 0)
        throw std::runtime_error("cannot start /bin/sh: " + std::string(std::strerror(error)));
    int status = 0;
    // A signal can interrupt the wait; it is then taken up again, so the child is still reaped.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("waitpid failed");
    }
    // The shell gives 126 or 127 when it can't run a command, and more than 128 when a signal
    // killed it. Lower statuses pass, such as grep's 1 for no match.
    if (!WIFEXITED(status) || WEXITSTATUS(status) >= 126)
        throw std::runtime_error("command failed: " + command);
}

std::size_t countLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::size_t lines = 0;
    // A last line without a newline counts too: "a\nb" and "a\nb\n" both give 2.
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

std::size_t readCount(const std::string& collection, const std::string& key)
{
    std::ifstream in(collection + "/counts.txt");
    std::string k;
    std::size_t value = 0;
    // Reading stops at the first pair that doesn't parse, and a key not found by then throws.
    while (in >> k >> value) {
        if (k == key)
            return value;
    }
    throw std::runtime_error("no " + key + " in " + collection + "/counts.txt");
}

std::string withThousands(std::size_t n)
{
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where a multiple of three digits remains: 1234567 gets one before indexes 1
        // and 4. The test on i keeps 100000 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

void enterDirectory(const std::string& dir)
{
    // The change holds for the whole process, so relative paths used afterwards, runShell's
    // commands included, start from here.
    if (chdir(dir.c_str()) != 0)
        throw std::runtime_error("cannot enter " + dir + ": " + std::strerror(errno));
}

} // namespace bench
