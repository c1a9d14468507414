#pragma once

#include <string>

namespace bg {

class Engine;
class RenderSystem;

struct BenchReport {
    int frames = 0;
    int width = 0;
    int height = 0;
    double meanMs = 0;
    double medianMs = 0;
    double p99Ms = 0;
    double maxMs = 0;
    int drawCalls = 0;
    std::string gpu;
    std::string error; ///< set when nothing could be measured
};

/// Runs `frames` whole engine frames (after a short warm-up) and times each up to the GPU
/// finishing it. Headless render systems draw offscreen for the run.
BenchReport RunRenderBench(Engine& engine, RenderSystem& render, int frames);
/// One line per figure, for --bench-frames output.
std::string FormatBenchReport(const BenchReport& report);

} // namespace bg
