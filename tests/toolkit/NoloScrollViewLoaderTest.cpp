/*
 * Checks that a NoloScrollView can be built from a layout file. The first test looks for its
 * loader in the node loader library; the second reads a layout and follows the view from its own
 * properties to the nested file that becomes its container. LogCapture has to stay empty, so a
 * property that is skipped with a message fails too.
 */
#include <gtest/gtest.h>

#include "NoloScrollView.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/ResourceScope.h"

using namespace engine;

class NoloScrollViewLoaderTest : public testsupport::EngineTest {
protected:
    ReleasePool pool;
    ResourceScope resources{TUMBLEROO_FIXTURES_DIR};
    LogCapture log;
};

TEST_F(NoloScrollViewLoaderTest, TheDefaultRegistrationHasIt) {
    EXPECT_TRUE(NodeLoaderLibrary::getInstance()->hasNodeLoader("NoloScrollView"));
    // A separately made default library has it as well, so the entry does not depend on what was
    // added to the shared one.
    EXPECT_TRUE(NodeLoaderLibrary::createDefault()->hasNodeLoader("NoloScrollView"));
}

TEST_F(NoloScrollViewLoaderTest, BuildsTheViewAroundTheNestedContainer) {
    Node* root = LayoutReader::create()->read("layouts/nolo_scroll_view.ccbi");
    ASSERT_NE(root, nullptr) << log.dump();
    auto* view = dynamic_cast<NoloScrollView*>(root->getChildByTag(7));
    ASSERT_NE(view, nullptr) << log.dump();

    EXPECT_EQ(view->getViewSize(), Size(400, 300));
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 1.5f);
    EXPECT_EQ(view->getPosition(), Point(100, 50));
    EXPECT_EQ(view->getDirection(), NoloScrollView::kDirectionVertical) << "the file's direction is ignored";
    EXPECT_TRUE(view->hasClippingArea());

    Node* container = view->getContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getTag(), 70);
    EXPECT_EQ(container->getParent(), view);
    EXPECT_EQ(view->getChildrenCount(), 1u) << "the nested root replaced the empty container";
    EXPECT_NE(container->getChildByTag(71), nullptr);
    // The window stays 400 x 300 while the content is 900 high, so the two sizes must not be mixed
    // up.
    EXPECT_EQ(view->getContentSize(), Size(400, 900)) << "the content size is the container's";
    EXPECT_TRUE(log.lines().empty()) << log.dump();
}
