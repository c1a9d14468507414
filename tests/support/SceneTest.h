#pragma once
// Test fixture: a live engine with an empty active scene, stepped at a fixed frame length.

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bg::test {

class SceneTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    SceneTest() { Log::ClearCaptured(); }

    Scene& ActiveScene() { return engine.ActiveScene(); }
    SceneObject& Create(const std::string& name, SceneObject* parent = nullptr) {
        return engine.ActiveScene().CreateObject(name, parent);
    }
    /// Runs `frames` frames of kDt.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.RunFrame(kDt);
    }
    /// Runs frames until `seconds` of unscaled time have passed.
    void Simulate(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f)); }
    /// Error lines logged since the fixture started.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const LogLine& l : Log::Captured())
            if (l.level == LogLevel::Error)
                out.push_back(l.text);
        return out;
    }

    Engine engine;
};

} // namespace bg::test
