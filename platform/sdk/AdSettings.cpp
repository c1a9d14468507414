/*
 * Turns command-line text into AdSettings. ParseAdSettings splits the list at commas and hands
 * each key and value to SetAdSetting, which picks the check for that key. The helpers return an
 * error text, or an empty string on success, and write their target only after the value has
 * passed.
 */
#include "platform/sdk/AdSettings.h"
#include "platform/core/CharConv.h"

#include <array>
#include <cmath>

namespace bg {
namespace {

// SetFailure casts the index to AdFailure, so the order must match the enum: "show" at 2 becomes
// AdFailure::Show.
constexpr std::array<std::string_view, 5> kFailureNames = {"none", "load", "show", "init", "empty"};
// Longer than any real network would take; keeps a typo from stalling a run for hours.
constexpr double kMaxSeconds = 600;

// A finite decimal number filling the whole text.
bool ParseNumber(std::string_view text, double& out) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = FromChars(text.data(), end, out);
    // Reaching the end rejects trailing text such as "0.5s". The finite test matters for NaN,
    // which would slip through the callers' range comparisons.
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

std::string SetFraction(double& target, std::string_view key, std::string_view value) {
    double v = 0;
    if (!ParseNumber(value, v) || v < 0 || v > 1)
        return std::string(key) + " wants a number from 0 to 1, got '" + std::string(value) + "'";
    target = v;
    return {};
}

std::string SetSeconds(double& target, std::string_view key, std::string_view value) {
    double v = 0;
    if (!ParseNumber(value, v) || v < 0 || v > kMaxSeconds)
        return std::string(key) + " wants seconds from 0 to 600, got '" + std::string(value) + "'";
    target = v;
    return {};
}

std::string SetFailure(AdFailure& target, std::string_view value) {
    for (std::size_t i = 0; i < kFailureNames.size(); ++i)
        if (kFailureNames[i] == value) {
            target = static_cast<AdFailure>(i);
            return {};
        }
    return "fail wants none, load, show, init or empty, got '" + std::string(value) + "'";
}

} // namespace

std::string SetAdSetting(AdSettings& settings, std::string_view key, std::string_view value) {
    if (key == "fill")
        return SetFraction(settings.fillRate, key, value);
    if (key == "latency")
        return SetSeconds(settings.latencySeconds, key, value);
    if (key == "jitter")
        return SetFraction(settings.latencyJitter, key, value);
    if (key == "close-after")
        return SetSeconds(settings.closeDelaySeconds, key, value);
    if (key == "fail")
        return SetFailure(settings.fail, value);
    return "unknown ads setting '" + std::string(key) + "' (fill, latency, jitter, fail, close-after)";
}

std::string ParseAdSettings(std::string_view text, AdSettings& settings) {
    // Works on a copy, so "fill=0.5,fail=oops" leaves the fill rate untouched too.
    AdSettings parsed = settings;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view pair = text.substr(0, comma);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            return "ads setting '" + std::string(pair) + "' wants KEY=VALUE";
        // The value starts after the first equals sign and may contain more. Of a key given twice
        // the last value counts.
        if (std::string error = SetAdSetting(parsed, pair.substr(0, equals), pair.substr(equals + 1));
            !error.empty())
            return error;
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // After "fill=1," the remaining text is empty and would end the loop as a success, so it
        // is caught here. A wholly empty list is accepted and changes nothing.
        if (comma != std::string_view::npos && text.empty())
            return "ads settings end with a comma";
    }
    settings = parsed;
    return {};
}

} // namespace bg
