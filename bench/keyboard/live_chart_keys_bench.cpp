// SPDX-License-Identifier: GPL-3.0-or-later
// The live chart of a small airport (the demo's Boeing Field, the simulator link up and the
// aircraft on the field) with the X display's keys attached, as the program runs it: the share of
// a core it takes while no key is pressed, beside an idle window of the same program, and how
// long each of its seven keys takes to act, from a synthetic key press typed into another window
// to the command's effect. Both with the chart woken by the key events and, for comparison, with
// the keys polled every millisecond.
//
// Needs an X display with the test extension (DISPLAY), for example a private Xvfb:
//   Xvfb :301 -nolisten tcp & DISPLAY=:301 live_chart_keys_bench
#include "chart/chart_window.h"
#include "demo_airports.h"
#include "keyboard/chart_keys.h"
#include "live_chart.h"
#include "platform/key_state_x11.h"
#include "platform/message_box.h"
#include "run_benchmarks.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

// Last: Xlib's macros (None, True, Bool) would otherwise rewrite other headers' names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace velquist;
using Clock = std::chrono::steady_clock;

constexpr int cpu_seconds = 10;

double process_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A loop of its own: quitting the application's would close its windows.
void run_events_for(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop for `seconds` and gives the share of one core the process took meanwhile.
double cpu_share_while_idle(int seconds) {
    const double before = process_cpu_seconds();
    run_events_for(seconds * 1000);
    return (process_cpu_seconds() - before) / seconds;
}

// The display's key state, its descriptor hidden when the chart is to poll it.
class PolledKeyState final : public platform::KeyState {
public:
    explicit PolledKeyState(platform::KeyState& keys)
        : m_keys(keys) {}
    void refresh() override { m_keys.refresh(); }
    std::uint16_t query(std::uint8_t code) override { return m_keys.query(code); }

private:
    platform::KeyState& m_keys;
};

// Another client of the display, whose window has the focus as the simulator's would, typing
// through the test extension.
class Typist {
public:
    Typist()
        : m_display(XOpenDisplay(nullptr)) {
        if (m_display == nullptr) {
            return;
        }
        const Window focused =
            XCreateSimpleWindow(m_display, XDefaultRootWindow(m_display), 0, 0, 100, 100, 0, 0, 0);
        XMapWindow(m_display, focused);
        XSync(m_display, False);
        XSetInputFocus(m_display, focused, RevertToParent, CurrentTime);
        XSync(m_display, False);
    }
    ~Typist() {
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }
    Typist(const Typist&) = delete;
    Typist& operator=(const Typist&) = delete;

    bool ready() const { return m_display != nullptr; }
    void key(KeySym symbol, bool down) {
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, symbol), down ? True : False, 0);
        XFlush(m_display);
    }

private:
    Display* m_display;
};

// The live chart on Boeing Field, KSEA its destination, the keys attached to `keys`.
struct KeyedChart {
    KeyedChart(const testing::DemoAirports& demo, platform::KeyState& keys)
        : chart(*demo.find("KBFI"), *demo.find("KSEA"), demo.grid, 1000, 750) {
        // No desktop to ask which window is active: the keys act, as with an unknown desktop.
        keyboard::attach_keyboard(chart.window(),
                                  {keys, nullptr, [] { return false; }, chart.preferences()},
                                  chart.program_folder(), chart.settings());
    }
    bench::LiveChart chart;
};

const testing::DemoAirports* demo_airports(benchmark::State& state) {
    static const std::optional<testing::DemoAirports> demo =
        testing::scan_demo_airports(VELQUIST_DEMO_SIM);
    if (!demo || !demo->find("KBFI") || !demo->find("KSEA")) {
        state.SkipWithError("the demo folder has no KBFI or KSEA");
        return nullptr;
    }
    return &*demo;
}

std::unique_ptr<platform::KeyState> display_keys(benchmark::State& state) {
    std::unique_ptr<platform::KeyState> keys = platform::open_x11_key_state();
    if (!keys) {
        state.SkipWithError("no X display with the input extension");
    }
    return keys;
}

// Arg 1: the chart woken by the keys; arg 0: the keys polled every millisecond.
void BM_LiveChartCpuWithNoKeyPressed(benchmark::State& state) {
    const testing::DemoAirports* demo = demo_airports(state);
    const std::unique_ptr<platform::KeyState> display = display_keys(state);
    if (!demo || !display) {
        return;
    }
    PolledKeyState polled(*display);
    double share = 0;
    for (auto _ : state) {
        KeyedChart keyed(*demo, state.range(0) == 1 ? *display : polled);
        if (!keyed.chart.live()) {
            state.SkipWithError("the chart is not live");
            return;
        }
        share = cpu_share_while_idle(cpu_seconds);
    }
    state.counters["cpu_share_of_one_core_percent"] = share * 100;
}
BENCHMARK(BM_LiveChartCpuWithNoKeyPressed)
    ->ArgName("woken")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The limit: a window of the same program that does nothing.
void BM_IdleWindowCpu(benchmark::State& state) {
    double share = 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(1000, 750);
        window.show();
        share = cpu_share_while_idle(cpu_seconds);
    }
    state.counters["cpu_share_of_one_core_percent"] = share * 100;
}
BENCHMARK(BM_IdleWindowCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

// One key and what its command does to the chart.
struct KeyCase {
    const char* name;
    KeySym symbol;
    std::function<bool(bench::LiveChart&)> acted;
};

std::vector<KeyCase> seven_keys(const testing::DemoAirports& demo) {
    const std::string kbfi = demo.find("KBFI")->icao;
    const std::string ksea = demo.find("KSEA")->icao;
    auto zoom = [](bench::LiveChart& c) {
        return c.window().view().zoom_rate;
    };
    // The airport keys stop following, so each round starts with following off and every
    // command's effect is new when its key is pressed.
    return {
        {"destination", XK_2,
         [ksea](bench::LiveChart& c) {
             return c.window().current_airport().icao == ksea;
         }},
        {"departure", XK_1,
         [kbfi](bench::LiveChart& c) {
             return c.window().current_airport().icao == kbfi;
         }},
        {"follow_on", XK_f,
         [](bench::LiveChart& c) {
             return c.settings().display.follow_aircraft != 0;
         }},
        {"follow_off", XK_f,
         [](bench::LiveChart& c) {
             return c.settings().display.follow_aircraft == 0;
         }},
        {"zoom_in", XK_KP_Add,
         [zoom](bench::LiveChart& c) {
             return zoom(c) == 38;
         }},
        {"zoom_out", XK_KP_Subtract,
         [zoom](bench::LiveChart& c) {
             return zoom(c) == 37;
         }},
        {"pause", XK_a,
         [](bench::LiveChart& c) {
             return c.window().activity() == chart::ChartActivity::paused;
         }},
        {"resume", XK_a,
         [](bench::LiveChart& c) {
             return c.window().activity() == chart::ChartActivity::live;
         }},
        {"show_hide", XK_h,
         [](bench::LiveChart& c) {
             return c.window().shown_on_top() == 0;
         }},
        {"show_again", XK_h,
         [](bench::LiveChart& c) {
             return c.window().shown_on_top() != 0;
         }},
    };
}

// Runs the event loop until `done`, or for at most a second; the time it took, or a negative one.
double ms_until(const std::function<bool()>& done) {
    const Clock::time_point start = Clock::now();
    QTimer give_up;
    give_up.setSingleShot(true);
    give_up.start(1000);
    while (!done()) {
        if (!give_up.isActive()) {
            return -1;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Each round presses every key once (the follow, pause and show/hide keys twice, to come back),
// from the press to the effect; the counters are each key's worst and the median over all.
void BM_SevenKeysPressToAction(benchmark::State& state) {
    const testing::DemoAirports* demo = demo_airports(state);
    const std::unique_ptr<platform::KeyState> display = display_keys(state);
    Typist typist;
    if (!demo || !display) {
        return;
    }
    if (!typist.ready()) {
        state.SkipWithError("the typist could not open the display");
        return;
    }
    PolledKeyState polled(*display);
    KeyedChart keyed(*demo, state.range(0) == 1 ? *display : polled);
    bench::LiveChart& chart = keyed.chart;
    if (!chart.live()) {
        state.SkipWithError("the chart is not live");
        return;
    }
    const std::vector<KeyCase> keys = seven_keys(*demo);
    std::vector<double> worst(keys.size(), 0);
    std::vector<double> all;
    for (auto _ : state) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            typist.key(keys[i].symbol, true);
            const double ms = ms_until([&] { return keys[i].acted(chart); });
            typist.key(keys[i].symbol, false);
            // The release is taken before the next press, so that each press is a fresh one.
            run_events_for(20);
            if (ms < 0) {
                state.SkipWithError((std::string(keys[i].name) + " did not act").c_str());
                return;
            }
            worst[i] = std::max(worst[i], ms);
            all.push_back(ms);
        }
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        state.counters[std::string("worst_ms_") + keys[i].name] = worst[i];
    }
    std::sort(all.begin(), all.end());
    state.counters["median_ms"] = all[all.size() / 2];
    state.counters["worst_ms"] = all.back();
}
BENCHMARK(BM_SevenKeysPressToAction)
    ->ArgName("woken")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "live_chart_keys_bench needs an X display (DISPLAY)\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // A message box would stop the clock; none is expected with the link up.
    platform::set_message_sink([](const std::string&, platform::MessageIcon) {});
    return velquist::bench::run_benchmarks(argc, argv);
}
