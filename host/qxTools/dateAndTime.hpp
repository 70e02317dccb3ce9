#pragma once

#include <boost/date_time/posix_time/ptime.hpp>

#include <string>

/// The host's date texts. A time that is not a date (or is infinite) is written as an empty text.
namespace qxTools {

/// YYYYMMDD.
std::string getDate(const boost::posix_time::ptime& time);

/// HHMMSS.
std::string getTime(const boost::posix_time::ptime& time);

/// YYYY-MM-DDTHH:MM:SS, without zone.
std::string getDateInXsdFormat(const boost::posix_time::ptime& time);

/// Reads back the texts above. A date in XSD form carries its own time of day, and `time` is then not
/// read. An empty or malformed text gives not_a_date_time.
boost::posix_time::ptime strToBoostDateAndTime(std::string date, std::string time);

} // namespace qxTools
