// SPDX-License-Identifier: MIT

// The windows' cases, on the offscreen platform: loading the catalogue into the list, the main window's
// first paint, start-up, and loading tips into the text view; and, with --memory, one peak-memory figure.
//
//   varnok-bench-ui --root DIR --sample DIR [--quick] [--repetitions N] [--json-lines FILE] [--only NAME]
//                                            --only runs the cases whose benchmark name contains NAME
//   varnok-bench-ui --memory COLLECTION      prints the peak resident memory in KiB, the window shown
//   varnok-bench-ui --memory-tip TEXT ROW    prints the resident memory that showing that row's tip adds,
//                                            shown and at its peak, in KiB

#include "components/memo.h"
#include "components/tiplist.h"
#include "harness.h"
#include "plainwindow.h"
#include "program.h"
#include "startup/startup.h"
#include "windowaccess.h"
#include "windows/Unit1.h"
#include "windows/Unit5.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace ui::components;
using namespace ui::windows;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

/// Turns the event loop until \a widget has had its first paint event handled.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }

    void wait()
    {
        QElapsedTimer patience;
        patience.start();
        while (!m_painted) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (patience.elapsed() > 60000)
                throw std::runtime_error("the window was never painted");
        }
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == m_widget && event->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }

private:
    QWidget* m_widget = nullptr;
    bool m_painted = false;
};

/// Times the window's own show event, from its arrival at the widget until the native window is shown:
/// for the main window that is FormShow, the catalogue load, which the load case measures by itself.
class ShowSpan final : public QObject {
public:
    explicit ShowSpan(QWidget* window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~ShowSpan() override { qApp->removeEventFilter(this); }

    Clock::duration duration() const
    {
        if (m_start == Clock::time_point{} || m_end < m_start)
            throw std::runtime_error("the window's show event was not seen");
        return m_end - m_start;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (object == m_window && m_start == Clock::time_point{})
                m_start = Clock::now();
            else if (object->isWindowType() && object == m_window->windowHandle() &&
                     m_end == Clock::time_point{})
                m_end = Clock::now();
        }
        return false;
    }

private:
    QWidget* m_window = nullptr;
    Clock::time_point m_start;
    Clock::time_point m_end;
};

/// The five windows as start-up makes them, in its order; destroyed in the reverse order.
using Windows = app::Program;
using ui::test::parts;

struct Options {
    std::string root;
    std::string sample;
    std::string jsonLines;
    std::string only; ///< when not empty, only the cases whose benchmark name contains it
    bool quick = false;
    int repetitions = 0;
};

std::string titlesDir(const Options& options, std::size_t titles)
{
    return options.root + "/titles-" + std::to_string(titles);
}

// Runs \a body and reports what it threw as the benchmark's error, so a failure never passes as a time.
template <class F> void guarded(benchmark::State& state, F&& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void addManual(const std::string& name, bool repeated, std::function<void(benchmark::State&)> body)
{
    auto* b = benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) { body(state); });
    if (repeated)
        b->MinTime(0.1);
    else
        b->Iterations(1);
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

void expectRows(const TipList* list, std::size_t rows)
{
    if (std::size_t(list->count()) != rows)
        throw std::runtime_error("the list holds " + std::to_string(list->count()) + " rows, expected " +
                                 std::to_string(rows));
}

// Into the list of the shown main window, as F3 reloads it (the list lays its rows out as they change),
// or into a list that is not shown.
std::string addCatalogueLoad(const Options& options, std::size_t titles, bool shown)
{
    const std::string name = "catalogue/" + std::to_string(titles) + (shown ? "/ours" : "/hidden");
    bench::addTimed(name, [dir = titlesDir(options, titles), titles, shown](benchmark::State& state) {
        guarded(state, [&] {
            bench::enterDirectory(dir);
            std::unique_ptr<Windows> windows;
            std::unique_ptr<TipList> hidden;
            TipList* list = nullptr;
            if (shown) {
                windows = std::make_unique<Windows>();
                PaintWatch watch(parts(&windows->mainWindow())->ListBox1->viewport());
                app::startup::showMainWindow(windows->mainWindow(), app::startup::ShowRequest::Normal);
                watch.wait();
                list = parts(&windows->mainWindow())->ListBox1;
            } else {
                hidden = std::make_unique<TipList>();
                list = hidden.get();
            }
            for (auto _ : state)
                list->loadCatalogue();
            expectRows(list, titles);
        });
    });
    return name;
}

std::string addLineCount(const Options& options, std::size_t titles)
{
    const std::string name = "catalogue/" + std::to_string(titles) + "/wc";
    const std::string output = options.root + "/peer-output.txt";
    bench::addTimed(name, [dir = titlesDir(options, titles), titles, output](benchmark::State& state) {
        guarded(state, [&] {
            bench::enterDirectory(dir);
            for (auto _ : state)
                bench::runShell("wc -l Lista.txt > " + output);
            std::ifstream in(output);
            std::size_t counted = 0;
            in >> counted;
            if (counted != titles)
                throw std::runtime_error("wc -l counted " + std::to_string(counted));
        });
    });
    return name;
}

// From showing the main window as start-up does to the end of the list's first paint, less the window's own
// show event.
std::string addFirstPaint(const Options& options, std::size_t titles)
{
    const std::string name = "paint/" + std::to_string(titles) + "/ours";
    addManual(name, false, [dir = titlesDir(options, titles), titles](benchmark::State& state) {
        guarded(state, [&] {
            bench::enterDirectory(dir);
            for (auto _ : state) {
                Windows windows;
                ShowSpan span(&windows.mainWindow());
                PaintWatch watch(parts(&windows.mainWindow())->ListBox1->viewport());
                const auto start = Clock::now();
                app::startup::showMainWindow(windows.mainWindow(), app::startup::ShowRequest::Normal);
                watch.wait();
                state.SetIterationTime(seconds(Clock::now() - start - span.duration()));
                expectRows(parts(&windows.mainWindow())->ListBox1, titles);
            }
        });
    });
    return name;
}

std::string addPlainFirstPaint()
{
    const std::string name = "paint/plain";
    addManual(name, false, [](benchmark::State& state) {
        guarded(state, [&] {
            for (auto _ : state) {
                PlainWindow window;
                ShowSpan span(&window);
                PaintWatch watch(window.list->viewport());
                const auto start = Clock::now();
                window.showMaximized();
                watch.wait();
                state.SetIterationTime(seconds(Clock::now() - start - span.duration()));
            }
        });
    });
    return name;
}

// From after the application object exists: the five windows made, the main window shown with the
// sample collection and painted.
std::string addStartUp(const Options& options)
{
    const std::string name = "startup/ours";
    addManual(name, false, [dir = options.sample](benchmark::State& state) {
        guarded(state, [&] {
            bench::enterDirectory(dir);
            for (auto _ : state) {
                std::unique_ptr<Windows> windows;
                const auto start = Clock::now();
                windows = std::make_unique<Windows>();
                PaintWatch watch(parts(&windows->mainWindow())->ListBox1->viewport());
                app::startup::showMainWindow(windows->mainWindow(), app::startup::ShowRequest::Normal);
                watch.wait();
                state.SetIterationTime(seconds(Clock::now() - start));
                if (parts(&windows->mainWindow())->ListBox1->count() == 0)
                    throw std::runtime_error("the sample collection did not load");
            }
        });
    });
    return name;
}

std::string addPlainStartUp()
{
    const std::string name = "startup/plain";
    addManual(name, false, [](benchmark::State& state) {
        guarded(state, [&] {
            for (auto _ : state) {
                std::unique_ptr<PlainWindow> window;
                const auto start = Clock::now();
                window = std::make_unique<PlainWindow>();
                PaintWatch watch(window->list->viewport());
                window->showMaximized();
                watch.wait();
                state.SetIterationTime(seconds(Clock::now() - start));
            }
        });
    });
    return name;
}

// A letter typed into the list of the shown main window: the titles all begin with their number, so no title
// starts with it and the whole catalogue is searched, the slowest a key can be. Timed from the key press
// until the list has handled it.
std::string addTypeAhead(const Options& options, std::size_t titles)
{
    const std::string name = "typeahead/" + std::to_string(titles) + "/ours";
    addManual(name, false, [dir = titlesDir(options, titles), titles](benchmark::State& state) {
        guarded(state, [&] {
            bench::enterDirectory(dir);
            for (auto _ : state) {
                Windows windows;
                TipList* list = parts(&windows.mainWindow())->ListBox1;
                PaintWatch watch(list->viewport());
                app::startup::showMainWindow(windows.mainWindow(), app::startup::ShowRequest::Normal);
                watch.wait();
                expectRows(list, titles);
                list->setFocus();
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
                const auto start = Clock::now();
                QApplication::sendEvent(list, &press);
                state.SetIterationTime(seconds(Clock::now() - start));
                if (!press.isAccepted() || list->currentRow() != 0 || list->selectedRow() != -1)
                    throw std::runtime_error("the typed letter moved the list");
            }
        });
    });
    return name;
}

// The main window shown as start-up shows it, to the end of its list's first paint.
void showUntilPainted(TVNKForm& main)
{
    PaintWatch painted(parts(&main)->ListBox1->viewport());
    app::startup::showMainWindow(main, app::startup::ShowRequest::Normal);
    painted.wait();
}

// The main window shown maximized on the text collection: row 0 is the 50 KB tip, row 1 the 8 MiB tip,
// row 2 a short one that each run starts from, so that every timed load really replaces the text.
// The load is what selecting a row does before the event loop turns again: the row selected, the tip file
// read, decoded and set into the text view. Shown adds the text view's repaint, to its end.
void showRow(TVNKForm* main, int row, Clock::time_point* loaded = nullptr)
{
    PaintWatch watch(parts(main)->Memo1->viewport());
    parts(main)->ListBox1->selectRow(row);
    main->showCurrentTip();
    if (loaded)
        *loaded = Clock::now();
    watch.wait();
}

std::string addTipLoad(const Options& options, const std::string& tag, int row, bool shown, bool repeated)
{
    const std::string name = "memo/" + tag + (shown ? "/shown" : "/load");
    addManual(name, repeated, [dir = options.root + "/text", row, shown](benchmark::State& state) {
        guarded(state, [&] {
            bench::enterDirectory(dir);
            Windows windows;
            showUntilPainted(windows.mainWindow());
            const std::string path = "Dati/VNK" + std::to_string(row + 1) + ".vnk";
            std::ifstream file(path, std::ios::binary);
            const QString expected = Memo::displayText(std::string(std::istreambuf_iterator<char>(file), {}));
            for (auto _ : state) {
                showRow(&windows.mainWindow(), 2);
                Clock::time_point loaded;
                const auto start = Clock::now();
                showRow(&windows.mainWindow(), row, &loaded);
                state.SetIterationTime(seconds((shown ? Clock::now() : loaded) - start));
            }
            if (parts(&windows.mainWindow())->Memo1->toPlainText() != expected)
                throw std::runtime_error("the text view does not hold " + path);
        });
    });
    return name;
}

// After the tip in \a row is shown: a whole repaint of the text view, or F1 to the end of the repaint that
// follows it (select all, copy, back to the start).
std::string addTipAction(const Options& options, const std::string& tag, int row, bool copy)
{
    const std::string name = "memo/" + tag + (copy ? "/copy" : "/repaint");
    addManual(name, false, [dir = options.root + "/text", row, copy](benchmark::State& state) {
        guarded(state, [&] {
            bench::enterDirectory(dir);
            Windows windows;
            showUntilPainted(windows.mainWindow());
            showRow(&windows.mainWindow(), row);
            for (auto _ : state) {
                const auto start = Clock::now();
                if (copy) {
                    PaintWatch watch(parts(&windows.mainWindow())->Memo1->viewport());
                    parts(&windows.mainWindow())->CopiaTip1->trigger();
                    watch.wait();
                } else {
                    parts(&windows.mainWindow())->Memo1->viewport()->repaint();
                }
                state.SetIterationTime(seconds(Clock::now() - start));
            }
            if (copy &&
                QGuiApplication::clipboard()->text() != parts(&windows.mainWindow())->Memo1->toPlainText())
                throw std::runtime_error("F1 did not copy the whole text");
        });
    });
    return name;
}

// After the tip in \a row is shown: the horizontal scroll bar moved to its end in one step, then back to
// the start, each to the end of the text view's repaint; the slower of the two steps.
std::string addTipScroll(const Options& options, const std::string& tag, int row)
{
    const std::string name = "memo/" + tag + "/scroll";
    addManual(name, false, [dir = options.root + "/text", row](benchmark::State& state) {
        guarded(state, [&] {
            bench::enterDirectory(dir);
            Windows windows;
            showUntilPainted(windows.mainWindow());
            showRow(&windows.mainWindow(), row);
            Memo* memo = parts(&windows.mainWindow())->Memo1;
            QScrollBar* bar = memo->horizontalScrollBar();
            for (auto _ : state) {
                double slowest = 0;
                for (const int to : {bar->maximum(), 0}) {
                    const auto start = Clock::now();
                    bar->setValue(to);
                    memo->viewport()->repaint();
                    slowest = std::max(slowest, seconds(Clock::now() - start));
                }
                state.SetIterationTime(slowest);
            }
            if (bar->maximum() <= memo->viewport()->width())
                throw std::runtime_error("the text view is hardly wider than its view");
        });
    });
    return name;
}

/// The tips of pathological shapes in the text collection: row, tag, what the report calls them, and
/// whether it is one wide line.
struct Shape {
    int row;
    std::string tag;
    std::string description;
    bool wide;
};
const std::vector<Shape> shapes = {
    {3, "line", "an 8 MiB tip on one line", true},
    {4, "crs", "8 MiB of CRs (8 million empty lines)", false},
    {5, "tabs", "8 MiB of tabs on one line", true},
    {6, "accents", "one letter with 4 million combining accents", false},
    {7, "empty", "2 million empty lines", false},
};

void run(const Options& options)
{
    using bench::withThousands;
    const std::size_t titles = options.quick ? 10000 : 1000000;
    const int repetitions = options.repetitions > 0 ? options.repetitions : options.quick ? 3 : 11;
    const std::string rows = withThousands(titles);

    const std::string load = addCatalogueLoad(options, titles, true);
    const std::string loadHidden = addCatalogueLoad(options, titles, false);
    const std::string lineCount = addLineCount(options, titles);
    const std::string paint = addFirstPaint(options, titles);
    const std::string plainPaint = addPlainFirstPaint();
    const std::string startUp = addStartUp(options);
    const std::string plainStartUp = addPlainStartUp();
    const std::string typeAhead = addTypeAhead(options, titles);
    const std::string small = addTipLoad(options, "50KB", 0, false, true);
    const std::string smallShown = addTipLoad(options, "50KB", 0, true, true);
    std::vector<bench::Case> cases = {
        {"load the " + rows + "-title catalogue into the list's model (main window shown, as F3 does)", load,
         "wc -l", lineCount, 4},
        {"load the " + rows + "-title catalogue into the model of a list not shown", loadHidden, "wc -l",
         lineCount, 4},
        {"first paint of the main window with " + rows + " rows loaded (offscreen)", paint, "plain window",
         plainPaint, 1.5},
        {"start-up: five windows made, main window shown with the sample collection, first paint", startUp,
         "plain window", plainStartUp, 1.3},
        {"a letter typed into the list of " + rows +
             " titles, none starting with it (the whole list searched)",
         typeAhead, "", "", 5},
        {"load a 50 KB tip into the text view (read, decode, set)", small, "", "", 5},
        {"load a 50 KB tip into the text view and show it (to the end of its repaint)", smallShown, "", "",
         2},
    };
    std::vector<std::string> names = {load,    lineCount,    loadHidden, paint, plainPaint,
                                      startUp, plainStartUp, typeAhead,  small, smallShown};
    if (!options.quick) {
        const std::string big = addTipLoad(options, "8MiB", 1, false, false);
        const std::string bigShown = addTipLoad(options, "8MiB", 1, true, false);
        cases.push_back(
            {"load an 8 MiB tip (the capacity) into the text view (read, decode, set)", big, "", "", 50});
        cases.push_back({"load an 8 MiB tip into the text view and show it (to the end of its repaint)",
                         bigShown, "", "", 50});
        names.push_back(big);
        names.push_back(bigShown);
        for (const Shape& shape : shapes) {
            const std::string shown = addTipLoad(options, shape.tag, shape.row, true, false);
            const std::string repaint = addTipAction(options, shape.tag, shape.row, false);
            const std::string copy = addTipAction(options, shape.tag, shape.row, true);
            cases.push_back(
                {"show " + shape.description + " (to the end of its repaint)", shown, "", "", 500});
            cases.push_back({"the same, a later whole repaint of the text view", repaint, "", "", 50});
            cases.push_back({"the same, F1 to the end of its repaint", copy, "", "", 50});
            names.insert(names.end(), {shown, repaint, copy});
            if (shape.wide) {
                const std::string scroll = addTipScroll(options, shape.tag, shape.row);
                cases.push_back({"the same, scrolled to the end of the line and back (the slower step)",
                                 scroll, "", "", 16});
                names.push_back(scroll);
            }
        }
    }
    if (!options.only.empty()) {
        // A case kept keeps its peer, so that its line can still be reported.
        std::erase_if(cases,
                      [&](const bench::Case& c) { return c.ours.find(options.only) == std::string::npos; });
        std::erase_if(names, [&](const std::string& name) {
            return std::none_of(cases.begin(), cases.end(),
                                [&](const bench::Case& c) { return name == c.ours || name == c.peerRun; });
        });
    }
    const auto times = bench::runAlternating(names, repetitions);
    bench::report(cases, times, options.jsonLines);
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
        else if (arg == "--sample" && i + 1 < argc)
            options.sample = argv[++i];
        else if (arg == "--json-lines" && i + 1 < argc)
            options.jsonLines = argv[++i];
        else if (arg == "--repetitions" && i + 1 < argc)
            options.repetitions = std::atoi(argv[++i]);
        else if (arg == "--only" && i + 1 < argc)
            options.only = argv[++i];
        else
            throw std::runtime_error("unknown argument " + std::string(arg));
    }
    if (!options.root.empty())
        options.root = std::filesystem::absolute(options.root).string();
    if (!options.sample.empty())
        options.sample = std::filesystem::absolute(options.sample).string();
    if (options.root.empty() || options.sample.empty())
        throw std::runtime_error("usage: varnok-bench-ui --root DIR --sample DIR [--quick] [--repetitions N] "
                                 "[--json-lines FILE] | --memory COLLECTION");
    return options;
}

// A figure of /proc/self/status in KiB: VmHWM, the peak resident set, or VmRSS, the resident set now.
long statusKib(const std::string& key = "VmHWM:")
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    }
    throw std::runtime_error("no " + key + " in /proc/self/status");
}

long peakResidentKib()
{
    return statusKib();
}

// The resident memory that showing the tip in \a row adds to the program showing a short tip, in KiB:
// once it is shown, and at its peak while it loads and paints (-1 where the peak can't be reset).
void measureTipMemory(const std::string& collection, int row)
{
    bench::enterDirectory(collection);
    Windows windows;
    PaintWatch watch(parts(&windows.mainWindow())->ListBox1->viewport());
    app::startup::showMainWindow(windows.mainWindow(), app::startup::ShowRequest::Normal);
    watch.wait();
    showRow(&windows.mainWindow(), 2);
    const long before = statusKib("VmRSS:");
    const bool peakReset = bool(std::ofstream("/proc/self/clear_refs") << "5" << std::flush);
    showRow(&windows.mainWindow(), row);
    std::cout << statusKib("VmRSS:") - before << ' ' << (peakReset ? statusKib() - before : -1) << std::endl;
}

// The program as it starts in \a collection: five windows, the main window shown and painted.
void measureMemory(const std::string& collection)
{
    bench::enterDirectory(collection);
    Windows windows;
    PaintWatch watch(parts(&windows.mainWindow())->ListBox1->viewport());
    app::startup::showMainWindow(windows.mainWindow(), app::startup::ShowRequest::Normal);
    watch.wait();
    std::cout << peakResidentKib() << std::endl;
}

// The offscreen platform says at every window that it has no size hints to pass on: noise here.
void quietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("propagateSizeHints")))
        return;
    std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << std::endl;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool memory = argc == 3 && std::string_view(argv[1]) == "--memory";
    const bool tipMemory = argc == 4 && std::string_view(argv[1]) == "--memory-tip";
    qInstallMessageHandler(quietOffscreenNotes);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    app::startup::setUpApplication(application);
    try {
        if (memory) {
            measureMemory(argv[2]);
        } else if (tipMemory) {
            measureTipMemory(argv[2], std::atoi(argv[3]));
        } else {
            int benchmarkArgc = 1;
            benchmark::Initialize(&benchmarkArgc, argv);
            run(parse(argc, argv));
        }
    } catch (const std::exception& e) {
        std::cerr << "varnok-bench-ui: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
