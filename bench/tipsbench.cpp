// SPDX-License-Identifier: MIT

// The library's cases: body search against the floor and against grep, title search against grep -c.
//
//   varnok-bench-tips --root DIR [--quick] [--repetitions N] [--json-lines FILE]
//
// DIR holds the collections that varnok-makecollection wrote (tips-1000, tips-100000, titles-1000000...).

#include "floor.h"
#include "harness.h"
#include "needles.h"
#include "tips/catalogue.h"
#include "tips/search.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Options {
    std::string root;
    std::string jsonLines;
    bool quick = false;
    int repetitions = 0;
};

struct NeedleKind {
    std::string_view tag;   // in benchmark names
    std::string_view label; // in the report
    std::string_view typed;
    std::string_view countKey;
};

constexpr NeedleKind nowhere{"nowhere", "needle nowhere", bench::nowhereNeedle, "nowhere"};
constexpr NeedleKind frequent{"frequent", "needle in one tip in ten", bench::frequentNeedle, "frequent"};

std::string collection(const Options& options, std::string_view kind, std::size_t count)
{
    return options.root + "/" + std::string(kind) + "-" + std::to_string(count);
}

// The found count must be the generator's, so that a faster search is never a wrong one.
void checkFound(benchmark::State& state, std::size_t found, std::size_t expected)
{
    if (found != expected) {
        const std::string message =
            "found " + std::to_string(found) + ", expected " + std::to_string(expected);
        state.SkipWithError(message.c_str());
    }
}

std::string addBodySearch(const Options& options, std::size_t tips, const NeedleKind& needle)
{
    const std::string dir = collection(options, "tips", tips);
    const std::string name = "body/" + std::to_string(tips) + "/" + std::string(needle.tag) + "/ours";
    bench::addTimed(name, [dir, tips, needle](benchmark::State& state) {
        const std::size_t expected = bench::readCount(dir, std::string(needle.countKey));
        bench::enterDirectory(dir);
        std::vector<int> found;
        try {
            for (auto _ : state) {
                found.clear();
                const tips::Needle typed(needle.typed);
                tips::searchBodies(typed, tips, [&](int n) { found.push_back(n); });
                benchmark::DoNotOptimize(found.data());
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        checkFound(state, found.size(), expected);
    });
    return name;
}

std::string addFloor(const Options& options, std::size_t tips)
{
    const std::string dir = collection(options, "tips", tips);
    const std::string name = "body/" + std::to_string(tips) + "/floor";
    bench::addTimed(name, [dir, tips](benchmark::State& state) {
        bench::enterDirectory(dir);
        std::vector<char> buffer(1 << 20);
        try {
            for (auto _ : state)
                benchmark::DoNotOptimize(bench::readAllTips(tips, buffer));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    });
    return name;
}

// grep over the same files, given them the way a user would: the file list through xargs, the names of
// the matching files written to a file (grep stops at the first match when it writes to /dev/null).
std::string addGrepFiles(const Options& options, std::size_t tips, const NeedleKind& needle)
{
    const std::string dir = collection(options, "tips", tips);
    const std::string name = "body/" + std::to_string(tips) + "/" + std::string(needle.tag) + "/grep";
    const std::string output = options.root + "/peer-output.txt";
    const std::string command =
        "LC_ALL=C xargs grep -l -i -F " + std::string(needle.typed) + " < files.txt > " + output;
    bench::addTimed(name, [dir, command, output, needle](benchmark::State& state) {
        const std::size_t expected = bench::readCount(dir, std::string(needle.countKey));
        bench::enterDirectory(dir);
        try {
            for (auto _ : state)
                bench::runShell(command);
            checkFound(state, bench::countLines(output), expected);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    });
    return name;
}

std::string addTitleSearch(const Options& options, std::size_t titles, const NeedleKind& needle)
{
    const std::string dir = collection(options, "titles", titles);
    const std::string name = "titles/" + std::to_string(titles) + "/" + std::string(needle.tag) + "/ours";
    bench::addTimed(name, [dir, needle](benchmark::State& state) {
        const std::size_t expected = bench::readCount(dir, std::string(needle.countKey));
        std::vector<std::string> entries;
        try {
            bench::enterDirectory(dir);
            tips::Catalogue catalogue;
            tips::Catalogue::load(catalogue);
            for (auto _ : state) {
                entries.clear();
                const tips::Needle typed(needle.typed);
                tips::searchTitles(catalogue, typed, [&](int n) { entries.push_back(tips::resultEntry(n)); });
                benchmark::DoNotOptimize(entries.data());
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        checkFound(state, entries.size(), expected);
    });
    return name;
}

std::string addGrepCount(const Options& options, std::size_t titles, const NeedleKind& needle)
{
    const std::string dir = collection(options, "titles", titles);
    const std::string name = "titles/" + std::to_string(titles) + "/" + std::string(needle.tag) + "/grep";
    const std::string output = options.root + "/peer-output.txt";
    const std::string command =
        "LC_ALL=C grep -c -i -F " + std::string(needle.typed) + " Lista.txt > " + output;
    bench::addTimed(name, [dir, command, output, needle](benchmark::State& state) {
        const std::size_t expected = bench::readCount(dir, std::string(needle.countKey));
        bench::enterDirectory(dir);
        try {
            for (auto _ : state)
                bench::runShell(command);
            std::ifstream in(output);
            std::size_t counted = 0;
            in >> counted;
            checkFound(state, counted, expected);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    });
    return name;
}

Options parse(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--quick")
            options.quick = true;
        else if (arg == "--root" && i + 1 < argc)
            options.root = argv[++i];
        else if (arg == "--json-lines" && i + 1 < argc)
            options.jsonLines = argv[++i];
        else if (arg == "--repetitions" && i + 1 < argc)
            options.repetitions = std::atoi(argv[++i]);
        else
            throw std::runtime_error("unknown argument " + std::string(arg));
    }
    if (!options.root.empty())
        options.root = std::filesystem::absolute(options.root).string();
    if (options.root.empty())
        throw std::runtime_error("usage: varnok-bench-tips --root DIR [--quick] [--repetitions N] "
                                 "[--json-lines FILE]");
    return options;
}

void run(const Options& options)
{
    using bench::withThousands;
    const std::size_t manyTips = options.quick ? 1000 : 100000;
    const std::size_t someTips = 10000;
    const std::size_t titles = options.quick ? 10000 : 1000000;
    const int repetitions = options.repetitions > 0 ? options.repetitions : options.quick ? 3 : 9;

    const std::string many = "body search, " + withThousands(manyTips) + " tips, ";
    const std::string bodyNowhere = addBodySearch(options, manyTips, nowhere);
    const std::string bodyFrequent = addBodySearch(options, manyTips, frequent);
    const std::string floorMany = addFloor(options, manyTips);
    const std::string grepNowhere = addGrepFiles(options, manyTips, nowhere);
    const std::string grepFrequent = addGrepFiles(options, manyTips, frequent);
    std::vector<bench::Case> cases = {
        {many + "needle nowhere", bodyNowhere, "floor", floorMany, 1.25},
        {many + "needle nowhere", bodyNowhere, "grep -l", grepNowhere, 0.8},
        {many + "needle in one tip in ten", bodyFrequent, "grep -l", grepFrequent, 0.8},
    };
    auto times =
        bench::runAlternating({bodyNowhere, floorMany, grepNowhere, bodyFrequent, grepFrequent}, repetitions);

    if (!options.quick) {
        const std::string bodySome = addBodySearch(options, someTips, nowhere);
        const std::string floorSome = addFloor(options, someTips);
        cases.push_back({"body search, " + withThousands(someTips) + " tips, needle nowhere", bodySome,
                         "floor", floorSome, 1.25});
        times.merge(bench::runAlternating({bodySome, floorSome}, 4 * repetitions + 1));
    }

    const std::string titleCase = "title search, " + withThousands(titles) + " titles, ";
    const std::string titleNowhere = addTitleSearch(options, titles, nowhere);
    const std::string titleGrepNowhere = addGrepCount(options, titles, nowhere);
    const std::string titleFrequent = addTitleSearch(options, titles, frequent);
    const std::string titleGrepFrequent = addGrepCount(options, titles, frequent);
    cases.push_back({titleCase + "needle nowhere", titleNowhere, "grep -c", titleGrepNowhere, 1.0});
    cases.push_back(
        {titleCase + "needle in one title in ten", titleFrequent, "grep -c", titleGrepFrequent, 1.0});
    times.merge(bench::runAlternating({titleNowhere, titleGrepNowhere, titleFrequent, titleGrepFrequent},
                                      2 * repetitions + 1));

    bench::report(cases, times, options.jsonLines);
}

} // namespace

int main(int argc, char* argv[])
{
    int benchmarkArgc = 1;
    benchmark::Initialize(&benchmarkArgc, argv);
    try {
        run(parse(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << "varnok-bench-tips: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
