#pragma once
// The game's random numbers: a PCG32 generator with its own distributions, so one seed gives
// the same sequence with any standard library.
#include "platform/base/math.h"

#include <cstdint>

namespace bs {

class Random {
public:
    /// A generator started from `seed`; the same seed always yields the same sequence.
    explicit Random(uint64_t seed = 0) { Seed(seed); }

    /// The generator the game draws from; starts with seed 0 until the program seeds it.
    static Random& Shared();

    /// Restarts the sequence from `seed`.
    void Seed(uint64_t seed);
    /// Seeds from the wall clock, for runs that are not meant to be replayed.
    void SeedFromClock();
    /// The seed last given (also after SeedFromClock), so a run can be replayed with --seed.
    uint64_t CurrentSeed() const { return seed_; }

    /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform float between min and max, both ends included; min may exceed max.
    float Range(float min, float max);
    /// Uniform float in [0, 1], both ends included.
    float Value();
    /// Uniform point inside the unit sphere (magnitude <= 1).
    Vector3 InsideUnitSphere();

    /// The next raw 32 bits of the sequence.
    uint32_t NextBits();

    /// The generator's position in its sequence; with CurrentSeed it is all a saved game keeps.
    uint64_t State() const { return state_; }
    /// Puts the generator back where State() and CurrentSeed() were read: the draws that
    /// followed then come again, in the same order.
    void Restore(uint64_t seed, uint64_t state) {
        seed_ = seed;
        state_ = state;
    }

private:
    uint64_t seed_ = 0;
    uint64_t state_ = 0;
};

}  // namespace bs
