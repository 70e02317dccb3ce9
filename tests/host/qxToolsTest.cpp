/*
 * Checks that dates and times survive being written and read back, that malformed texts give no
 * date, and that pixel types are found by C++ type or by name.
 */
#include <qxTools/DynamicType.hpp>
#include <qxTools/dateAndTime.hpp>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

namespace {

using boost::posix_time::ptime;

TEST(DateAndTime, ReadsBackWhatItWrites)
{
    const ptime time({2004, 2, 29}, {7, 5, 9});
    EXPECT_EQ(qxTools::getDate(time), "20040229");
    EXPECT_EQ(qxTools::getTime(time), "070509");
    EXPECT_EQ(qxTools::getDateInXsdFormat(time), "2004-02-29T07:05:09");
    EXPECT_EQ(qxTools::strToBoostDateAndTime("20040229", "070509"), time);
    EXPECT_EQ(qxTools::strToBoostDateAndTime("2004-02-29T07:05:09", "000000"), time);
    // A default ptime is not a date, and all three writers give an empty text for it.
    EXPECT_EQ(qxTools::getDate({}) + qxTools::getTime({}) + qxTools::getDateInXsdFormat({}), "");
}

TEST(DateAndTime, MalformedTextsAreNotADate)
{
    // "2004022" and "9000000" join to 20040229000000, a valid moment, so each length has to be
    // checked by itself. 2003 has no 29 February, and hour 24 and minute 60 lie just past their
    // ranges.
    const std::pair<const char*, const char*> cases[] = {
        {"", "000000"},         {"20040229", ""},       {"20030229", "000000"},
        {"2004022", "9000000"}, {"2004-2-9", "000000"}, {"00000101", "000000"},
        {"20040229", "240000"}, {"20040229", "006000"}, {"2004-13-01T00:00:00", "000000"},
    };
    for (const auto& [date, time] : cases)
        EXPECT_TRUE(qxTools::strToBoostDateAndTime(date, time).is_not_a_date_time()) << date << ' ' << time;
}

TEST(DynamicType, IsFoundByTypeOrByName)
{
    EXPECT_EQ(qxTools::makeDynamicType<short>().string(), "signed short");
    EXPECT_EQ(qxTools::makeDynamicType<std::string>("float"), qxTools::makeDynamicType<float>());
    // This name stands for the empty type and is accepted, while an unknown one such as "short
    // int" throws.
    EXPECT_EQ(qxTools::makeDynamicType<std::string>("unspecified pixel type"), qxTools::DynamicType());
    EXPECT_EQ(qxTools::makeDynamicType<std::string>("unsigned short").sizeOf(), 2u);
    EXPECT_THROW(qxTools::makeDynamicType<std::string>("short int"), std::invalid_argument);
}

} // namespace
