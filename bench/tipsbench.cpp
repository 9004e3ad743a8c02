// SPDX-License-Identifier: MIT

// The library's cases: body search against the floor read on as many threads, against grep and against
// rg at its own number of threads, title search against grep -c.
//
//   varnok-bench-tips --root DIR [--quick] [--repetitions N] [--json-lines FILE] [--cold]
//
// DIR holds the collections that varnok-makecollection wrote (tips-1000, tips-100000, titles-1000000...).
// --cold runs only the body search with the page cache dropped before every round, against rg likewise.

#include "floor.h"
#include "harness.h"
#include "needles.h"
#include "tips/catalogue.h"
#include "tips/search.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// Filled once by parse and then only read. repetitions stays 0 when the option is absent, and run
// and runCold's caller treat anything not above 0 as "choose a default", so text that atoi can't
// read ends up at the default too.
struct Options {
    std::string root;
    std::string jsonLines;
    bool quick = false;
    bool cold = false;
    int repetitions = 0;
};

// One needle as all the contestants use it. Benchmark closures take a copy of the struct, but the
// views inside still refer to the text elsewhere, so that text has to last until the last round;
// the constexpr objects below ensure it, as they can only refer to static storage.
struct NeedleKind {
    std::string_view tag;   // in benchmark names
    std::string_view label; // in the report
    // Ours gets this as it is, while the grep and rg commands splice it unquoted into a shell
    // line, so a new needle must be one word with no characters special to the shell and no
    // leading dash.
    std::string_view typed;
    // Passed to bench::readCount with the collection's directory to get the number of matches that
    // every contestant has to reach.
    std::string_view countKey;
};

constexpr NeedleKind nowhere{"nowhere", "needle nowhere", bench::nowhereNeedle, "nowhere"};
constexpr NeedleKind frequent{"frequent", "needle in one tip in ten", bench::frequentNeedle, "frequent"};

// The directory name carries the size: with root /data, kind "tips" and count 1000 this gives
// /data/tips-1000.
std::string collection(const Options& options, std::string_view kind, std::size_t count)
{
    return options.root + "/" + std::string(kind) + "-" + std::to_string(count);
}

// The found count must be the generator's, so that a faster search is never a wrong one.
void checkFound(benchmark::State& state, std::size_t found, std::size_t expected)
{
    // Called after the timing loop, so the check costs no measured time. It sees the result of the
    // last iteration only, since callers clear or overwrite theirs each time round.
    if (found != expected) {
        const std::string message =
            "found " + std::to_string(found) + ", expected " + std::to_string(expected);
        state.SkipWithError(message.c_str());
    }
}

/// Empties the page cache, as after a reboot: the next reads come from the disk. Needs root, and a
/// machine that lets it (a container may not).
bool dropPageCache()
{
    ::sync();
    // The sync comes first because the kernel discards only clean pages; data still waiting to be
    // written would stay cached.
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Opening the file can succeed where the write is refused, so only a write that took its one
    // byte counts as a drop.
    const bool dropped = ::write(fd, "3", 1) == 1;
    ::close(fd);
    return dropped;
}

/// Before a round of a cold case: the page cache dropped, or the case skipped.
bool startCold(benchmark::State& state, bool cold)
{
    // A warm case passes straight through: with cold false the drop isn't even tried. On false the
    // error is already recorded in state, and the caller has only to leave before its loop.
    if (cold && !dropPageCache()) {
        state.SkipWithError("the page cache can't be dropped here");
        return false;
    }
    return true;
}

// Keeps the cold and warm runs of one search apart by name, as in body/1000/nowhere/cold/ours and
// body/1000/nowhere/ours.
std::string coldTag(bool cold)
{
    return cold ? "/cold" : "";
}

// Registers the benchmark and returns its name, which is the handle that run puts both into the
// cases and into the list of names to run. The closure captures copies, so it doesn't depend on
// the arguments of this call still being alive.
std::string addBodySearch(const Options& options, std::size_t tips, const NeedleKind& needle,
                          bool cold = false)
{
    const std::string dir = collection(options, "tips", tips);
    const std::string name =
        "body/" + std::to_string(tips) + "/" + std::string(needle.tag) + coldTag(cold) + "/ours";
    bench::addTimed(name, [dir, tips, needle, cold](benchmark::State& state) {
        const std::size_t expected = bench::readCount(dir, std::string(needle.countKey));
        bench::enterDirectory(dir);
        std::vector<int> found;
        // The drop comes after the expected count has been read and the directory entered, so that
        // whatever the set-up brought into the cache goes as well.
        if (!startCold(state, cold))
            return;
        try {
            for (auto _ : state) {
                // clear keeps the capacity, so after the first iteration the vector seldom has to
                // grow and the time is mostly the search's own.
                found.clear();
                // Built inside the loop on purpose: preparing the needle is part of each search
                // and belongs in its time.
                const tips::Needle typed(needle.typed);
                tips::searchBodies(typed, tips, [&](int n) { found.push_back(n); });
                benchmark::DoNotOptimize(found.data());
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            // Leaves here so that a partly filled result isn't compared and the exception's
            // message stays the one reported.
            return;
        }
        checkFound(state, found.size(), expected);
    });
    return name;
}

// The floor's read loop on the threads the search takes for as many tips, each with a buffer of its own.
std::string addParallelFloor(const Options& options, std::size_t tips)
{
    const std::string dir = collection(options, "tips", tips);
    const std::string name = "body/" + std::to_string(tips) + "/parallelfloor";
    bench::addTimed(name, [dir, tips](benchmark::State& state) {
        bench::enterDirectory(dir);
        // One buffer of 1 MiB (1 << 20 = 1048576 bytes) per thread, allocated and zero-filled
        // before the loop, so that neither the allocation nor the first touch of the memory is
        // timed.
        std::vector<std::vector<char>> buffers(tips::bodySearchThreads(tips), std::vector<char>(1 << 20));
        try {
            for (auto _ : state)
                benchmark::DoNotOptimize(bench::readAllTipsInParallel(tips, buffers));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    });
    return name;
}

/// True when \a program is found in the PATH.
bool installed(const std::string& program)
{
    const char* path = std::getenv("PATH");
    // Walks the entries without copying the whole variable. "/usr/bin::/bin" gives /usr/bin, then
    // an empty entry that is skipped, then /bin; the last one has no colon, so substr takes all
    // that is left and rest becomes empty, which ends the loop. An unset PATH finds nothing.
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

// rg as a user would run it in the collection's folder, at its default number of threads, the names of
// the matching files written to a file.
std::string addRipgrep(const Options& options, std::size_t tips, const NeedleKind& needle, bool cold = false)
{
    const std::string dir = collection(options, "tips", tips);
    const std::string name =
        "body/" + std::to_string(tips) + "/" + std::string(needle.tag) + coldTag(cold) + "/rg";
    // All the peers write to this one file. That works because each command truncates it and each
    // benchmark reads it back before the next one starts. It lies under the root, which parse made
    // absolute, so the path still holds once the collection's directory is entered.
    const std::string output = options.root + "/peer-output.txt";
    // With -l a file is named once however often it matches, so the number of output lines can be
    // compared with the number of tips found by our search.
    const std::string command = "LC_ALL=C rg -l -i -F " + std::string(needle.typed) + " Dati > " + output;
    bench::addTimed(name, [dir, command, output, needle, cold](benchmark::State& state) {
        const std::size_t expected = bench::readCount(dir, std::string(needle.countKey));
        bench::enterDirectory(dir);
        if (!startCold(state, cold))
            return;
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

// grep over the same files, given them the way a user would: the file list through xargs, the names of
// the matching files written to a file (grep stops at the first match when it writes to /dev/null).
std::string addGrepFiles(const Options& options, std::size_t tips, const NeedleKind& needle)
{
    const std::string dir = collection(options, "tips", tips);
    const std::string name = "body/" + std::to_string(tips) + "/" + std::string(needle.tag) + "/grep";
    const std::string output = options.root + "/peer-output.txt";
    // The redirection belongs to xargs, not to grep: when the list is too long for one command
    // line, xargs starts several greps, and their names all end up in the same output.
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

// Times the search alone, over a catalogue loaded once before the loop. Each match is turned into
// its "Tip #n" text, so the time includes making the result entries and not just finding them.
std::string addTitleSearch(const Options& options, std::size_t titles, const NeedleKind& needle)
{
    const std::string dir = collection(options, "titles", titles);
    const std::string name = "titles/" + std::to_string(titles) + "/" + std::string(needle.tag) + "/ours";
    bench::addTimed(name, [dir, needle](benchmark::State& state) {
        const std::size_t expected = bench::readCount(dir, std::string(needle.countKey));
        std::vector<std::string> entries;
        try {
            // load is given no path, so the collection's directory has to be entered before it.
            bench::enterDirectory(dir);
            tips::Catalogue catalogue;
            tips::Catalogue::load(catalogue);
            for (auto _ : state) {
                entries.clear();
                const tips::Needle typed(needle.typed);
                tips::searchTitles(catalogue, typed,
                                   [&](int n) { entries.push_back("Tip #" + std::to_string(n)); });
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

// The peer of addTitleSearch: the titles are lines of a single file, so matching lines are counted
// rather than matching files.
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
            // grep -c prints one number, so it is parsed as a number here; counting output lines,
            // as the body cases do, would give 1.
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
        // An option that needs a value matches only if an argument follows, so a trailing --root
        // is reported as an unknown argument. When an option is repeated, the last value wins.
        if (arg == "--quick")
            options.quick = true;
        else if (arg == "--cold")
            options.cold = true;
        else if (arg == "--root" && i + 1 < argc)
            options.root = argv[++i];
        else if (arg == "--json-lines" && i + 1 < argc)
            options.jsonLines = argv[++i];
        else if (arg == "--repetitions" && i + 1 < argc)
            options.repetitions = std::atoi(argv[++i]);
        else
            throw std::runtime_error("unknown argument " + std::string(arg));
    }
    // The benchmarks change into the collections' directories, where a relative root would point
    // elsewhere. An empty root is left empty for the usage check below.
    if (!options.root.empty())
        options.root = std::filesystem::absolute(options.root).string();
    if (options.root.empty())
        throw std::runtime_error("usage: varnok-bench-tips --root DIR [--quick] [--repetitions N] "
                                 "[--json-lines FILE] [--cold]");
    return options;
}

// The body search with the page cache dropped before each round, ours and rg in turn: reported, judged by
// no target (the disk of a shared machine sets the figure).
void runCold(const Options& options, std::size_t tips, int repetitions)
{
    if (!installed("rg")) {
        std::cout << "rg is not installed: the cold-cache case is skipped (scripts/install-deps test "
                     "installs it)"
                  << std::endl;
        return;
    }
    // A trial drop, made before anything is registered, so that a machine that refuses gets one
    // message instead of an error for each benchmark.
    if (!dropPageCache()) {
        std::cout << "the page cache can't be dropped on this machine (it takes root, and a machine that "
                     "allows it): the cold-cache case is skipped"
                  << std::endl;
        return;
    }
    const std::string ours = addBodySearch(options, tips, nowhere, true);
    const std::string rg = addRipgrep(options, tips, nowhere, true);
    const std::vector<bench::Case> cases = {
        {"body search, " + bench::withThousands(tips) + " tips, needle nowhere, page cache dropped", ours,
         "rg -l (cold)", rg, 0}};
    bench::report(cases, bench::runAlternating({ours, rg}, repetitions), options.jsonLines);
}

void run(const Options& options)
{
    using bench::withThousands;
    const std::size_t manyTips = options.quick ? 1000 : 100000;
    const std::size_t someTips = 10000;
    const std::size_t titles = options.quick ? 10000 : 1000000;
    // --repetitions 5 gives 5 in any mode; without it, --quick gives 3 and a full run 9.
    const int repetitions = options.repetitions > 0 ? options.repetitions : options.quick ? 3 : 9;
    if (options.cold) {
        // Works out its own default, 1 or 5, from the options, because repetitions above already
        // holds the warm default. Nothing below runs in cold mode.
        runCold(options, manyTips, options.repetitions > 0 ? options.repetitions : options.quick ? 1 : 5);
        return;
    }
    const bool rg = installed("rg");
    if (!rg)
        std::cout << "rg is not installed: the cases against it are skipped (scripts/install-deps test "
                     "installs it)"
                  << std::endl;

    const std::string many = "body search, " + withThousands(manyTips) + " tips, ";
    const std::string bodyNowhere = addBodySearch(options, manyTips, nowhere);
    const std::string bodyFrequent = addBodySearch(options, manyTips, frequent);
    const std::string floorMany = addParallelFloor(options, manyTips);
    const std::string grepNowhere = addGrepFiles(options, manyTips, nowhere);
    const std::string grepFrequent = addGrepFiles(options, manyTips, frequent);
    std::vector<bench::Case> cases = {
        {many + "needle nowhere", bodyNowhere, "parallel floor", floorMany, 1.25},
        {many + "needle nowhere", bodyNowhere, "grep -l", grepNowhere, 0.8},
        {many + "needle in one tip in ten", bodyFrequent, "grep -l", grepFrequent, 0.8},
    };
    // Every name used in a case has to be listed here to get a time, but once is enough:
    // bodyNowhere serves several cases and is measured once per round.
    std::vector<std::string> names = {bodyNowhere, floorMany, grepNowhere, bodyFrequent, grepFrequent};
    if (rg) {
        const std::string rgNowhere = addRipgrep(options, manyTips, nowhere);
        const std::string rgFrequent = addRipgrep(options, manyTips, frequent);
        cases.push_back({many + "needle nowhere", bodyNowhere, "rg -l", rgNowhere, 1.0});
        cases.push_back({many + "needle in one tip in ten", bodyFrequent, "rg -l", rgFrequent, 1.0});
        names.insert(names.end(), {rgNowhere, rgFrequent});
    }
    // Not const, because the later groups are merged into it.
    auto times = bench::runAlternating(names, repetitions);

    if (!options.quick) {
        const std::string some = "body search, " + withThousands(someTips) + " tips, needle nowhere";
        const std::string bodySome = addBodySearch(options, someTips, nowhere);
        const std::string floorSome = addParallelFloor(options, someTips);
        cases.push_back({some, bodySome, "parallel floor", floorSome, 1.25});
        std::vector<std::string> someNames = {bodySome, floorSome};
        if (rg) {
            const std::string rgSome = addRipgrep(options, someTips, nowhere);
            cases.push_back({some, bodySome, "rg -l", rgSome, 1.0});
            someNames.push_back(rgSome);
        }
        // With the default 9 repetitions this smaller collection gets 4 * 9 + 1 = 37. The names
        // carry the size, so merged entries don't collide with those of the larger collection.
        times.merge(bench::runAlternating(someNames, 4 * repetitions + 1));
    }

    const std::string titleCase = "title search, " + withThousands(titles) + " titles, ";
    const std::string titleNowhere = addTitleSearch(options, titles, nowhere);
    const std::string titleGrepNowhere = addGrepCount(options, titles, nowhere);
    const std::string titleFrequent = addTitleSearch(options, titles, frequent);
    const std::string titleGrepFrequent = addGrepCount(options, titles, frequent);
    cases.push_back({titleCase + "needle nowhere", titleNowhere, "grep -c", titleGrepNowhere, 1.0});
    cases.push_back(
        {titleCase + "needle in one title in ten", titleFrequent, "grep -c", titleGrepFrequent, 1.0});
    // 2 * 9 + 1 = 19 repetitions in a full run, 7 in a quick one. This merge has to come before
    // the report, which looks at all the cases together.
    times.merge(bench::runAlternating({titleNowhere, titleGrepNowhere, titleFrequent, titleGrepFrequent},
                                      2 * repetitions + 1));

    bench::report(cases, times, options.jsonLines);
}

} // namespace

int main(int argc, char* argv[])
{
    // The benchmark library is shown only the program name, so it neither consumes nor rejects the
    // options that parse reads from the real argc.
    int benchmarkArgc = 1;
    benchmark::Initialize(&benchmarkArgc, argv);
    try {
        // Errors from parse and run end in status 1. A cold run that was skipped returns normally
        // and gives 0.
        run(parse(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << "varnok-bench-tips: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
