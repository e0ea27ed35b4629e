// The sound of a quiet room, 100 ms at a time: a slowly wandering background with occasional
// events (speech, a door, a passing lorry). Deterministic from its seed.
#pragma once

#include <cstdint>
#include <random>

namespace qm764::simmeter {

class RoomNoise {
public:
    static constexpr int kStepMs = 100;

    explicit RoomNoise(std::uint32_t seed);

    // Advances one step and returns the sound level of that step in dB.
    double step();

private:
    struct Event {
        double peak = 0;    // dB
        int rise = 0;       // steps
        int hold = 0;       // steps
        int fall = 0;       // steps
        double jitter = 0;  // dB of step-to-step wobble
        int at = 0;         // steps since the event began
    };

    void startEvent();
    double eventLevel();

    std::mt19937 rng_;
    std::normal_distribution<double> gauss_{0.0, 1.0};
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
    double background_ = 42.0;
    bool eventActive_ = false;
    Event event_;
};

}  // namespace qm764::simmeter
