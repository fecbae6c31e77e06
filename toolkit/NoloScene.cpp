/*
 * Builds a scene from a layout file and turns command texts into behaviour. A text is parsed into
 * a command set, runNoloCommandSet passes each command to runNoloCommand, and a name table there
 * picks the handler. Touch commands are not acted on at once: they are stored on their node under
 * a key, and the node is tagged as touchable. When a finger goes down, the hit test picks a tagged
 * node, touchTargets holds the pair until the touch ends or is cancelled, and the stored command
 * goes to the matching event hook. Hooks can be overridden and may drop nodes or the scene, hence
 * the Refs taken around them.
 */
#include "NoloScene.h"

#include <cmath>

#include "NoloClipLayer.h"
#include "NoloCommandAction.h"
#include "NoloUtil.h"
#include "engine/base/Containers.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "strutil.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

constexpr const char* kRootTag = "#root#";
constexpr const char* kTouchableTag = "#touchable#";
constexpr const char* kOnClickKey = "#onClick";
constexpr const char* kOnFlingKey = "#onFling";
constexpr const char* kOnTouchDownKey = "#onTouchDown";
constexpr const char* kSelectorTextKey = "#Selector2NoloCmd";

// A click may drift 12 points at 72 dots per inch (1/6 inch).
constexpr float kClickSlopPoints = 12.f;
constexpr float kPointsPerInch = 72.f;

// The result is compared with distances from getLocationInView. At 160 dpi it is 160 / 72 * 12,
// about 26.7; at 72 dpi it is exactly 12.
float clickSlop() {
    return NoloUtil::getDeviceDPI() / kPointsPerInch * kClickSlopPoints;
}

engine::TouchDispatcher* touches() {
    return engine::Director::getInstance()->getTouchDispatcher();
}
engine::KeypadDispatcher* keypad() {
    return engine::Director::getInstance()->getKeypadDispatcher();
}

// File names in command texts come from layout content, which a content
// patch can replace: they stay inside the resource root.
bool isResourceRelative(const std::string& file) {
    if (file.empty() || file[0] == '/' || file[0] == '\\') return false;
    // Whole segments are compared, so a name that merely contains two dots, such as a..b, still
    // passes.
    for (const std::string& segment : strutil::split(file, "/\\"))
        if (segment == "..") return false;
    return true;
}

}  // namespace

NoloScene* NoloScene::create(const std::string& file, int mode) {
    return createWithLayoutFile<NoloScene>(file, mode);
}

NoloScene::NoloScene() = default;

NoloScene::~NoloScene() = default;

// The base init comes first because the layout code reads the scene's content size for the clip
// layer and for the default mode.
bool NoloScene::initWithLayoutFile(const std::string& file, int mode) {
    if (!init()) return false;
    return setMainLayoutFile(file, mode);
}

bool NoloScene::setMainLayoutFile(const std::string& file, int mode) {
    // Set before loading, since both loadLayoutFile and addLayoutFile choose their sizes by it.
    layoutMode = mode;
    // The old layout goes before the new file is read, so a failed load leaves the scene empty
    // with a null mainRootNode. The root sits inside a clip layer, which is why removing the root
    // alone is not enough.
    if (mainRootNode) {
        mainRootNode->removeFromParent();
        mainRootNode = nullptr;
        removeAllChildren();
    }
    // mainRootNode is still null during this call; code that runs while the file loads cannot
    // reach the new root through it.
    Node* root = addLayoutFile(file, 0);
    if (!root) return false;
    mainRootNode = root;
    root->addStringTag(kRootTag);
    return true;
}

Node* NoloScene::addLayoutFile(const std::string& file, int /*z*/) {
    Node* node = loadLayoutFile(file);
    if (!node) return nullptr;
    // The formulas below treat the position as the layout's lower-left corner.
    node->setAnchorPoint(Point(0, 0));
    const Size design = engine::Director::getInstance()->getWinSize();
    const Size& size = node->getContentSize();
    // Modes 1 and 3 keep the scale and centre the layout on one axis: in mode 1 a 1366 wide layout
    // in a 1024 wide window gets x = -171, losing the same strip on both sides. Modes 2 and 4
    // scale by the long side and centre the other one against 768: a mode 2 window 1136 wide gives
    // s = 1.109375 and y = (768 - 852) / 2 = -42.
    switch (layoutMode) {
        case 1:
            node->setPositionX((design.width - size.width) * 0.5f);
            break;
        case 2: {
            const float s = design.width / 1024.f;
            node->setScale(s);
            node->setPositionY((768.f - 768.f * s) * 0.5f);
            break;
        }
        case 3:
            node->setPositionY((design.height - size.height) * 0.5f);
            break;
        case 4: {
            const float s = design.height / 1024.f;
            node->setScale(s);
            node->setPositionX((768.f - 768.f * s) * 0.5f);
            break;
        }
        default:
            break;
    }
    // Nothing of the layout draws (or is hit) outside the scene.
    NoloClipLayer* clip = NoloClipLayer::create();
    if (!clip) return nullptr;
    clip->setContentSize(getContentSize());
    clip->addChild(node);
    addChild(clip);
    return node;
}

void NoloScene::keyBackClicked(const engine::KeyEvent& /*event*/) {
    engine::Director::getInstance()->popScene();
}

void NoloScene::showLog(const std::string& /*text*/) {}

Node* NoloScene::loadLayoutFile(const std::string& file) {
    Size parentSize;
    // This is the mode's reference size, not the window's. Fitting to the window happens in
    // addLayoutFile, so callers that come straight here, such as _nolocmd_motion, get an unfitted
    // node.
    switch (layoutMode) {
        case 1:
            parentSize = Size(1366, 768);
            break;
        case 2:
            parentSize = Size(1024, 768);
            break;
        case 3:
            parentSize = Size(768, 1366);
            break;
        case 4:
            parentSize = Size(768, 1024);
            break;
        default:
            parentSize = getContentSize();
            break;
    }
    return NoloUtil::loadLayoutFile(file, this, parentSize);
}

engine::AnimationManager* NoloScene::getRootLayoutAnimationManager() const {
    return engine::AnimationManager::fromNode(mainRootNode);
}

// ---- switches and handlers ----

void NoloScene::setTouchEnabled(bool enabled) {
    // An unchanged value must stop here, or the delegate would be added or removed a second time.
    if (touchEnabled == enabled) return;
    touchEnabled = enabled;
    // Before the scene runs only the flag changes; onEnterTransitionDidFinish registers from it
    // later.
    if (!isRunning()) return;
    if (enabled)
        registerTouchHandler();
    else
        unregisterTouchHandler();
}

void NoloScene::setKeypadEnabled(bool enabled) {
    if (keypadEnabled == enabled) return;
    keypadEnabled = enabled;
    if (!isRunning()) return;
    if (enabled)
        registerKeypadHandler();
    else
        unregisterKeypadHandler();
}

void NoloScene::registerTouchHandler() {
    touches()->addOneByOneDelegate(this, kTouchPriority, true);
}

void NoloScene::unregisterTouchHandler() {
    engine::Ref<NoloScene> keep(this);
    touches()->removeDelegate(static_cast<engine::TouchDelegate*>(this));
    // The dispatcher will not end the touches it took away: they end here, as
    // cancelled, so a followed touch cannot lock out every later one.
    std::vector<TouchTarget> taken;
    // Swapped out before the loop so that an onTouchEvent override finds no followed touch left,
    // and a nested call has nothing to cancel twice. The local list keeps the nodes and touches
    // alive meanwhile.
    taken.swap(touchTargets);
    trackedTouchId = -1;
    for (const TouchTarget& t : taken)
        onTouchEvent(t.node, t.touch, kPhaseCancelled);
}

void NoloScene::registerKeypadHandler() {
    keypad()->addDelegate(this);
}

void NoloScene::unregisterKeypadHandler() {
    keypad()->removeDelegate(this);
}

void NoloScene::onEnterTransitionDidFinish() {
    engine::Ref<NoloScene> keep(this);
    engine::Scene::onEnterTransitionDidFinish();
    if (touchEnabled) registerTouchHandler();
    if (keypadEnabled) registerKeypadHandler();
}

void NoloScene::onExitTransitionDidStart() {
    engine::Ref<NoloScene> keep(this);
    // This also cancels the touches in progress, so subclasses get kPhaseCancelled before the base
    // class starts its exit.
    if (touchEnabled) unregisterTouchHandler();
    if (keypadEnabled) unregisterKeypadHandler();
    engine::Scene::onExitTransitionDidStart();
}

// ---- layout binding ----

engine::SelMenuHandler NoloScene::onResolveMenuSelector(engine::Object*, const std::string&) {
    return nullptr;
}

engine::SelControlHandler NoloScene::onResolveControlSelector(engine::Object*, const std::string&) {
    return nullptr;
}

engine::FiniteTimeAction* NoloScene::onResolveTimelineCallback(Node* target, const std::string& name) {
    return NoloCommandAction::create(this, name, target);
}

bool NoloScene::onAssignMember(engine::Object* /*target*/, const std::string& memberName, Node* node) {
    std::vector<std::string> errors;
    // Rejected pieces are logged whether or not a set comes back. Only a null set makes the method
    // return false, and then nothing has run.
    NoloCommandSet* set = NoloCommandSet::createFromNoloCommandText(memberName, &errors, node);
    for (const std::string& piece : errors)
        showLog(piece);
    if (!set) return false;
    runNoloCommandSet(set);
    return true;
}

// ---- touches ----

Node* NoloScene::findTouchableTopObject(engine::Touch* touch) {
    return _findTouchableTopObject(this, convertTouchToNodeSpace(touch), nullptr);
}

// Depth first, with the last child tried first so that the front-most one wins. The candidate is
// the nearest tagged node on the way down: a plain label inside a tagged button hits as the
// button, while a tagged node inside another tagged node replaces it. Children are tried even when
// the point lies outside their parent's rectangle.
Node* NoloScene::_findTouchableTopObject(Node* node, const Point& point, Node* candidate) {
    if (!node || !node->isVisible()) return nullptr;
    if (node->hasStringTag(kTouchableTag)) candidate = node;
    // A copy: nothing here changes the tree, but subclasses may.
    const std::vector<Node*> children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Node* child = *it;
        // The point must be converted into the child's own space at each level, because the
        // rectangle test below starts at 0, 0.
        if (Node* hit = _findTouchableTopObject(child, child->parentToNodeTransform().apply(point), candidate))
            return hit;
    }
    // No tagged node between the start of the search and this one, so a hit here would have
    // nothing to report to.
    if (!candidate) return nullptr;
    const Size& size = node->getContentSize();
    // The rectangle is this node's, not the candidate's. A tagged node can therefore be touched on
    // its own area and on that of its untagged descendants.
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(point)) return nullptr;
    if (node->checkClipped(point)) return nullptr;
    return candidate;
}

Node* NoloScene::touchTargetOf(const engine::Touch* touch) const {
    for (const TouchTarget& t : touchTargets)
        if (t.touch.get() == touch) return t.node;
    return nullptr;
}

// Removes the first match only. That suffices because touchBegan calls this before adding an
// entry, so a touch has one entry at most.
void NoloScene::forgetTouch(const engine::Touch* touch) {
    for (auto it = touchTargets.begin(); it != touchTargets.end(); ++it)
        if (it->touch.get() == touch) {
            touchTargets.erase(it);
            return;
        }
}

NoloCommand* NoloScene::commandOf(Node* node, const std::string& key) {
    // An object of another type under the key counts as no command.
    return node ? dynamic_cast<NoloCommand*>(node->getUserObject(key)) : nullptr;
}

bool NoloScene::touchBegan(engine::Touch* touch) {
    if (!touchEnabled) return false;
    // In single-touch mode a second finger is refused until the followed one ends or is cancelled.
    if (!multiTouchEnabled && trackedTouchId != -1) return false;
    Node* node = findTouchableTopObject(touch);
    if (!node) return false;
    engine::Ref<NoloScene> keep(this);
    forgetTouch(touch);
    // The target is fixed here: later moves go to this node even after the finger has left it.
    touchTargets.push_back({engine::Ref<engine::Touch>(touch), engine::Ref<Node>(node)});
    // Followed before the events: a handler that switches touches off ends it.
    trackedTouchId = touch->getID();
    onTouchEvent(node, touch, kPhaseBegan);
    // Looked up after onTouchEvent, so a command that an override stores or replaces there is the
    // one reported.
    if (NoloCommand* command = commandOf(node, kOnTouchDownKey)) onTouchDownEvent(node, command, touch);
    return true;
}

void NoloScene::touchMoved(engine::Touch* touch) {
    if (!touchEnabled) return;
    if (!multiTouchEnabled && touch->getID() != trackedTouchId) return;
    if (Node* node = touchTargetOf(touch)) onTouchEvent(node, touch, kPhaseMoved);
}

void NoloScene::touchEnded(engine::Touch* touch) {
    if (!multiTouchEnabled && touch->getID() != trackedTouchId) return;
    if (!touchEnabled) {
        // Switched off with a touch still open: it finishes as cancelled, so no click or fling is
        // reported.
        touchCancelled(touch);
        return;
    }
    engine::Ref<NoloScene> keep(this);
    // forgetTouch drops the stored references and a handler may remove the node, so both are held
    // until the method is done.
    engine::Ref<engine::Touch> keepTouch(touch);
    engine::Ref<Node> node(touchTargetOf(touch));
    if (node) {
        onTouchEvent(node, touch, kPhaseEnded);
        // Searches again from the target with the target itself as candidate. The result is the
        // target if the finger is still on it, a deeper tagged node if the finger is on that, and
        // null if it has left; only the first can be a click.
        Node* inner = _findTouchableTopObject(node, node->convertTouchToNodeSpace(touch), node);
        // Start and end are compared, not the path between them, so a finger that wanders off and
        // comes back can still click.
        const Point travel = touch->getLocationInView() - touch->getStartLocationInView();
        const float distance = std::sqrt(travel.x * travel.x + travel.y * travel.y);
        if (inner == node.get() && distance < clickSlop())
            if (NoloCommand* command = commandOf(node, kOnClickKey)) onClickEvent(node, command, touch);
        // No speed or distance is tested: a node with a fling command gets this for each touch
        // that ends on the normal path, even one just reported as a click. The subclass has to
        // judge the movement.
        if (NoloCommand* command = commandOf(node, kOnFlingKey)) onFlingEvent(node, command, touch);
        forgetTouch(touch);
    }
    trackedTouchId = -1;
}

void NoloScene::touchCancelled(engine::Touch* touch) {
    if (!multiTouchEnabled && touch->getID() != trackedTouchId) return;
    engine::Ref<NoloScene> keep(this);
    engine::Ref<engine::Touch> keepTouch(touch);
    engine::Ref<Node> node(touchTargetOf(touch));
    if (node) {
        onTouchEvent(node, touch, kPhaseCancelled);
        // Forgotten only after the event, so touchTargetOf still finds the node while the handler
        // runs.
        forgetTouch(touch);
    }
    trackedTouchId = -1;
}

// ---- commands ----

void NoloScene::runNoloCommandSet(NoloCommandSet* set) {
    if (!set) {
        showLog("!!! runNoloCommandSet : pCmdSet is null!!");
        return;
    }
    engine::Ref<NoloCommandSet> keep(set);
    // A copy: a command may change what runs it.
    const std::vector<engine::Ref<NoloCommand>> commands = set->getCommands();
    for (NoloCommand* command : commands)
        runNoloCommand(command);
}

void NoloScene::runNoloCommand(NoloCommand* command) {
    if (!command) return;
    using Handler = void (NoloScene::*)(NoloCommand*);
    // Names match without regard to case. The handlers are virtual, and calling through a member
    // pointer still reaches a subclass's override. A new command needs a method and a row here.
    static const struct {
        const char* name;
        Handler handler;
    } kCommands[] = {
        {"onClick", &NoloScene::_nolocmd_onclick},         {"onFling", &NoloScene::_nolocmd_onfling},
        {"onTouchDown", &NoloScene::_nolocmd_ontouchdown}, {"tag", &NoloScene::_nolocmd_tag},
        {"motion", &NoloScene::_nolocmd_motion},           {"play", &NoloScene::_nolocmd_play},
        {"removeself", &NoloScene::_nolocmd_removeself},
    };
    for (const auto& entry : kCommands)
        if (strutil::equalsIgnoreCase(command->getName(), entry.name)) {
            (this->*entry.handler)(command);
            return;
        }
    // An unknown name is only logged; the rest of its set still runs.
    showLog("Unknown command : " + command->getName());
}

void NoloScene::onCallBackRunNoloCommand(engine::Object* object) {
    // An object of another type casts to null, which runNoloCommandSet logs and skips.
    runNoloCommandSet(dynamic_cast<NoloCommandSet*>(object));
}

void NoloScene::onMenuItemSector2NoloCommandAction(engine::Object* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    auto* text = dynamic_cast<engine::String*>(node->getUserObject(kSelectorTextKey));
    if (!text) return;
    // No error list is passed, so pieces rejected here are not logged by this method.
    NoloCommandSet* set = NoloCommandSet::createFromNoloCommandText(text->str(), nullptr, node);
    // The action runs on the scene rather than on the sender, so removing the menu item does not
    // stop it.
    if (NoloCommandAction* action = NoloCommandAction::create(this, set)) runAction(action);
}

// ---- events ----

void NoloScene::onTouchEvent(Node*, engine::Touch*, int) {}
void NoloScene::onTouchDownEvent(Node*, NoloCommand*, engine::Touch*) {}
void NoloScene::onClickEvent(Node*, NoloCommand*, engine::Touch*) {}
void NoloScene::onFlingEvent(Node*, NoloCommand*, engine::Touch*) {}

// ---- touch registration ----

void NoloScene::registerTouchableNode(Node* node) {
    if (node) node->addStringTag(kTouchableTag);
}

void NoloScene::registerClickEvent(Node* node, const std::string& text) {
    // Wrapping the text as a command sends registrations from code through the same parser and the
    // same virtual handler as layout texts. When no command comes back, nothing is registered.
    if (NoloCommand* command = NoloCommand::createFromCommandText("@onClick(" + text + ")", node))
        _nolocmd_onclick(command);
}

void NoloScene::registerTouchDownEvent(Node* node, const std::string& text) {
    if (NoloCommand* command = NoloCommand::createFromCommandText("@onTouchDown(" + text + ")", node))
        _nolocmd_ontouchdown(command);
}

void NoloScene::registerFlingEvent(Node* node, const std::string& text) {
    if (NoloCommand* command = NoloCommand::createFromCommandText("@onFling(" + text + ")", node))
        _nolocmd_onfling(command);
}

// ---- the commands ----

void NoloScene::storeCommand(NoloCommand* command, const std::string& key) {
    Node* node = command->getNode();
    registerTouchableNode(node);
    if (node) node->setUserObject(key, command);
}

void NoloScene::_nolocmd_onclick(NoloCommand* command) {
    storeCommand(command, kOnClickKey);
}

void NoloScene::_nolocmd_onfling(NoloCommand* command) {
    storeCommand(command, kOnFlingKey);
}

void NoloScene::_nolocmd_ontouchdown(NoloCommand* command) {
    storeCommand(command, kOnTouchDownKey);
}

void NoloScene::_nolocmd_tag(NoloCommand* command) {
    Node* node = command->getNode();
    // A text bound to the scene itself adds no tags.
    if (!node || node == this) return;
    for (const std::string& tag : command->getParams())
        node->addStringTag(tag);
}

void NoloScene::_nolocmd_motion(NoloCommand* command) {
    if (command->getParamCount() < 2) {
        showLog("error: motion has no params. ex) motion(file#timeline,tag) ");
        return;
    }
    const std::string& fileAndTimeline = command->getParams()[0];
    const std::size_t hash = fileAndTimeline.find('#');
    // With no '#', find gives npos and substr takes the whole text: "walk#in" splits into walk and
    // in, while "walk" leaves the timeline empty.
    const std::string file = fileAndTimeline.substr(0, hash);
    const std::string timeline = hash == std::string::npos ? std::string() : fileAndTimeline.substr(hash + 1);

    std::vector<Node*> found;
    NoloUtil::findAllChildsByTag(command->getNode(), command->getParams()[1], found);
    // References, because starting an animation on one target may remove another.
    std::vector<engine::Ref<Node>> targets(found.begin(), found.end());
    for (Node* target : targets) {
        // Loaded again for each target, so that each gets an animation manager of its own.
        Node* loaded = isResourceRelative(file) ? loadLayoutFile(file) : nullptr;
        engine::AnimationManager* manager = engine::AnimationManager::fromNode(loaded);
        if (!loaded || !manager) {
            showLog(fileAndTimeline + " : not exist");
            continue;
        }
        // Only the manager is wanted from the loaded tree. It is held first, then the tree's
        // actions and children are dropped, and its timeline is played on the target instead.
        engine::Ref<engine::AnimationManager> keepManager(manager);
        loaded->cleanup();
        loaded->removeAllChildren();
        // -1 is logged as a missing timeline only if one was named; with an empty name it passes
        // in silence. Lower values are logged as a failed mapping.
        const int result = manager->runOnSpecialTarget(timeline, target);
        if (result == -1 && !timeline.empty())
            showLog(file + " has no \"" + timeline + "\" timeline");
        else if (result < -1)
            showLog(file + " motion map failed");
    }
}

void NoloScene::_nolocmd_play(NoloCommand* command) {
    if (command->getParamCount() < 1) {
        showLog("error: play has no params. ex) play(tag,[timeline name]) ");
        return;
    }
    const std::string name = command->getParam(1);
    std::vector<Node*> found;
    NoloUtil::findAllChildsByTag(command->getNode(), command->getParams()[0], found);
    std::vector<engine::Ref<Node>> targets(found.begin(), found.end());
    for (Node* node : targets) {
        engine::AnimationManager* manager = engine::AnimationManager::fromNode(node);
        if (!manager) continue;
        // Without a name each node plays its own first sequence, so nodes sharing a tag can play
        // different ones.
        const std::string sequence = name.empty() ? manager->getFirstSequenceName() : name;
        // Nodes that lack the sequence are skipped in silence, which lets one tag cover a mixed
        // group.
        if (sequence.empty() || !manager->hasSequence(sequence)) continue;
        manager->runSequence(sequence, 0.f);
    }
}

void NoloScene::_nolocmd_removeself(NoloCommand* command) {
    Node* node = command->getNode();
    if (!node) return;
    engine::Ref<Node> keep(node);
    Node* parent = node->getParent();
    // When the parent stands for a nested layout file, the parent goes, so that no empty holder
    // stays in the tree.
    if (parent && engine::LayoutReader::isNestedFileNode(parent))
        parent->removeFromParent();
    else
        node->removeFromParent();
}
