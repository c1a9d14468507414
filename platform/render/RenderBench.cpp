#include "platform/render/RenderBench.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace bg {
namespace {

/// The most memory the process has held resident so far, in MB; 0 where the system does not say.
double PeakResidentMb() {
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return static_cast<double>(usage.ru_maxrss) / 1024; // kilobytes on Linux
}
constexpr int kWarmUpFrames = 10;
constexpr float kFrameDelta = 1.0f / 60.0f;
constexpr double kPromptMs = 100;
constexpr double kSettleMs = 1000;

using Clock = std::chrono::steady_clock;

/// Milliseconds since the kernel started this process (so loading the program counts too), or
/// since the first call where that cannot be read.
double ProcessAgeMs() {
    static const Clock::time_point firstCall = Clock::now();
    long ticks = 0;
    std::ifstream stat("/proc/self/stat");
    std::string field;
    std::getline(stat, field, ')'); // the command name may hold spaces
    for (int i = 3; i <= 22 && stat >> field; ++i)
        if (i == 22)
            ticks = std::atol(field.c_str());
    timespec now{};
    if (ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return std::chrono::duration<double, std::milli>(Clock::now() - firstCall).count();
    return (static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9) * 1e3 -
           static_cast<double>(ticks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct FrameTime {
    double startMs; ///< process age
    double ms;
    std::string scene;
};

/// Start-up figures: where the last scene's frames begin, and the first one from which the next
/// second of frames is all prompt.
void ReadStartUp(const std::vector<FrameTime>& frames, BenchReport& report) {
    std::size_t first = 0;
    for (std::size_t i = 1; i < frames.size(); ++i)
        if (frames[i].scene != frames[i - 1].scene)
            first = i;
    report.firstFrameAtMs = frames[first].startMs + frames[first].ms;
    for (std::size_t i = first; i < frames.size(); ++i) {
        bool prompt = true;
        for (std::size_t j = i; j < frames.size() && frames[j].startMs < frames[i].startMs + kSettleMs; ++j)
            prompt = prompt && frames[j].ms < kPromptMs;
        if (prompt) {
            report.interactiveAtMs = frames[i].startMs + frames[i].ms;
            return;
        }
    }
}

} // namespace

BenchReport RunRenderBench(Engine& engine, RenderSystem& render, int frames) {
    BenchReport report;
    if (!render.IsWindowed() && !render.SetOffscreenDrawing(true)) {
        report.error = render.LastError();
        return report;
    }
    std::vector<double> ms;
    std::vector<FrameTime> all;
    ms.reserve(static_cast<std::size_t>(std::max(frames, 0)));
    for (int i = 0; i < kWarmUpFrames + frames; ++i) {
        const double startAge = ProcessAgeMs();
        const auto start = Clock::now();
        std::string scene = engine.ActiveScene().Name();
        engine.RunFrame(kFrameDelta);
        // Windowed frames in a row overlap (one is drawn while the next one's update runs), so
        // each is timed from its start to the next's; the first ones are timed until shown.
        if (i < kWarmUpFrames || !render.IsWindowed())
            render.WaitForGpu();
        const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        all.push_back({startAge, took, std::move(scene)});
        if (i >= kWarmUpFrames)
            ms.push_back(took);
    }
    if (!all.empty()) {
        ReadStartUp(all, report);
        report.scene = engine.ActiveScene().Name();
        for (const FrameTime& f : all)
            if (f.scene == all.back().scene && f.startMs >= all.front().startMs + kSettleMs)
                report.maxAfterFirstSecondMs = std::max(report.maxAfterFirstSecondMs, f.ms);
    }
    if (!render.IsWindowed())
        render.SetOffscreenDrawing(false);
    report.frames = static_cast<int>(ms.size());
    report.width = static_cast<int>(Screen::Size().x);
    report.height = static_cast<int>(Screen::Size().y);
    report.gpu = render.GpuDescription();
    report.drawCalls = render.LastDrawCalls();
    if (ms.empty())
        return report;
    report.meanMs = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    report.medianMs = ms[ms.size() / 2];
    report.p99Ms =
        ms[std::min(ms.size() - 1, static_cast<std::size_t>(static_cast<double>(ms.size()) * 0.99))];
    report.maxMs = ms.back();
    report.peakResidentMb = PeakResidentMb();
    return report;
}

std::string FormatBenchReport(const BenchReport& r) {
    if (!r.error.empty())
        return "bench: " + r.error + "\n";
    return fmt::format("bench: {} frames of {} at {}x{} on {}\n"
                       "bench: mean {:.2f} ms ({:.0f} fps), median {:.2f} ms, p99 {:.2f} ms, max {:.2f} ms\n"
                       "bench: {} draw calls per frame\n"
                       "bench: goals: menu mean at most 16.7 ms (60 fps), level p99 at most 16.7 ms\n"
                       "bench: slowest frame after the scene's first second {:.2f} ms (goal: at most 50 ms)\n"
                       "bench: first frame of the scene at {:.0f} ms, interactive at {:.0f} ms after the "
                       "process started (goal: at most 300 ms)\n"
                       "bench: peak resident memory {:.0f} MB (goal: at most 150 MB through a whole level)\n",
                       r.frames, r.scene, r.width, r.height, r.gpu.empty() ? "?" : r.gpu, r.meanMs,
                       r.meanMs > 0 ? 1000.0 / r.meanMs : 0.0, r.medianMs, r.p99Ms, r.maxMs, r.drawCalls,
                       r.maxAfterFirstSecondMs, r.firstFrameAtMs, r.interactiveAtMs, r.peakResidentMb);
}

} // namespace bg
