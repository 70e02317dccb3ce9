/*
 * Converts between ptime and fixed-width texts. Writing derives the short forms from the XSD text,
 * whose 14 digits are cut after the eighth. Reading checks the shape first, so that std::stoi
 * meets nothing but digits.
 */
#include <qxTools/dateAndTime.hpp>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
#include <string_view>

namespace qxTools {
namespace {

using boost::posix_time::ptime;

constexpr std::string_view xsdShape = "9999-99-99T99:99:99";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// In `shape`, a 9 stands for any digit.
bool hasShape(std::string_view text, std::string_view shape)
{
    return std::equal(text.begin(), text.end(), shape.begin(), shape.end(),
                      [](char c, char expected) { return expected == '9' ? isDigit(c) : c == expected; });
}

std::string digitsOf(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return !isDigit(c); }), text.end());
    return text;
}

/// From YYYYMMDDHHMMSS.
ptime fromDigits(const std::string& digits)
{
    const auto field = [&](std::size_t begin, std::size_t length) {
        return std::stoi(digits.substr(begin, length));
    };
    // Boost's time_duration would carry such values over, making 25 hours a day and an hour, so
    // they are refused first.
    if (field(8, 2) > 23 || field(10, 2) > 59 || field(12, 2) > 59)
        return {};
    try {
        return {boost::gregorian::date(field(0, 4), field(4, 2), field(6, 2)),
                boost::posix_time::time_duration(field(8, 2), field(10, 2), field(12, 2))};
    } catch (const std::out_of_range&) {
        // Boost's errors for a bad year, month or day derive from std::out_of_range: 20230230 ends
        // here.
        return {};
    }
}

} // namespace

std::string getDate(const ptime& time)
{
    return digitsOf(getDateInXsdFormat(time)).substr(0, 8);
}

std::string getTime(const ptime& time)
{
    // On the empty text of a special time, substr(8) would throw, whereas the substr(0, 8) of
    // getDate() gives an empty text.
    return time.is_special() ? "" : digitsOf(getDateInXsdFormat(time)).substr(8);
}

std::string getDateInXsdFormat(const ptime& time)
{
    if (time.is_special())
        return "";
    // Not through Boost's streams: the global locale could group the digits of the year.
    const std::tm fields = boost::posix_time::to_tm(time);
    // One more than the 19 characters, for the null that strftime appends but does not count.
    char text[xsdShape.size() + 1];
    return {text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &fields)};
}

ptime strToBoostDateAndTime(std::string date, std::string time)
{
    if (hasShape(date, xsdShape))
        return fromDigits(digitsOf(std::move(date)));
    if (hasShape(date, "99999999") && hasShape(time, "999999"))
        return fromDigits(date + std::move(time));
    return {};
}

} // namespace qxTools
