// The reader keeps each file's parsed document for the run: a read from the
// kept document builds the same tree as a read that parses the file, and
// the kept documents go when the search paths change or they are purged.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <fstream>
#include <iterator>
#include <map>
#include <typeinfo>

#include "LayoutTestSupport.h"
#include "engine/scene/Layer.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// A file that cannot be opened gives an empty string, which the tree test below uses to tell a
// missing layout from a faulty one.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names of the file's sequences.
std::vector<std::string> sequenceNames(const std::string& path) {
    // Parses the file on its own, apart from the reader and its kept documents, so the list of
    // timelines to play does not depend on the code under test.
    const std::string text = readText(path);
    rapidjson::Document json;
    json.Parse(text.c_str(), text.size());
    std::vector<std::string> names;
    // The order of the checks matters: members may be looked up only in an object, and only one
    // that exists may be indexed. Any other shape gives an empty list.
    if (json.HasParseError() || !json.IsObject() || !json.HasMember("sequences") || !json["sequences"].IsArray())
        return names;
    for (const auto& s : json["sequences"].GetArray())
        if (s.IsObject() && s.HasMember("name") && s["name"].IsString()) names.push_back(s["name"].GetString());
    return names;
}

// The child indexes from the root down to the node ("" for the root, "?"
// when the node is not in the tree).
std::string pathIn(Node* root, Node* node) {
    std::string path;
    // Climbs from the node to the root and puts each index in front. The third child of the first
    // child becomes "/2" and then "/0/2". A null node skips the loop and gives "?".
    for (Node* n = node; n; n = n->getParent()) {
        if (n == root) return path.empty() ? "/" : path;
        Node* parent = n->getParent();
        if (!parent) break;
        const auto& siblings = parent->getChildren();
        const auto at = std::find(siblings.begin(), siblings.end(), n) - siblings.begin();
        path = "/" + std::to_string(at) + path;
    }
    return "?";
}

// Binds every member and answers every handler it is asked for, noting
// each with the node it was given.
class RecordingOwner : public Node, public MemberAssigner, public SelectorResolver {
public:
    static RecordingOwner* create() { return createAutoreleased<RecordingOwner>(); }
    // Gives back the references taken in onAssignMember.
    ~RecordingOwner() override {
        for (auto& m : members) m.second->release();
    }
    bool onAssignMember(Object* target, const std::string& memberName, Node* node) override {
        // Answers only for itself, so a member meant for another object is declined and not listed
        // here.
        if (target != this) return false;
        // Keeps the node alive so that memberPaths can still walk up from it after the read.
        node->retain();
        members.emplace_back(memberName, node);
        return true;
    }
    SelMenuHandler onResolveMenuSelector(Object* target, const std::string& selectorName) override {
        if (target != this) return nullptr;
        handlers.push_back("menu " + selectorName);
        // A real but empty handler, so the item gets something valid to call while the test
        // compares only the recorded names.
        return selMenu(&RecordingOwner::onMenu);
    }
    SelControlHandler onResolveControlSelector(Object* target, const std::string& selectorName) override {
        if (target != this) return nullptr;
        handlers.push_back("control " + selectorName);
        return selControl(&RecordingOwner::onControl);
    }
    void onMenu(Object*) {}
    void onControl(Object*, ControlEvent) {}

    // "name at path" for each member, in binding order.
    std::vector<std::string> memberPaths(Node* root) const {
        // Node pointers differ between two reads of one file, so members are compared by their
        // place in the tree.
        std::vector<std::string> out;
        for (const auto& m : members) out.push_back(m.first + " at " + pathIn(root, m.second));
        return out;
    }

    std::vector<std::pair<std::string, Node*>> members;
    std::vector<std::string> handlers;
};

// The game's classes, as far as a layout file sees them: a layer that binds
// what the file gives its root.
class StandInRoot : public Layer, public MemberAssigner {
public:
    static StandInRoot* create() { return createAutoreleased<StandInRoot>(); }
    // Stores names without the nodes and so holds no references; expectSameTree compares these
    // lists.
    bool onAssignMember(Object* target, const std::string& memberName, Node*) override {
        if (target != this) return false;
        members.push_back(memberName);
        return true;
    }
    std::vector<std::string> members;
};

class StandInRootLoader : public LayerLoader {
public:
    static StandInRootLoader* create() { return createAutoreleased<StandInRootLoader>(); }
    // Ignores both arguments, so one loader can serve every class name registered with it.
    Node* createNode(Node*, LayoutReader*) override { return StandInRoot::create(); }
};

void expectSameAnimation(Node* a, Node* b) {
    AnimationManager* ma = AnimationManager::fromNode(a);
    AnimationManager* mb = AnimationManager::fromNode(b);
    // Either both nodes have an animation manager or neither has. A failed assert leaves this
    // helper only, and the caller goes on.
    ASSERT_EQ(ma == nullptr, mb == nullptr);
    if (!ma) return;
    // Each tree needs a manager of its own, or playing a sequence in one would move the other.
    EXPECT_NE(ma, mb);
    EXPECT_EQ(ma->getFirstSequenceName(), mb->getFirstSequenceName());
    EXPECT_EQ(ma->getAutoPlaySequenceName(), mb->getAutoPlaySequenceName());
    EXPECT_EQ(ma->getRunningSequenceName(), mb->getRunningSequenceName());
}

// Node by node: kind, placement, looks, tags, nested files and timelines.
void expectSameTree(Node* a, Node* b, const std::string& path = "/") {
    // Adds the place in the tree to every failure below, including those from deeper levels.
    SCOPED_TRACE("node " + path);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // What is kept is the document, not the nodes, so the second read must build new ones.
    EXPECT_NE(a, b);
    // Compares the actual class of each node, not the declared Node type.
    EXPECT_EQ(typeid(*a).name(), typeid(*b).name());
    EXPECT_EQ(a->getPosition(), b->getPosition());
    EXPECT_EQ(a->getAnchorPoint(), b->getAnchorPoint());
    EXPECT_EQ(a->isIgnoreAnchorPointForPosition(), b->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(a->getContentSize(), b->getContentSize());
    EXPECT_FLOAT_EQ(a->getScaleX(), b->getScaleX());
    EXPECT_FLOAT_EQ(a->getScaleY(), b->getScaleY());
    EXPECT_FLOAT_EQ(a->getRotation(), b->getRotation());
    EXPECT_EQ(a->isVisible(), b->isVisible());
    EXPECT_EQ(a->getTag(), b->getTag());
    EXPECT_EQ(a->getZOrder(), b->getZOrder());
    EXPECT_EQ(a->getStringTags(), b->getStringTags());
    // Catches a timeline that has started in one tree but not in the other.
    EXPECT_EQ(a->numberOfRunningActions(), b->numberOfRunningActions());
    // Colour and opacity come from a separate interface, which a node may or may not have, so it
    // is looked up by cast.
    if (auto* ca = dynamic_cast<RGBAProtocol*>(a)) {
        auto* cb = dynamic_cast<RGBAProtocol*>(b);
        ASSERT_NE(cb, nullptr);
        EXPECT_EQ(ca->getOpacity(), cb->getOpacity());
        EXPECT_EQ(ca->getColor(), cb->getColor());
    }
    if (auto* sa = dynamic_cast<Sprite*>(a)) {
        auto* sb = static_cast<Sprite*>(b);
        // Unlike nodes, textures are shared, so the very same pointer is expected on both sides.
        EXPECT_EQ(sa->getTexture(), sb->getTexture());
        EXPECT_EQ(sa->getTextureRect(), sb->getTextureRect());
    }
    if (auto* la = dynamic_cast<LabelTTF*>(a)) {
        EXPECT_EQ(la->getString(), static_cast<LabelTTF*>(b)->getString());
    }
    if (auto* fa = dynamic_cast<LayoutFileNode*>(a)) {
        auto* fb = static_cast<LayoutFileNode*>(b);
        EXPECT_EQ(fa->isStartFromVisible(), fb->isStartFromVisible());
        // The two nested roots are different objects, so only their presence is compared.
        EXPECT_EQ(fa->getFileRoot() == nullptr, fb->getFileRoot() == nullptr);
    }
    if (auto* ra = dynamic_cast<StandInRoot*>(a)) {
        EXPECT_EQ(ra->members, static_cast<StandInRoot*>(b)->members);
    }
    if (auto* da = dynamic_cast<layouttest::Dialog*>(a)) {
        auto* db = static_cast<layouttest::Dialog*>(b);
        EXPECT_EQ(da->mType, db->mType);
        EXPECT_EQ(da->seen, db->seen);
        // The labels belong to different trees, so their paths are compared. A member that was
        // never bound gives "?" on both sides and counts as equal.
        EXPECT_EQ(pathIn(a, da->mTitleLabel), pathIn(b, db->mTitleLabel));
        EXPECT_EQ(pathIn(a, da->mBlockLayer), pathIn(b, db->mBlockLayer));
    }
    expectSameAnimation(a, b);
    // Stops here when the counts differ, because the loop uses one index for both child lists.
    ASSERT_EQ(a->getChildrenCount(), b->getChildrenCount());
    // Children are compared in order, so a changed drawing order shows up as well. The path grows
    // as it goes down: "/", then "/0/", then "/0/2/".
    for (std::size_t i = 0; i < a->getChildrenCount(); ++i)
        expectSameTree(a->getChildren()[i], b->getChildren()[i], path + std::to_string(i) + "/");
}

// One layout file for the comparison of a parsed read with a cached one. The flag decides which
// folder becomes the resource root while that file is tested.
struct Case {
    const char* file;  // under the resource root
    bool content;      // the content pack's, else the fixtures'
};

const Case kCases[] = {
    {"layouts/format_example.ccbi", false},  {"layouts/owner_members.ccbi", false},
    {"layouts/custom_dialog.ccbi", false},   {"layouts/timelines.ccbi", false},
    {"layouts/named_sequences.ccbi", false}, {"layouts/nested_outer.ccbi", false},
    {"layouts/motion.ccbi", false},          {"layouts/effect_short.ccbi", false},
    {"layouts/tutorial_still.ccbi", false},  {"layouts/object_with_box.ccbi", false},
    {"layouts/self_nested.ccbi", false},     {"layouts/dialog_wrong_kind.ccbi", false},
    {"ui/ui_dialog.ccbi", true},             {"ui/ui_mainmenu.ccbi", true},
    {"ui/ui_game_new.ccbi", true},           {"ui/ui_intro.ccbi", true},
    {"ui/ui_dialog_game_result.ccbi", true}, {"effect/effect_star.ccbi", true},
};

class LayoutCacheTest : public layouttest::LayoutTest {
protected:
    // The names registered here are classes the layouts may ask for and that have no loader in
    // this test program. Without a loader, such a name makes the read fail.
    void SetUp() override {
        LayoutTest::SetUp();
        for (const char* name : {"Effect", "MapTile", "Tutorial", "GameScene", "IntroScene", "MainMenuScene",
                                 "Loading", "TextBox", "ImageDialog", "GameResultDialog", "ItemRewardDialog"})
            library->registerNodeLoader(name, StandInRootLoader::create());
        // The kept documents are shared by the whole process, and the tests count them, so each
        // test starts with none.
        LayoutReader::purgeCache();
    }

    struct Read {
        Node* root = nullptr;
        RecordingOwner* owner = nullptr;
    };
    // Reads with a fresh owner each time, so the members and handlers of two reads can be
    // compared. The root is added to the running scene because the tests play its timelines by
    // advancing frames.
    Read readOwned(const std::string& file) {
        Read r;
        r.owner = RecordingOwner::create();
        r.root = read(file, r.owner);
        // A failed read gives null, which is passed on for the test to assert on.
        if (r.root) scene->addChild(r.root);
        return r;
    }
};

TEST_F(LayoutCacheTest, AKeptDocumentBuildsTheTreeAParsedFileBuilds) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        const std::string root = c.content ? std::string(TUMBLEROO_SOURCE_DIR) + "/content" : TUMBLEROO_FIXTURES_DIR;
        // Holds for one pass of the loop, so each case resolves its names, nested files included,
        // under its own root.
        ResourceScope scope(root);
        const std::string path = root + "/" + c.file;
        ASSERT_FALSE(readText(path).empty()) << path;

        // Makes sure the first read really parses, even if an earlier case nested the same file.
        LayoutReader::purgeCache();
        log.clear();
        Read parsed = readOwned(c.file);
        ASSERT_NE(parsed.root, nullptr) << log.dump();
        const std::string parsedLog = log.dump();
        // May be more than one, since nested files are kept too. The number is stored rather than
        // fixed because it differs from case to case.
        const std::size_t kept = LayoutReader::cachedFileCount();
        EXPECT_GE(kept, 1u);

        // Emptied so that the second read's messages can be compared with the first as whole text.
        log.clear();
        Read cached = readOwned(c.file);
        ASSERT_NE(cached.root, nullptr);
        EXPECT_EQ(LayoutReader::cachedFileCount(), kept) << "a second read parses nothing new";
        // The same warnings: what the file lacks is told at every read.
        EXPECT_EQ(log.dump(), parsedLog);

        // Compared once before any time passes, so a difference in what was built is told apart
        // from one in how it plays.
        expectSameTree(parsed.root, cached.root);
        EXPECT_EQ(parsed.owner->memberPaths(parsed.root), cached.owner->memberPaths(cached.root));
        // The order counts as well: both reads must ask for the handlers in the same sequence.
        EXPECT_EQ(parsed.owner->handlers, cached.owner->handlers);

        // The timelines play alike: the auto-play sequence, then each one.
        testsupport::FrameDriver::advance(0.3f);
        expectSameTree(parsed.root, cached.root);
        // Files without sequences skip this loop and are covered by the two comparisons above.
        for (const std::string& name : sequenceNames(path)) {
            SCOPED_TRACE("sequence " + name);
            AnimationManager* ma = AnimationManager::fromNode(parsed.root);
            AnimationManager* mb = AnimationManager::fromNode(cached.root);
            ASSERT_TRUE(ma && mb);
            EXPECT_FLOAT_EQ(ma->getSequenceDuration(name), mb->getSequenceDuration(name));
            // Only agreement is required: a sequence that fails to start must fail in both trees.
            EXPECT_EQ(ma->runSequence(name), mb->runSequence(name));
            // Both trees stand in the same scene, so they get exactly the same steps and can be
            // compared exactly.
            testsupport::FrameDriver::advance(0.4f);
            expectSameTree(parsed.root, cached.root);
        }
        // Clears the stage, so the trees of one case do not keep running during the next.
        parsed.root->removeFromParent();
        cached.root->removeFromParent();
    }
}

TEST_F(LayoutCacheTest, NestedFilesAreKeptEachOnceAndStartFromVisibleStillHolds) {
    Node* first = read("layouts/nested_outer.ccbi");
    ASSERT_NE(first, nullptr);
    // The outer file and the one it nests (the missing one is not kept).
    EXPECT_EQ(LayoutReader::cachedFileCount(), 2u);
    EXPECT_GT(LayoutReader::cachedBytes(), 0u);
    // Nothing is purged in between, so both the outer and the nested document come from the kept
    // ones, and the count stays at two.
    Node* second = read("layouts/nested_outer.ccbi");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(LayoutReader::cachedFileCount(), 2u);
    expectSameTree(first, second);
    // The missing nested file is looked for again on each read, so two reads give two messages.
    EXPECT_EQ(log.count("no layout file"), 2u) << log.dump();
}

TEST_F(LayoutCacheTest, ChangedSearchPathsFindTheFileWhereItIsNow) {
    TempDir a, b;
    // The two files share a name and differ only in the tag, which tells which folder a read came
    // from.
    a.write("layouts/which.ccbi", R"({"root": {"class": "Node", "tag": 1}})");
    b.write("layouts/which.ccbi", R"({"root": {"class": "Node", "tag": 2}})");
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({a.path()});
    ASSERT_NE(read("layouts/which.ccbi"), nullptr);
    EXPECT_EQ(read("layouts/which.ccbi")->getTag(), 1);
    // Two reads by now, but one document.
    EXPECT_EQ(LayoutReader::cachedFileCount(), 1u);

    // Put in front, this folder now wins. A document still kept under the bare name would give tag
    // 1 here.
    files->addSearchPath(b.path(), true);
    EXPECT_EQ(read("layouts/which.ccbi")->getTag(), 2);
    // Going back must find the first file again, so the document from the other folder may not
    // linger either.
    files->setSearchPaths({a.path()});
    EXPECT_EQ(read("layouts/which.ccbi")->getTag(), 1);
    // The third way to move a file: with the search paths emptied afterwards, only the new
    // resource root can supply it.
    files->setResourceRoot(b.path());
    files->setSearchPaths({});
    EXPECT_EQ(read("layouts/which.ccbi")->getTag(), 2);
}

TEST_F(LayoutCacheTest, AFileReplacedInPlaceIsReadAgainOncePurged) {
    TempDir patch;
    FileUtils::getInstance()->setSearchPaths({patch.path()});
    const std::string file = "layouts/patched.ccbi";
    patch.write(file, R"({"root": {"class": "Node", "tag": 1}})");
    ASSERT_NE(read(file), nullptr);
    // Same path, new content. Nothing tells the reader about it, so the next read still gives the
    // old tag until the documents are purged.
    patch.write(file, R"({"root": {"class": "Node", "tag": 2}})");
    EXPECT_EQ(read(file)->getTag(), 1) << "kept for the run";
    LayoutReader::purgeCache();
    EXPECT_EQ(LayoutReader::cachedFileCount(), 0u);
    EXPECT_EQ(read(file)->getTag(), 2);

    // The read above has filled the cache again, so the zero after this call is the work of reset.
    Director::getInstance()->reset();
    EXPECT_EQ(LayoutReader::cachedFileCount(), 0u);
}

TEST_F(LayoutCacheTest, FaultyAndMissingFilesAreNotKept) {
    TempDir scratch;
    FileUtils::getInstance()->setSearchPaths({scratch.path()});
    const std::string file = "layouts/mended.ccbi";
    // The file does not exist yet. This failure is reported in other words and is not among the
    // two counted below.
    EXPECT_EQ(read(file), nullptr);
    // The text breaks off in the middle of a value, so it cannot be parsed.
    scratch.write(file, R"({"root": {"class": "Node", "tag": )");
    EXPECT_EQ(read(file), nullptr);
    // If the faulty result were remembered, this read would be silent and the count below would
    // stay at one.
    EXPECT_EQ(read(file), nullptr);
    EXPECT_EQ(log.count("layout layouts/mended.ccbi:"), 2u) << "each read tells the fault\n" << log.dump();
    EXPECT_EQ(LayoutReader::cachedFileCount(), 0u);

    // Mended in place and read correctly without a purge, because the failed reads left nothing
    // behind.
    scratch.write(file, R"({"root": {"class": "Node", "tag": 3}})");
    ASSERT_NE(read(file), nullptr);
    EXPECT_EQ(read(file)->getTag(), 3);

    // A kept file whose class has no loader in another library is a fault
    // there, and still builds with the library that has it.
    scratch.write("layouts/custom.ccbi", R"({"root": {"class": "Dialog"}})");
    // This read puts the document in the cache, so the reader below starts from a kept document
    // and not from the file.
    ASSERT_NE(read("layouts/custom.ccbi"), nullptr);
    // Has only the default loaders, without the one for Dialog that the fixture's library holds.
    NodeLoaderLibrary* bare = NodeLoaderLibrary::createDefault();
    log.clear();
    // Loaders are looked up while the tree is built, on every read, so the same document can fail
    // with one library and work with another.
    EXPECT_EQ(LayoutReader::create(bare)->read("layouts/custom.ccbi"), nullptr);
    EXPECT_EQ(log.count("root.class: no loader registered as \"Dialog\""), 1u) << log.dump();
    // The failure under the other library has not spoiled the file for this one.
    EXPECT_NE(read("layouts/custom.ccbi"), nullptr);
}

}  // namespace
