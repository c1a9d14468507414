#include "platform/render/RenderBench.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

namespace bg {
namespace {
constexpr int kWarmUpFrames = 10;
constexpr float kFrameDelta = 1.0f / 60.0f;
} // namespace

BenchReport RunRenderBench(Engine& engine, RenderSystem& render, int frames) {
    BenchReport report;
    if (!render.IsWindowed() && !render.SetOffscreenDrawing(true)) {
        report.error = render.LastError();
        return report;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(std::max(frames, 0)));
    for (int i = 0; i < kWarmUpFrames + frames; ++i) {
        const auto start = Clock::now();
        engine.RunFrame(kFrameDelta);
        render.WaitForGpu();
        if (i >= kWarmUpFrames)
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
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
    return report;
}

std::string FormatBenchReport(const BenchReport& r) {
    if (!r.error.empty())
        return "bench: " + r.error + "\n";
    return fmt::format("bench: {} frames at {}x{} on {}\n"
                       "bench: mean {:.2f} ms ({:.0f} fps), median {:.2f} ms, p99 {:.2f} ms, max {:.2f} ms\n"
                       "bench: {} draw calls per frame\n",
                       r.frames, r.width, r.height, r.gpu.empty() ? "?" : r.gpu, r.meanMs,
                       r.meanMs > 0 ? 1000.0 / r.meanMs : 0.0, r.medianMs, r.p99Ms, r.maxMs, r.drawCalls);
}

} // namespace bg
