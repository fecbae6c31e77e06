/*
 * Checks that the app launch and Kakao link bridges pass their arguments to Java unchanged and
 * turn its answers back into native values. Each test calls the shared instance, then reads the
 * calls JavaSide recorded, by name or in order. Java's answers come from desktop defaults, from a
 * property in the test's own content pack or from setAnswer.
 */
#include <gtest/gtest.h>

#include "BridgeTest.h"
#include "QVGameAppLaunch.h"
#include "QVGameKakaoLink.h"

using testsupport::JavaSide;

namespace {
using Args = std::vector<std::optional<std::string>>;
}

using AppLaunchKakaoTest = BridgeTest;

TEST_F(AppLaunchKakaoTest, ALaunchRecordSendsItsOwnFieldsToEachQuestion) {
    auto* launch = QVGameAppLaunch::sharedInstance();
    QVGameAppLaunch::AppLaunchInfo info;
    info.pkgName = "com.facebook.katana";
    info.urlScheme = "fb://";
    EXPECT_FALSE(launch->isInstalled(info)) << "nothing is installed by default";
    EXPECT_FALSE(launch->runApp(info));
    EXPECT_TRUE(launch->installApp(info));
    EXPECT_EQ(launch->getProperPkgName(info), "com.facebook.katana");
    EXPECT_EQ(JavaSide::calls("QVGameAppLaunch.isInstalled")[0].args, (Args{"com.facebook.katana", "fb://"}));
    EXPECT_EQ(JavaSide::calls("QVGameAppLaunch.runApp")[0].args, (Args{"com.facebook.katana", "fb://"}));
    // installApp sends four other fields of the record, which this test never filled, so they go
    // out as empty strings and not as the package name and scheme.
    EXPECT_EQ(JavaSide::calls("QVGameAppLaunch.installApp")[0].args, (Args{"", "", "", ""}));

    // This resets the Java side onto a content pack that lists two installed packages. The second
    // is found in spite of the space after the comma.
    useOwnContent("installedPackages=com.twitter.android, com.facebook.katana\n");
    EXPECT_TRUE(launch->isInstalled(info));
    EXPECT_TRUE(launch->runApp(info));
    // The shorter name is a prefix of an installed package, so a prefix or substring match would
    // wrongly answer true.
    info.pkgName = "com.facebook";
    EXPECT_FALSE(launch->isInstalled(info)) << "whole names only";
}

TEST_F(AppLaunchKakaoTest, AStoryPostSendsItsUrlInfoThenItsLink) {
    auto* kakao = QVGameKakaoLink::sharedInstance();
    EXPECT_FALSE(kakao->isStoryInstalled());
    EXPECT_FALSE(kakao->isInstalled());
    // The answer is given as text, and the bridge must read "true" as a bool.
    JavaSide::setAnswer("QVGameKakaoLink.getIsStoryInstalled", std::string("true"));
    EXPECT_TRUE(kakao->isStoryInstalled());
    // The installed questions above were recorded too; without clearing them the count of 2 and
    // the indexes below would not hold.
    JavaSide::clearCalls();

    kakao->setStoryUrlInfo("Tumbleroo", "title", "http://x/p.png", "website");
    kakao->openStoryLink("msg\nhttp://x", "desc");
    const auto calls = JavaSide::calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "QVGameKakaoLink.setStoryUrlInfo");
    EXPECT_EQ(calls[0].args, (Args{"Tumbleroo", "title", "http://x/p.png", "website"}));
    EXPECT_EQ(calls[1].name, "QVGameKakaoLink.openStoryLink");
    EXPECT_EQ(calls[1].args, (Args{"msg\nhttp://x", "desc"}));
}

TEST_F(AppLaunchKakaoTest, TheAppLinkSideIsSentAndANullBoxSendsNothing) {
    auto* kakao = QVGameKakaoLink::sharedInstance();
    // A null box stops the call before it gets to Java, even though the other four arguments are
    // present.
    kakao->openAppLinkWithMsgBox("a", "b", "c", "d", nullptr);
    EXPECT_TRUE(JavaSide::calls().empty());

    QVGameKakaoLinkMsgBox box{"1", "2", "3", "4"};
    // A null string is sent on as a Java null, recorded as nullopt, which differs from an empty
    // string. The box's four fields follow the four plain arguments.
    kakao->openAppLinkWithMsgBox("a", nullptr, "c", "d", &box);
    EXPECT_EQ(JavaSide::calls("QVGameKakaoLink.openAppLinkWithMsgBox")[0].args,
              (Args{"a", std::nullopt, "c", "d", "1", "2", "3", "4"}));
    kakao->clearMetaDatas();
    kakao->addMetaData("a", "b", "c", "d");
    kakao->openAppLink("a", "b", "c", "d");
    kakao->clearAppLaunchData();
    // This call leaves no entry in the list of names below.
    kakao->checkAppLaunchData("data");
    // With no answer set the launch data is an empty string. Both reads show up in the list, so
    // the value is asked of Java each time and not kept.
    EXPECT_EQ(kakao->getAppLaunchData(), "");
    JavaSide::setAnswer("QVGameKakaoLink.getAppLaunchData", std::string("from=kakao"));
    EXPECT_EQ(kakao->getAppLaunchData(), "from=kakao");
    std::vector<std::string> names;
    for (const auto& c : JavaSide::calls()) names.push_back(c.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"QVGameKakaoLink.openAppLinkWithMsgBox", "QVGameKakaoLink.clearMetaDatas",
                                        "QVGameKakaoLink.addMetaData", "QVGameKakaoLink.openAppLink",
                                        "QVGameKakaoLink.clearAppLaunchData", "QVGameKakaoLink.getAppLaunchData",
                                        "QVGameKakaoLink.getAppLaunchData"}));
}
