#include "flow/daily_run.h"

#include <chrono>
#include <cstdio>

#include "platform/i18n/strings.h"

namespace bs {

namespace {
const StringKey kTitle{"daily.title"}, kShare{"share.daily"}, kShareLink{"share.dailyLink"};
}  // namespace

int DailyRun::Today() { return DayAt(std::time(nullptr)); }

int DailyRun::DayAt(std::time_t when) {
    // UTC, not the machine's zone: players in two zones share one board at the same moment.
    std::tm utc{};
    gmtime_r(&when, &utc);
    return DateNumber(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
}

int DailyRun::DateNumber(int year, int month, int day) {
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    if (year < 1 || year > 9999 || !date.ok()) return 0;
    return year * 10000 + month * 100 + day;
}

std::string DailyRun::DateText(int dateNumber) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", dateNumber / 10000 % 10000, dateNumber / 100 % 100, dateNumber % 100);
    return text;
}

std::string DailyRun::Title(int dateNumber) {
    const std::string date = DateText(dateNumber);
    if (Strings* strings = Strings::instance()) return strings->Format(kTitle, {{"date", date}});
    return date;
}

std::string DailyRun::ShareText(int dateNumber, int score, int best, const std::string& pageAddress) {
    Strings* strings = Strings::instance();
    const std::string date = DateText(dateNumber), scoreText = std::to_string(score), bestText = std::to_string(best);
    const std::string line = strings ? strings->Format(kShare, {{"date", date}, {"score", scoreText}, {"best", bestText}})
                                     : date + " " + scoreText + " " + bestText;
    if (pageAddress.empty()) return line;
    const std::string link = Link(dateNumber, pageAddress);
    return strings ? strings->Format(kShareLink, {{"line", line}, {"link", link}}) : line + "\n" + link;
}

std::string DailyRun::Link(int dateNumber, const std::string& pageAddress) {
    char day[16];
    std::snprintf(day, sizeof day, "%08d", dateNumber);
    return pageAddress + "?daily=" + day;
}

uint64_t DailyRun::SeedFor(int dateNumber) {
    // SplitMix64's finaliser: neighbouring days give seeds with nothing in common.
    uint64_t z = static_cast<uint64_t>(dateNumber) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return z == 0 ? 1 : z;
}

}  // namespace bs
