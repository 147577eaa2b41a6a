#pragma once

#include <array>
#include <cstddef>

// The station's outputs, in the order they are written after a change: the line's own output
// first, so that a stop reaches the line before anything that only shows it.
enum class SignalOutput { LineRun, Reject, Red, Buzzer, Amber, Green };
inline constexpr std::size_t signalOutputCount = 6;

// What every output should be now; the device is brought to it.
struct SignalImage
{
    std::array<bool, signalOutputCount> on{};

    bool operator[](SignalOutput output) const { return on[std::size_t(output)]; }
    void set(SignalOutput output, bool value) { on[std::size_t(output)] = value; }
    bool operator==(const SignalImage &) const = default;
};
