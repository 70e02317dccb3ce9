/*
 * Attaches services to objects and looks them up by object, interface and position, also after one
 * of them has died.
 */
#include <qxServices/attachment.hpp>

#include <gtest/gtest.h>

namespace {

// A type of its own, so that a lookup for it has to pass over the plain IService attached to the
// same object.
struct Wanted : qxServices::IService {};

TEST(Services, AreFoundByObjectAndInterfaceWhileTheyLive)
{
    const auto object = boost::make_shared<qxTools::Object>();
    const auto ofAnotherObject = boost::make_shared<Wanted>();
    const auto ofAnotherInterface = boost::make_shared<qxServices::IService>();
    auto first = boost::make_shared<Wanted>();
    const auto second = boost::make_shared<Wanted>();
    qxServices::attach(boost::make_shared<qxTools::Object>(), ofAnotherObject);
    qxServices::attach(object, ofAnotherInterface);
    qxServices::attach(object, first);
    qxServices::attach(object, second);

    EXPECT_EQ(qxServices::get<Wanted>(object, 0), first);
    EXPECT_EQ(qxServices::get<Wanted>(object, 1), second);
    // Attaching does not keep a service alive: this drops the last owner, and second moves from
    // index 1 to 0.
    first.reset();
    EXPECT_EQ(qxServices::get<Wanted>(object, 0), second);
    EXPECT_THROW(qxServices::get<Wanted>(object, 1), qxTools::Failed);
    EXPECT_THROW(qxServices::add<Wanted>(object), qxTools::Failed);
}

} // namespace
