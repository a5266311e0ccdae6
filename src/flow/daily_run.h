#pragma once
// The daily run's day and seed: one board for every player on one calendar day, the same day
// everywhere on Earth (the UTC date).
#include <cstdint>
#include <ctime>
#include <string>

namespace bs {

struct DailyRun {
    /// Today's UTC date as a number, yyyymmdd (20261225): the day of the board everyone plays now.
    static int Today();
    /// The UTC date (yyyymmdd) of the moment `when`, whatever the machine's time zone.
    static int DayAt(std::time_t when);
    /// The date number of a calendar day; 0 for a day that does not exist.
    static int DateNumber(int year, int month, int day);
    /// A date number written as people read it: "2026-12-25".
    static std::string DateText(int dateNumber);
    /// The run's name and its day in the language in use ("Daily run · 2026-12-25 UTC").
    static std::string Title(int dateNumber);
    /// The random stream's seed for a date number: the same on every machine and build, and
    /// unrelated from one day to the next (a 64-bit mix of the number, never 0).
    static uint64_t SeedFor(int dateNumber);
    /// The line a finished run of `dateNumber` shares, in the language in use: the day, the
    /// score and the day's best; with a page address, followed by the link that opens that
    /// day's board there (address?daily=yyyymmdd).
    static std::string ShareText(int dateNumber, int score, int best, const std::string& pageAddress);
    /// The page's link to the board of `dateNumber`: "https://example.org/?daily=20261225".
    static std::string Link(int dateNumber, const std::string& pageAddress);
};

}  // namespace bs
