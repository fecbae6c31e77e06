/*
 * Checks what the coupon and board pages hand to Java and what comes back from them. Requests are
 * read from the call record, where a null text shows as an empty optional and numbers and booleans
 * show as texts. Answers are queued by the Java side and reach the listener one per pump, as lines
 * in the journal. The coupon calls take a variable list of texts ended by a null pointer, so much
 * of the checking is about where that list stops.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "BridgeTest.h"
#include "QVGameBoard.h"
#include "QVGameCoupon.h"
#include "Recorders.h"

using engine::LogLevel;
using testsupport::JavaSide;

namespace {

using Args = std::vector<std::optional<std::string>>;

// Calls showRegisterPage with the first N texts of the table as extras.
template <std::size_t... I>
void showWith(const std::array<std::string, 100>& t, std::index_sequence<I...>) {
    // The pack expands to one argument for each index, so the count is fixed at compile time. The
    // closing nullptr ends the list; without it the callee would read past the last argument.
    QVGameCoupon::sharedInstance()->showRegisterPage("first", t[I].c_str()..., nullptr);
}

}  // namespace

class CouponBoardTest : public BridgeTest {
protected:
    QVGameCoupon* coupon = QVGameCoupon::sharedInstance();
    QVGameBoard* board = QVGameBoard::sharedInstance();
    Journal j;
};

TEST_F(CouponBoardTest, TheExtraTextsReachJavaAsOneArray) {
    // The first nullptr is a real value and reaches Java as null, while the last one only ends the
    // list. No extra texts lie between, so the array has length 0.
    coupon->showRegisterPageWithTimeZone(nullptr, "+32400", nullptr);
    coupon->showRegisterPage("first", "t1", "t2", nullptr);
    // Recorded as the leading texts, the array's length, then its texts.
    EXPECT_EQ(JavaSide::calls("QVGameCoupon.showRegisterPageWithTimeZone")[0].args,
              (Args{std::nullopt, "+32400", "0"}));
    EXPECT_EQ(JavaSide::calls("QVGameCoupon.showRegisterPage")[0].args, (Args{"first", "2", "t1", "t2"}));
    coupon->close();
    EXPECT_EQ(JavaSide::calls("QVGameCoupon.hideRegisterPage").size(), 1u);
}

TEST_F(CouponBoardTest, NinetyNineExtraTextsGoAndAHundredthIsCut) {
    std::array<std::string, 100> t;
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = "c" + std::to_string(i);
    // The first text, the array's length, then c0 to c98. The same list serves both calls, because
    // the hundredth text, c99, is dropped and the 99 before it still go.
    Args expected{"first", "99"};
    for (std::size_t i = 0; i < 99; ++i) expected.emplace_back(t[i]);

    // One capture covers both calls, so the check that nothing was logged has to stand before the
    // second call.
    LogCapture log;
    showWith(t, std::make_index_sequence<99>());
    EXPECT_FALSE(log.contains("too many coupon texts"));
    showWith(t, std::make_index_sequence<100>());
    EXPECT_TRUE(log.contains(LogLevel::Debug, "QVGameCoupon", "too many coupon texts")) << log.dump();
    const auto calls = JavaSide::calls("QVGameCoupon.showRegisterPage");
    // Stops the test on a wrong count, since the lines below index both entries.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, expected);
    EXPECT_EQ(calls[1].args, expected);
}

TEST_F(CouponBoardTest, TheScriptedResultThenTheCloseReachTheListenerAFrameEach) {
    RecordingCouponHandler h(j);
    coupon->setHandlerImpl(&h);
    EXPECT_EQ(coupon->getHandler(), &h);
    // Scripts what the next page answers: accepted, with the message "30". The page then brings
    // two callbacks, the result and its close, and each pump delivers just one of them.
    JavaSide::scriptCouponResult(true, std::string("30"));
    coupon->showRegisterPageWithTimeZone(nullptr, "+32400", nullptr);
    EXPECT_EQ(JavaSide::pump(), 1);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"coupon true [30]"}));
    EXPECT_EQ(JavaSide::pump(), 1);
    EXPECT_EQ(j.lines.back(), "couponClose");

    // Unscripted: only the close. A null message arrives as "".
    coupon->showRegisterPage(nullptr, nullptr);
    JavaSide::pump();
    JavaSide::fire("QVGameCoupon.onQVGameCouponRegister", {"false", nullptr});
    JavaSide::pump();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"coupon true [30]", "couponClose", "couponClose", "coupon false []"}));

    // Without a listener both answers drop.
    coupon->setHandlerImpl(nullptr);
    JavaSide::scriptCouponResult(true, std::string("5"));
    coupon->showRegisterPage(nullptr, nullptr);
    // Both callbacks are still taken from the queue, one per pump, which makes 2. The journal
    // stays at its four lines because nobody is there to hear them.
    EXPECT_EQ(JavaSide::pump() + JavaSide::pump(), 2);
    EXPECT_EQ(j.lines.size(), 4u);
}

TEST_F(CouponBoardTest, BoardNullsAfterTheThirdPlaceGoAsEmptyTextsAndThePageCloses) {
    RecordingBoardHandler h(j);
    board->setHandlerImpl(&h);
    // Places one to three keep null as null. The fourth text and the three after the boolean turn
    // into empty texts, so Java sees "" there.
    board->showBoardPage(nullptr, nullptr, nullptr, nullptr, true, nullptr, nullptr, nullptr);
    board->showBoardPage("tumbleroo_hell", "hell01.en", "Hell", "", false, "", "master", "http://x/c.png");
    const auto calls = JavaSide::calls("QVGameBoard.showBoardPage");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, (Args{std::nullopt, std::nullopt, std::nullopt, "", "true", "", "", ""}));
    EXPECT_EQ(calls[1].args,
              (Args{"tumbleroo_hell", "hell01.en", "Hell", "", "false", "", "master", "http://x/c.png"}));
    // Showing a page never calls the listener from inside the request. Each of the two pages
    // queues its own close, and the pumps bring them.
    EXPECT_TRUE(j.lines.empty());
    JavaSide::pump();
    JavaSide::pump();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"boardClose", "boardClose"}));
    board->close();
    EXPECT_EQ(JavaSide::calls("QVGameBoard.hideBoardPage").size(), 1u);
}
