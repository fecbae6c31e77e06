/*
 * Follows a log call of the web log bridge to its two outcomes: the calls Java sees, one for each
 * key and value and then one that sends the event, and the JSON line that JavaSide keeps for the
 * event. Arguments after the event name are read in twos up to a closing nullptr.
 */
#include <gtest/gtest.h>

#include "BridgeTest.h"
#include "QVGameWebLog.h"

using testsupport::JavaSide;

namespace {
using Args = std::vector<std::optional<std::string>>;
}

using WebLogTest = BridgeTest;

TEST_F(WebLogTest, PairsGoOneByOneThenTheEventAndTheFileHoldsALineAnEvent) {
    auto* web = QVGameWebLog::sharedInstance();
    web->log("agit_share", "type", "share_gift", "platform", "facebook", nullptr);
    const auto calls = JavaSide::calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "QVGameWebLog.addLogArgs");
    EXPECT_EQ(calls[0].args, (Args{"type", "share_gift"}));
    EXPECT_EQ(calls[1].args, (Args{"platform", "facebook"}));
    EXPECT_EQ(calls[2].name, "QVGameWebLog.sendLog");
    EXPECT_EQ(calls[2].args, (Args{"agit_share"}));

    // Any event name goes through; texts that need escaping stay intact.
    web->log("cpc_btn_click", "uid", "say \"hi\"\n\xED\x95\x9C", nullptr);
    // The quotes and the newline are escaped for JSON, while the three UTF-8 bytes go through
    // unchanged. Pairs of the first event must not turn up in the second line.
    EXPECT_EQ(JavaSide::webLog(),
              (std::vector<std::string>{
                  R"({"name":"agit_share","pairs":[["type","share_gift"],["platform","facebook"]]})",
                  "{\"name\":\"cpc_btn_click\",\"pairs\":[[\"uid\",\"say \\\"hi\\\"\\n\xED\x95\x9C\"]]}"}));
}

TEST_F(WebLogTest, AKeyWithoutAValueAndAnEventWithoutPairsSendNoPairs) {
    auto* web = QVGameWebLog::sharedInstance();
    web->log("stage_clear", "world", nullptr);
    web->log("share_facebook_common", nullptr);
    // Pairs before a lone key still go.
    web->log("clear_dia_mine", "step", "3", "reward", nullptr);
    // Three events share one addLogArgs call, for step and 3: the keys world and reward have no
    // value and are dropped, yet their events are still sent.
    EXPECT_EQ(JavaSide::calls("QVGameWebLog.addLogArgs").size(), 1u);
    EXPECT_EQ(JavaSide::calls("QVGameWebLog.sendLog").size(), 3u);
    EXPECT_EQ(JavaSide::webLog(), (std::vector<std::string>{R"({"name":"stage_clear","pairs":[]})",
                                                            R"({"name":"share_facebook_common","pairs":[]})",
                                                            R"({"name":"clear_dia_mine","pairs":[["step","3"]]})"}));
}
