/*
 * Sends local notifications, badge numbers and push registration through their bridges and checks
 * them on the Java side. Local notifications are followed in the schedule that Java keeps by id,
 * while the badge and registration are checked as recorded calls in order.
 */
#include <gtest/gtest.h>

#include "BridgeTest.h"
#include "QVGameLocalPush.h"
#include "QVGamePush.h"

using testsupport::JavaSide;

namespace {
using Args = std::vector<std::optional<std::string>>;
using Ids = std::vector<std::string>;
}  // namespace

using NotificationsTest = BridgeTest;

TEST_F(NotificationsTest, LocalNotificationsReachTheScheduleByIdAndLeaveIt) {
    auto* push = QVGameLocalPush::sharedInstance();
    QVGameLocalPushItem item;
    item.id = "push_day3";
    item.fireDate = "20140903190000";
    item.message = "\xEB\x8B\xA4\xEC\x9D\xB4\xEC\x95\x84";
    item.option = 1;
    // Java receives five arguments, and this text is not among them.
    item.param1 = "never sent";
    item.param3 = "";
    item.param4 = "";
    push->addLocalPush(item);
    EXPECT_EQ(JavaSide::calls("QVGameLocalPush.addLocalPush")[0].args,
              (Args{"push_day3", "20140903190000", item.message, "1", ""}));
    // The item is reused with a new id, which adds a second entry and leaves the first one
    // scheduled.
    item.id = "push_day7";
    push->addLocalPush(item);
    EXPECT_EQ(JavaSide::localPushIds(), (Ids{"push_day3", "push_day7"}));

    push->removeLocalPush("push_day3");
    EXPECT_EQ(JavaSide::localPushIds(), (Ids{"push_day7"}));
    push->removeAllLocalPushes();
    EXPECT_TRUE(JavaSide::localPushIds().empty());
}

TEST_F(NotificationsTest, TheBadgeAndThePushServiceAreSent) {
    auto* push = QVGamePush::sharedInstance();
    push->registerServiceAtFirstTime();
    // The first-time registration makes no Java call, so the four calls counted below start with
    // the badge.
    EXPECT_TRUE(JavaSide::calls().empty());
    push->setBadgeNumber(3);
    push->clearBadgeNumber();
    push->registerService();
    push->unregisterService();
    const auto calls = JavaSide::calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].name, "QVGamePush.setBadgeCnt");
    EXPECT_EQ(calls[0].args, (Args{"3"}));
    EXPECT_EQ(calls[1].args, (Args{"0"}));
    EXPECT_EQ(calls[2].name, "QVGamePush.registerPush");
    EXPECT_EQ(calls[3].name, "QVGamePush.unregisterPush");
}
