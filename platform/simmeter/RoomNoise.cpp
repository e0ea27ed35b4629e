/*
 * Generates a room's sound level one step at a time: a background that wanders around 42 dB, and
 * now and then a single event (talking, a passing vehicle, a door) with its own rise, hold and
 * fall. The event's level is added to the background as power, not as decibels. All randomness is
 * drawn from the one generator seeded in the constructor.
 */
#include "platform/simmeter/RoomNoise.h"

#include <cmath>

namespace qm764::simmeter {

namespace {

constexpr double kBackgroundMean = 42.0;
constexpr double kEventChancePerStep = 0.004;  // about one event every 25 s

// Sums two levels as powers: 42 and 42 dB give about 45.0 dB, and a level 20 dB below the other
// adds under 0.05 dB.
double powerSum(double a, double b) {
    return 10.0 * std::log10(std::pow(10.0, a / 10) + std::pow(10.0, b / 10));
}

}  // namespace

RoomNoise::RoomNoise(std::uint32_t seed) : rng_(seed) {}

double RoomNoise::step() {
    // The background drifts around its mean and never runs off.
    background_ += 0.03 * (kBackgroundMean - background_) + 0.35 * gauss_(rng_);
    // Only one event runs at a time; a new one can start only after the current one has ended.
    if (!eventActive_ && uniform_(rng_) < kEventChancePerStep) startEvent();
    double level = background_;
    if (eventActive_) level = powerSum(level, eventLevel());
    return level;
}

void RoomNoise::startEvent() {
    const double kind = uniform_(rng_);
    event_ = Event{};
    if (kind < 0.5) {  // someone talking
        event_.peak = 58 + 12 * uniform_(rng_);
        event_.rise = 2;
        event_.hold = 20 + static_cast<int>(60 * uniform_(rng_));
        event_.fall = 3;
        event_.jitter = 3.0;
    } else if (kind < 0.8) {  // a vehicle passing outside
        event_.peak = 55 + 15 * uniform_(rng_);
        event_.rise = 25 + static_cast<int>(20 * uniform_(rng_));
        event_.hold = 5;
        event_.fall = 30 + static_cast<int>(20 * uniform_(rng_));
        event_.jitter = 0.8;
    } else {  // a door or a dropped object
        event_.peak = 78 + 17 * uniform_(rng_);
        event_.rise = 0;
        event_.hold = 1;
        event_.fall = 6;
        event_.jitter = 0.5;
    }
    eventActive_ = true;
}

double RoomNoise::eventLevel() {
    const int at = event_.at++;
    double shape;  // dB below the peak
    if (at < event_.rise) {
        // During the rise the level climbs toward the peak: with rise 2 it is 16.7 and then 8.3 dB
        // below it; the fall then drops 30/fall dB per step.
        shape = 25.0 * (1.0 - static_cast<double>(at + 1) / (event_.rise + 1));
    } else if (at < event_.rise + event_.hold) {
        shape = 0.0;
    } else {
        const int into = at - event_.rise - event_.hold;
        shape = 30.0 * static_cast<double>(into + 1) / event_.fall;
    }
    // The event ends once at reaches rise plus hold plus fall, but this step's level is still
    // returned.
    if (at >= event_.rise + event_.hold + event_.fall) eventActive_ = false;
    return event_.peak - shape + event_.jitter * gauss_(rng_);
}

}  // namespace qm764::simmeter
