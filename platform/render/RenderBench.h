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
    /// The slowest frame once the scene has run for a second (what a stall looks like).
    double maxAfterFirstSecondMs = 0;
    /// Since the process started: the end of the first frame of the scene measured (the last
    /// one loaded, warm-up included), and the end of the first frame from which every frame of
    /// the next second took under 100 ms, so that a tap is answered at once (0: none in the run).
    double firstFrameAtMs = 0;
    double interactiveAtMs = 0;
    /// The most memory the process has held resident by the end of the run, in MB.
    double peakResidentMb = 0;
    std::string scene;
    std::string gpu;
    std::string error; ///< set when nothing could be measured
};

/// Runs `frames` whole engine frames (after a short warm-up) and times each: the warm-up frames
/// and headless ones up to the GPU finishing them, windowed ones after the warm-up back to back
/// (each finishes showing the one before, as when the game runs). Headless render systems draw
/// offscreen for the run. A start-up scene that loads
/// the next one at once counts towards the start-up times of the next.
BenchReport RunRenderBench(Engine& engine, RenderSystem& render, int frames);
/// One line per figure, for --bench-frames output.
std::string FormatBenchReport(const BenchReport& report);

} // namespace bg
