#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "LayoutTestSupport.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/ui/Menu.h"

using namespace engine;
using layouttest::Dialog;
using layouttest::Owner;

namespace {

// Binary mode keeps line endings as they are on disk, because the result is compared byte for
// byte. A file that cannot be opened gives an empty string rather than an error.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Passes a null parent through as null, so a failed lookup reaches the caller's assertion instead
// of crashing here.
Node* childTagged(Node* parent, int tag) {
    return parent ? parent->getChildByTag(tag) : nullptr;
}

// Counts nodes built by StandInClipLoader, which shows that the registered loader did the work and
// how often.
int g_standInsMade = 0;

// Stands in for a toolkit class the game registers through the hook.
class StandInClip : public LayerColor {
public:
    static StandInClip* create() { return createAutoreleased<StandInClip>(); }
    bool useBackgroundColor = false;
};

class StandInClipLoader : public LayerColorLoader {
public:
    static StandInClipLoader* create() { return createAutoreleased<StandInClipLoader>(); }
    Node* createNode(Node*, LayoutReader*) override {
        ++g_standInsMade;
        return StandInClip::create();
    }
    bool onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                          LayoutReader* reader) override {
        // Takes the one property that StandInClip adds and leaves the rest, such as size, to
        // LayerColorLoader. The cast relies on createNode above having built the node.
        if (name == "useBackgroundColor") {
            static_cast<StandInClip*>(node)->useBackgroundColor = value.asBool();
            return true;
        }
        return LayerColorLoader::onHandleProperty(node, parent, name, value, reader);
    }
};

class StandInScrollLoader : public LayerLoader {
public:
    static StandInScrollLoader* create() { return createAutoreleased<StandInScrollLoader>(); }
    bool onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                          LayoutReader* reader) override {
        // Returning true ends the handling here, so LayerLoader is not asked about this name.
        if (name == "direction") return true;  // accepted and ignored
        return LayerLoader::onHandleProperty(node, parent, name, value, reader);
    }
};

void registerToolkitStandIns(NodeLoaderLibrary* library) {
    library->registerNodeLoader("NoloScrollView", StandInScrollLoader::create());
    library->registerNodeLoader("NoloClipLayer", StandInClipLoader::create());
    library->registerNodeLoader("NoloClipNode", NodeLoader::create());
    library->registerNodeLoader("NoloMaskSprite", SpriteLoader::create());
}

// Raised by the destructor of CountedLoader, which makes the moment a loader is freed visible to a
// test.
int g_loadersGone = 0;
class CountedLoader : public NodeLoader {
public:
    static CountedLoader* create() { return createAutoreleased<CountedLoader>(); }
    ~CountedLoader() override { ++g_loadersGone; }
    // Builds a Sprite on purpose: if this loader ever took over the name "Dialog", a later cast of
    // the root to Dialog would give null.
    Node* createNode(Node*, LayoutReader*) override { return Sprite::create(); }
};

}  // namespace

class LayoutReaderTest : public layouttest::LayoutTest {};

TEST_F(LayoutReaderTest, OwnerMembersAndHandlersBindByName) {
    Owner* owner = Owner::create();
    Node* root = read("layouts/owner_members.ccbi", owner);
    ASSERT_NE(root, nullptr) << log.dump();

    ASSERT_NE(owner->mSprite, nullptr);
    ASSERT_NE(owner->mTitle, nullptr);
    ASSERT_NE(owner->mCloseItem, nullptr);
    EXPECT_EQ(owner->mTitle->getString(), "Title");
    EXPECT_EQ(owner->mSprite->getParent(), root);
    // The pool's share is still counted because the fixture's pool lives until the test is over.
    // Without the owner's own reference the count would be 2.
    EXPECT_EQ(owner->mSprite->referenceCount(), 3u) << "the parent, the owner and the release pool";

    // A plain node for a sprite member: null, and the assertion names this
    // source file.
    EXPECT_EQ(owner->mBadge, nullptr);
    // The member macro is expanded inside Owner::onAssignMember, so the file name looked for in
    // the log is that of the support header.
    EXPECT_TRUE(log.contains(LogLevel::Error, "assert", "layout member mBadge")) << log.dump();
    EXPECT_TRUE(log.contains("LayoutTestSupport.h")) << log.dump();
    // Exactly one assertion means that the other members matched their declared types and that the
    // unknown name did not assert.
    EXPECT_EQ(log.count("assertion failed"), 1u) << log.dump();

    // The unknown name bound nothing, and what came after it loaded.
    ASSERT_NE(childTagged(root, 12), nullptr);
    Node* menu = childTagged(root, 13);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(childTagged(root, 14), nullptr);

    // Activating the item runs the handler resolved from its name, so the counter proves the whole
    // path from the layout name to Owner::onClose.
    owner->mCloseItem->activate();
    EXPECT_EQ(owner->closes, 1);
    // Taken by position, as the second child of the menu, so reordering the items in the fixture
    // breaks this lookup.
    auto* spriteItem = dynamic_cast<MenuItemSprite*>(menu->getChildren().at(1));
    ASSERT_NE(spriteItem, nullptr);
    EXPECT_EQ(spriteItem->getSelector(), nullptr) << "a name the owner does not know gives no handler";

    auto* button = dynamic_cast<ControlButton*>(childTagged(root, 14));
    ASSERT_NE(button, nullptr);
    // Two different events are sent but one call is expected. A handler bound to both would leave
    // gos at 2.
    button->sendActionsForControlEvents(control::kTouchUpInside);
    button->sendActionsForControlEvents(control::kTouchDown);
    EXPECT_EQ(owner->gos, 1) << "bound for touch-up-inside only";
}

TEST_F(LayoutReaderTest, CustomClassIsBuiltByItsLoaderAndTheFirstRegistrationStays) {
    Node* root = read("layouts/custom_dialog.ccbi");
    auto* dialog = dynamic_cast<Dialog*>(root);
    ASSERT_NE(dialog, nullptr) << log.dump();
    // Dialog starts with mType at -1, so 7 here and 2 for the inner dialog can only come from the
    // loader handling the property.
    EXPECT_EQ(dialog->mType, 7);
    EXPECT_EQ(dialog->getContentSize(), Size(400, 300));
    // No owner is passed to this read, so the label can reach the member only through the root's
    // own onAssignMember.
    ASSERT_NE(dialog->mTitleLabel, nullptr) << "the root binds its own members";
    EXPECT_EQ(dialog->mTitleLabel->getString(), "Notice");
    ASSERT_NE(dialog->mBlockLayer, nullptr);
    EXPECT_EQ(dialog->mBlockLayer->getOpacity(), 100);
    auto* inner = dynamic_cast<Dialog*>(childTagged(dialog, 5));
    ASSERT_NE(inner, nullptr) << "custom classes inside a file";
    EXPECT_EQ(inner->mType, 2);

    g_loadersGone = 0;
    {
        // The new loader is autoreleased into this inner pool, and closing the scope drops that
        // reference. If the library had retained the loader, its destructor would not have run and
        // the count below would still be 0. That is why the count is checked after the brace.
        ReleasePool scoped;
        EXPECT_FALSE(library->registerNodeLoader("Dialog", CountedLoader::create()));
    }
    EXPECT_EQ(g_loadersGone, 1) << "the surplus loader is not kept";
    // Reading again after the refused registration shows that the name still leads to the first
    // loader, as CountedLoader would have produced a Sprite.
    EXPECT_NE(dynamic_cast<Dialog*>(read("layouts/custom_dialog.ccbi")), nullptr);
}

TEST_F(LayoutReaderTest, MissingFileGivesNullAndLogsNothing) {
    // A missing file, a folder and an empty name are all treated as absence: null comes back and
    // the caller decides what it means. Contrast this with a file that exists but is faulty, which
    // logs an error.
    EXPECT_EQ(read("layouts/no_such_file.ccbi"), nullptr);
    EXPECT_EQ(read("layouts"), nullptr) << "a folder is not a file";
    EXPECT_EQ(read(""), nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.dump();
}

TEST_F(LayoutReaderTest, FaultyFileGivesNullWithOneLineNamingFileAndFault) {
    struct Row {
        const char* file;
        const char* fault;
    } rows[] = {
        {"layouts/broken_syntax.ccbi", "line 4, column"},
        {"layouts/broken_shape.ccbi", "root.children[1].pos: expected a list of 2 numbers"},
        {"layouts/unknown_class.ccbi", "no loader registered as \"NoSuchClass\""},
        {"layouts/bad_anim.ccbi", "root.anim.missing: no sequence of this name"},
        // Deep enough to overflow the stack once it was a thousand times deeper.
        {"layouts/too_deep.ccbi", "line 1, column 289: nested deeper than 256 levels"},
    };
    // The log is cleared and a new owner made for each row, so the line count and the unbound
    // member belong to that row alone. The fatal assertion on the line count ends the whole test
    // at the first row that breaks it.
    for (const Row& row : rows) {
        log.clear();
        Owner* owner = Owner::create();
        EXPECT_EQ(read(row.file, owner), nullptr) << row.file;
        ASSERT_EQ(log.lines().size(), 1u) << row.file << "\n" << log.dump();
        EXPECT_TRUE(log.contains(LogLevel::Error, LayoutReader::kLogTag, row.file)) << log.dump();
        EXPECT_TRUE(log.contains(row.fault)) << log.dump();
        EXPECT_EQ(owner->mSprite, nullptr) << "a faulty file binds nothing";
    }
}

TEST_F(LayoutReaderTest, EveryNodeKindTakesItsPropertiesAsAuthored) {
    Owner* owner = Owner::create();
    Node* root = read("layouts/format_example.ccbi", owner);
    ASSERT_NE(root, nullptr) << log.dump();
    EXPECT_EQ(owner->mPanel, root);
    // Expected positions are derived from the window size, so they hold at whatever size the
    // director reports.
    const Size win = Director::getInstance()->getWinSize();
    const auto& kids = root->getChildren();
    ASSERT_EQ(kids.size(), 8u);

    auto* shade = dynamic_cast<LayerColor*>(childTagged(root, 787));
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getContentSize(), win) << "100% of the parent";
    EXPECT_EQ(shade->getOpacity(), 120);
    EXPECT_EQ(shade->getColor(), Color3B(0, 0, 0));

    Sprite* ball = nullptr;
    // Found by its string tag, since the menu and the other children would also turn up in a walk
    // over the list. The cast leaves null if the tagged node is not a Sprite.
    for (Node* n : kids)
        if (n->hasStringTag("ball")) ball = dynamic_cast<Sprite*>(n);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->getPosition(), Point(win.width / 2, win.height / 2));
    EXPECT_EQ(ball->getRotation(), 15.f);
    // The value comes from the animation, not from the node's own properties: the auto-play
    // sequence has already set its first keyframe by the time read returns.
    EXPECT_EQ(ball->getScale(), 0.f) << "the auto-play sequence's first keyframe";
    EXPECT_EQ(ball->getColor(), Color3B(255, 200, 200));
    EXPECT_EQ(ball->getBlendFunc(), BlendFunc::additive());
    EXPECT_EQ(ball->getZOrder(), 5);
    EXPECT_EQ(ball->getStringTags(), (std::vector<std::string>{"ball", "#touchable#"}));
    EXPECT_EQ(ball->getContentSize(), Size(32, 32)) << "the frame's untrimmed size";
    EXPECT_EQ(kids.back(), ball) << "z 5 sorts it last";

    LabelTTF* title = nullptr;
    Menu* menu = nullptr;
    ControlButton* button = nullptr;
    ParticleSystem* particles = nullptr;
    LayoutFileNode* star = nullptr;
    Dialog* dialog = nullptr;
    // Sorts the children by type instead of by index, so the test does not depend on their order.
    // A later child of the same type would replace an earlier one, and the assertion after the
    // loop catches a type that was not found.
    for (Node* n : kids) {
        if (auto* l = dynamic_cast<LabelTTF*>(n)) title = l;
        if (auto* m = dynamic_cast<Menu*>(n)) menu = m;
        if (auto* b = dynamic_cast<ControlButton*>(n)) button = b;
        if (auto* p = dynamic_cast<ParticleSystem*>(n)) particles = p;
        if (auto* f = dynamic_cast<LayoutFileNode*>(n)) star = f;
        if (auto* d = dynamic_cast<Dialog*>(n)) dialog = d;
    }
    ASSERT_TRUE(title && menu && button && particles && star && dialog);
    EXPECT_EQ(title->getString(), "Hello");
    EXPECT_EQ(title->getFontName(), "ccbResources/DejaVuSans-Bold.ttf");
    EXPECT_EQ(title->getFontSize(), 30.f);
    EXPECT_EQ(title->getDimensions().width, 300.f);
    EXPECT_EQ(title->getHorizontalAlignment(), TextAlignment::Center);
    EXPECT_EQ(title->getVerticalAlignment(), VerticalTextAlignment::Center);
    // The y axis points up, so an offset of 30 from the top becomes height minus 30. With a window
    // 320 high, y would be 290.
    EXPECT_EQ(title->getPosition(), Point(20, win.height - 30)) << "from the top-left corner";
    EXPECT_EQ(title->getAnchorPoint(), Point(0, 1));

    EXPECT_EQ(menu->getPosition(), Point(0, 0));
    ASSERT_NE(owner->mCloseItem, nullptr);
    EXPECT_EQ(owner->mCloseItem->getParent(), menu);
    // Both offsets are measured back from the far edges: 40 left of the right side and 40 below
    // the top.
    EXPECT_EQ(owner->mCloseItem->getPosition(), Point(win.width - 40, win.height - 40)) << "from the top-right corner";
    EXPECT_EQ(owner->mCloseItem->getContentSize(), Size(40, 20));
    owner->mCloseItem->activate();
    EXPECT_EQ(owner->closes, 1);

    EXPECT_EQ(button->getTitleForState(ControlState::Normal), "OK");
    EXPECT_EQ(button->getPreferredSize(), Size(120, 48));
    EXPECT_NE(button->getBackgroundSpriteForState(ControlState::Normal), nullptr);

    EXPECT_EQ(particles->getTotalParticles(), 30u);
    EXPECT_EQ(particles->getLife(), 1.0f);
    EXPECT_EQ(particles->getLifeVar(), 0.25f);
    EXPECT_EQ(particles->getSpeedVar(), 20.f);
    EXPECT_EQ(particles->getGravity(), Point(0, -100));
    EXPECT_EQ(particles->getEndColor().a, 0.f);

    EXPECT_TRUE(LayoutReader::isNestedFileNode(star));
    EXPECT_FALSE(LayoutReader::isNestedFileNode(root));
    // Both flags matter together: the container begins hidden and is set to start its animation
    // once it becomes visible.
    EXPECT_TRUE(star->isStartFromVisible());
    EXPECT_FALSE(star->isVisible());
    ASSERT_NE(star->getFileRoot(), nullptr);
    EXPECT_EQ(star->getContentSize(), Size(40, 40)) << "the nested root's size";

    EXPECT_EQ(dialog->mType, 3);
    // The loader records properties in the order it receives them, so this also checks the order
    // of delivery. The six decimals in 1.500000 come from std::to_string.
    EXPECT_EQ(dialog->seen, (std::vector<std::string>{"speed=1.500000", "area=64x32", "enabled=true", "caption=hello",
                                                      "panel=layouts/nested_inner.ccbi"}));
    ASSERT_EQ(dialog->getChildrenCount(), 1u) << "the loader placed the nested file it was given";
    EXPECT_NE(AnimationManager::fromNode(dialog->getChildren().front()), nullptr);

    AnimationManager* manager = AnimationManager::fromNode(root);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getSequenceNames(), (std::vector<std::string>{"Default Timeline", "onClick", "idle"}));
    EXPECT_EQ(manager->getRunningSequenceName(), "Default Timeline");
    // An empty log shows that no property in the example was reported as unknown or faulty.
    EXPECT_TRUE(log.lines().empty()) << log.dump();
}

TEST_F(LayoutReaderTest, FormatDocumentsItsExampleAsTheFixtureHasIt) {
    const std::string doc = readText(std::string(TUMBLEROO_SOURCE_DIR) + "/engine/layout/FORMAT.md");
    // The marker must match the document exactly, including the line break and the opening fence.
    // Its length is then added to the position found, so the search for the closing fence does not
    // stop at the opening one.
    const std::string marker = "<!-- tests/fixtures/layouts/format_example.ccbi -->\n```json\n";
    auto start = doc.find(marker);
    ASSERT_NE(start, std::string::npos);
    start += marker.size();
    auto end = doc.find("```", start);
    ASSERT_NE(end, std::string::npos);
    // The text between the fences keeps its final line break, so the fixture has to end with one
    // too. Changing either copy alone fails the test.
    EXPECT_EQ(doc.substr(start, end - start),
              readText(std::string(TUMBLEROO_FIXTURES_DIR) + "/layouts/format_example.ccbi"));
}

// A file that includes itself, or a few that include each other many times
// over, would be read a power of times: the first is refused at once, the
// second stops at a fixed number of nested files.
TEST_F(LayoutReaderTest, NestingThatWouldMultiplyIsCut) {
    Node* self = read("layouts/self_nested.ccbi");
    ASSERT_NE(self, nullptr) << log.dump();
    ASSERT_EQ(self->getChildrenCount(), 3u);
    // Starts at 1 because the first child is an ordinary node. The two containers that remain
    // match the two log lines expected below.
    for (std::size_t i = 1; i < 3; ++i) {
        auto* container = dynamic_cast<LayoutFileNode*>(self->getChildren()[i]);
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->getFileRoot(), nullptr);
    }
    EXPECT_EQ(log.count("\"layouts/self_nested.ccbi\" includes itself; left empty"), 2u) << log.dump();

    // 20 files of 20 nested files each: 420 in all, more than one read takes.
    log.clear();
    Node* fan = read("layouts/fan_a.ccbi");
    ASSERT_NE(fan, nullptr);
    std::size_t nestedRead = 0;
    for (Node* b : fan->getChildren()) {
        // The cast is unchecked, so each child in this fixture has to be a nested file container.
        // A null root marks a container that was left empty once the limit was reached.
        Node* bRoot = static_cast<LayoutFileNode*>(b)->getFileRoot();
        if (!bRoot) continue;
        ++nestedRead;
        // The comparison adds 1 for a container that was filled and 0 for an empty one.
        for (Node* c : bRoot->getChildren()) nestedRead += static_cast<LayoutFileNode*>(c)->getFileRoot() != nullptr;
    }
    // 20 outer files plus 20 times 20 inner ones make 420, so 164 containers stay empty. The limit
    // covers both levels together rather than starting again in each nested file.
    EXPECT_EQ(nestedRead, 256u);
    // One line stands for all the files left out, which keeps a large layout from flooding the
    // log.
    EXPECT_EQ(log.count("and the nested files after it are past 256 under one file"), 1u) << log.dump();
}

TEST_F(LayoutReaderTest, NestedFileWithStartFromVisiblePlaysEachTimeItIsShown) {
    Owner* owner = Owner::create();
    // Uses show instead of read, because the rest of the test advances frames and needs the layout
    // in the running scene.
    Node* root = show("layouts/nested_outer.ccbi", owner);
    ASSERT_NE(root, nullptr) << log.dump();

    auto* held = dynamic_cast<LayoutFileNode*>(childTagged(root, 1));
    auto* playing = dynamic_cast<LayoutFileNode*>(childTagged(root, 2));
    auto* missing = dynamic_cast<LayoutFileNode*>(childTagged(root, 3));
    ASSERT_TRUE(held && playing && missing);
    EXPECT_EQ(owner->mOnShow, held);
    ASSERT_NE(owner->mInnerRoot, nullptr) << "nested files bind to the same owner";

    AnimationManager* manager = AnimationManager::fromNode(held);
    ASSERT_NE(manager, nullptr) << "the container keeps the nested file's manager";
    // The container and the nested root must give the same manager, so starting a sequence through
    // one is visible through the other.
    EXPECT_EQ(manager, AnimationManager::fromNode(held->getFileRoot()));
    Node* inner = held->getFileRoot();

    EXPECT_EQ(manager->getRunningSequenceName(), "");
    testsupport::FrameDriver::advance(0.5f);
    EXPECT_EQ(inner->getRotation(), 0.f) << "not started at load";
    EXPECT_EQ(AnimationManager::fromNode(playing)->getRunningSequenceName(), "Default Timeline");
    // Half a second turns the node by 180 degrees, which is 360 degrees per second. The later
    // checks follow from that rate: 0.25 seconds gives 90. The tolerance of half a degree allows
    // for stepping in frames.
    EXPECT_NEAR(playing->getFileRoot()->getRotation(), 180.f, 0.5f);

    held->setVisible(true);
    EXPECT_EQ(manager->getRunningSequenceName(), "Default Timeline");
    testsupport::FrameDriver::advance(0.25f);
    EXPECT_NEAR(inner->getRotation(), 90.f, 0.5f);

    held->setVisible(false);
    EXPECT_EQ(manager->getRunningSequenceName(), "");
    testsupport::FrameDriver::advance(0.25f);
    // Had the sequence kept running while hidden, another 0.25 seconds would have brought the
    // rotation to 180.
    EXPECT_NEAR(inner->getRotation(), 90.f, 0.5f) << "stopped when hidden";

    held->setVisible(true);
    // Showing the node again resets it at once, before a frame passes. Resuming from 90 would give
    // 270 after the next half second, not 180.
    EXPECT_EQ(inner->getRotation(), 0.f) << "from the beginning";
    testsupport::FrameDriver::advance(0.5f);
    EXPECT_NEAR(inner->getRotation(), 180.f, 0.5f);

    EXPECT_EQ(missing->getFileRoot(), nullptr);
    // A nested file that is absent costs one warning and an empty container, and the outer layout
    // still loads. A missing top-level file, by contrast, logs nothing.
    EXPECT_EQ(log.lines().size(), 1u) << log.dump();
    EXPECT_TRUE(log.contains(LogLevel::Warn, LayoutReader::kLogTag, "no layout file \"layouts/no_such_file.ccbi\""));
}

TEST_F(LayoutReaderTest, DefaultRegistrationRunsTheGamesHooks) {
    // Added before createDefault is called, so the library built on the next line includes the
    // hook's classes. "Sprite" is checked as well, to show that the hook adds to the built-in
    // loaders and does not replace them.
    NodeLoaderLibrary::addDefaultRegistration(&registerToolkitStandIns);
    NodeLoaderLibrary* withHooks = NodeLoaderLibrary::createDefault();
    for (const char* name : {"NoloScrollView", "NoloClipLayer", "NoloClipNode", "NoloMaskSprite", "Sprite"})
        EXPECT_TRUE(withHooks->hasNodeLoader(name)) << name;
    EXPECT_TRUE(NodeLoaderLibrary::getInstance()->hasNodeLoader("NoloClipLayer")) << "the shared library too";

    // Set to zero here so the count of 1 below belongs to this read. The read uses the library
    // with the hooks, not the fixture's own one.
    g_standInsMade = 0;
    Node* root = LayoutReader::create(withHooks)->read("layouts/toolkit_classes.ccbi");
    auto* clip = dynamic_cast<StandInClip*>(root);
    ASSERT_NE(clip, nullptr) << log.dump();
    EXPECT_EQ(g_standInsMade, 1);
    EXPECT_TRUE(clip->useBackgroundColor);
    // The size goes through StandInClipLoader's fallback to its base class, so this shows that
    // handling one property itself does not lose the inherited ones.
    EXPECT_EQ(clip->getContentSize(), Size(300, 200));
    ASSERT_EQ(clip->getChildrenCount(), 1u);
    EXPECT_EQ(clip->getChildren().front()->getContentSize(), Size(280, 180));
    EXPECT_TRUE(log.lines().empty()) << log.dump();
}
