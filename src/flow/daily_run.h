#pragma once
// The daily run's seed: one board for every player on one calendar day.
#include <cstdint>
#include <string>

namespace bs {

struct DailyRun {
    /// Today's local date as a number, yyyymmdd (20261225): the day the player calls today.
    static int Today();
    /// The date number of a calendar day; 0 for a day that does not exist.
    static int DateNumber(int year, int month, int day);
    /// A date number written as people read it: "2026-12-25".
    static std::string DateText(int dateNumber);
    /// The random stream's seed for a date number: the same on every machine and build, and
    /// unrelated from one day to the next (a 64-bit mix of the number, never 0).
    static uint64_t SeedFor(int dateNumber);
};

}  // namespace bs
