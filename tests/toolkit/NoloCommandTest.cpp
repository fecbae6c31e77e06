/*
 * Follows command text from parsing to execution. Text is split into named commands with
 * parameters, the commands are gathered in a set, and an action runs that set for a scene and a
 * node. The first tests cover parsing alone, through a table of texts, the wrap helper and single
 * commands. The action tests then read the effect from the node's string tags and the scene's log
 * list. Rejected pieces come back in an optional error list or, when the action is made from text,
 * in the scene's logs.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "NoloCommand.h"
#include "NoloCommandAction.h"
#include "NoloCommandSet.h"
#include "NoloSceneFixture.h"
#include "engine/nodes/Node.h"

using engine::Node;
using Strings = std::vector<std::string>;

namespace {

struct ParseCase {
    const char* text;
    std::vector<std::pair<std::string, Strings>> commands;  // empty: no set
    Strings errors;
};

}  // namespace

TEST(NoloCommandTextTest, CommandSetTextsGiveTheirCommandsAndReportRejectedPieces) {
    // Without a leading "@" the text is no command text at all: "tag(a)" and "x @y()" give neither
    // a set nor an error. Empty pieces between semicolons vanish silently, while a piece without
    // parentheses is reported and its neighbours still count. Empty parameters are dropped, and
    // text behind the closing parenthesis is ignored, so "a(1)x" is a with "1".
    const ParseCase cases[] = {
        {"@onClick(1);tag(a, b)", {{"onClick", {"1"}}, {"tag", {"a", "b"}}}, {}},
        {"@play(hero,,walk)", {{"play", {"hero", "walk"}}}, {}},
        {"@removeself()", {{"removeself", {}}}, {}},
        {"@ok();broken", {{"ok", {}}}, {"broken"}},
        {"@a(1)x;b(2)", {{"a", {"1"}}, {"b", {"2"}}}, {}},
        {"tag(a)", {}, {}},
        {"@", {}, {}},
        {"@;;", {}, {}},
        {"@nothing", {}, {"nothing"}},
        // Blanks go at every level; a parameter of blanks stays, empty.
        {" \t@ onClick ( 1 , \t ) ; tag(  x  ) \r\n", {{"onClick", {"1", ""}}, {"tag", {"x"}}}, {}},
        {"@ONCLICK(Go)", {{"ONCLICK", {"Go"}}}, {}},
        // No nesting: the first ")" ends the parameters.
        {"@x(a(b),c);y", {{"x", {"a(b"}}}, {"y"}},
        {"@@x(1)", {{"x", {"1"}}}, {}},
        {"x @y()", {}, {}},
    };
    Node* node = Node::create();
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        Strings errors;
        NoloCommandSet* set = NoloCommandSet::createFromNoloCommandText(c.text, &errors, node);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(NoloCommandSet::createFromNoloCommandText(c.text, nullptr, node) != nullptr, set != nullptr)
            << "the error list is optional";
        if (c.commands.empty()) {
            EXPECT_EQ(set, nullptr);
            continue;
        }
        // ASSERT leaves the whole test, so a missing set here also skips the cases after it.
        ASSERT_NE(set, nullptr);
        std::vector<std::pair<std::string, Strings>> got;
        for (NoloCommand* command : set->getCommands()) {
            got.emplace_back(command->getName(), command->getParams());
            EXPECT_EQ(command->getNode(), node);
        }
        EXPECT_EQ(got, c.commands);
    }
}

TEST(NoloCommandTextTest, ExtractWrapTakesTheFirstOpenAndTheFirstCloseAfterIt) {
    std::string out = "keep", before = "keep", after = "keep";
    EXPECT_TRUE(extractWrap(out, "a(b(c)d)e", '(', ')', &before, &after));
    EXPECT_EQ(out, "b(c");
    EXPECT_EQ(before, "a");
    EXPECT_EQ(after, "d)e");

    // Empty contents still count as a match, and all three outputs are overwritten with empty
    // text.
    EXPECT_TRUE(extractWrap(out, "()", '(', ')', &before, &after));
    EXPECT_EQ(out + before + after, "");

    // In "f)a(b" the only ")" stands before the "(", so it cannot close it. A failed call must
    // leave all three outputs as they were.
    for (const char* text : {"f)a(b", "no parens", "f(a"}) {
        out = before = after = "keep";
        EXPECT_FALSE(extractWrap(out, text, '(', ')', &before, &after)) << text;
        EXPECT_EQ(out + before + after, "keepkeepkeep") << text;
    }
    EXPECT_TRUE(extractWrap(out, "[x]", '[', ']'));
    EXPECT_EQ(out, "x");
}

TEST(NoloCommandTextTest, CommandsLoseALeadingAtAndCopyTheirParameters) {
    Node* node = Node::create();
    Strings params = {"a", "b"};
    NoloCommand* command = NoloCommand::create("@go", params, node);
    // The command must not see this later change to the caller's vector.
    params.push_back("c");
    EXPECT_EQ(command->getName(), "go");
    EXPECT_EQ(command->getParams(), (Strings{"a", "b"}));
    // An index past the end gives empty text instead of failing.
    EXPECT_EQ(command->getParam(5), "");
    NoloCommand* bare = NoloCommand::create("stop", nullptr);
    EXPECT_TRUE(bare->getParams().empty());
    bare->setNode(node);
    EXPECT_EQ(bare->getNode(), node);
    // Both parentheses are required: "go" has none and "go(" is never closed.
    EXPECT_EQ(NoloCommand::createFromCommandText("go", node), nullptr);
    EXPECT_EQ(NoloCommand::createFromCommandText("go(", node), nullptr);
}

class NoloCommandActionTest : public testsupport::EngineTest {};

TEST_F(NoloCommandActionTest, ACopyRunsTheSameSetOnTheSameScene) {
    // Scene and node are held by references here because the pool drain below would otherwise
    // destroy them.
    engine::Ref<RecordingScene> scene(RecordingScene::create());
    engine::Ref<Node> node(Node::create());
    engine::Ref<NoloCommandAction> action(
        NoloCommandAction::create(scene, NoloCommandSet::createFromNoloCommandText("@tag(a)", nullptr, node)));
    ASSERT_TRUE(action);
    // The action alone keeps its set.
    engine::ReleasePool::bottom().drain();

    engine::Ref<engine::Object> copied;
    copied.reset(action->copy());
    copied->release();  // copy() hands over its reference
    auto* copy = dynamic_cast<NoloCommandAction*>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getCallTarget(), action->getCallTarget());
    EXPECT_EQ(copy->getSelector(), action->getSelector());
    EXPECT_EQ(copy->getCommandSet(), action->getCommandSet());

    action->execute();
    copy->execute();
    // One tag for each run: equal tags are not merged, so both executions show.
    EXPECT_EQ(node->getStringTags(), (Strings{"a", "a"}));
    EXPECT_TRUE(scene->logs.empty());
}

TEST_F(NoloCommandActionTest, TextActionsReportRejectedPiecesAndRunEvenWithoutASet) {
    RecordingScene* scene = RecordingScene::create();
    Node* node = Node::create();
    NoloCommandAction* action = NoloCommandAction::create(scene, "@tag(a);broken", node);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(scene->logs, Strings{"broken"});
    action->execute();
    EXPECT_EQ(node->getStringTags(), Strings{"a"});

    scene->logs.clear();
    // The text has no "@", so there is no set and nothing to report yet. The action is created all
    // the same and complains only when it is executed.
    NoloCommandAction* empty = NoloCommandAction::create(scene, "no command text", node);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getCommandSet(), nullptr);
    EXPECT_TRUE(scene->logs.empty());
    empty->execute();
    EXPECT_EQ(scene->logs, Strings{"!!! runNoloCommandSet : pCmdSet is null!!"});

    // The scene is required, even when a set is given.
    EXPECT_EQ(NoloCommandAction::create(nullptr, NoloCommandSet::create()), nullptr);
}
