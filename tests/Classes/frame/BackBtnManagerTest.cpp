/*
 * Runs pushes, presses and pops through the single shared back-button stack and counts which
 * handler gets each press.
 */
#include <gtest/gtest.h>

#include "BackBtnManager.h"

namespace {
struct Counter : BackBtnHandler {
    void onBackBtnClicked() override { ++presses; }
    int presses = 0;
};
}  // namespace

TEST(BackBtnManagerTest, TopHandlerGetsThePressAndPopRemovesEveryCopy) {
    BackBtnManager* m = BackBtnManager::Inst();
    // The instance outlives any one test, so handlers left by earlier code must go first.
    m->clear();
    m->process();  // empty: nothing
    Counter screen, popup;
    m->pushHandler(&screen);
    m->pushHandler(&popup);
    m->pushHandler(&popup);
    m->process();
    EXPECT_EQ(popup.presses, 1);
    EXPECT_EQ(screen.presses, 0);
    m->popHandler(&popup);
    EXPECT_EQ(m->getCurrHandler(), &screen) << "pushed twice, popped once: gone";
    m->process();
    EXPECT_EQ(screen.presses, 1);
    m->popHandler(&popup);  // not on the stack: nothing
    m->pushHandler(nullptr);
    m->process();  // a null top does nothing
    EXPECT_EQ(screen.presses, 1);
    // The handlers are locals, so the stack must not keep their addresses past this test.
    m->clear();
    EXPECT_EQ(m->getCurrHandler(), nullptr);
}
