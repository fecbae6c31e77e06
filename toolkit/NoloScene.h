#pragma once

#include <string>
#include <vector>

#include "NoloCommand.h"
#include "NoloCommandSet.h"
#include "engine/base/Ref.h"
#include "engine/input/Keypad.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Scene.h"

// A screen built from one layout file whose nodes get their behaviour from
// command texts ("@onClick(1);tag(a)") written as member names, timeline
// callbacks or menu-item texts. A command marks a node touchable; the scene
// finds the top-most touchable node under a finger and reports touch-down,
// click and fling events to subclasses with the command that asked for them.
//
// Layout modes: 1 landscape 1366 x 768, 2 landscape 1024 x 768, 3 portrait
// 768 x 1366, 4 portrait 768 x 1024, anything else the scene's own size. The
// layout is fitted to the design size and clipped to the scene.
class NoloScene : public engine::Scene,
                  public engine::TouchDelegate,
                  public engine::KeypadDelegate,
                  public engine::TouchSwitchable,
                  public engine::KeypadSwitchable,
                  public engine::MemberAssigner,
                  public engine::SelectorResolver,
                  public engine::CallbackResolver {
public:
    static constexpr int kTouchPriority = 1;
    static constexpr int kPhaseBegan = 0;
    static constexpr int kPhaseMoved = 1;
    static constexpr int kPhaseEnded = 2;
    static constexpr int kPhaseCancelled = 3;

    // Null when the file cannot be read.
    static NoloScene* create(const std::string& file, int mode);

    NoloScene();
    ~NoloScene() override;

    virtual bool initWithLayoutFile(const std::string& file, int mode);
    // Replaces the main layout (every child of the scene goes first); false
    // when nothing was loaded.
    virtual bool setMainLayoutFile(const std::string& file, int mode);
    // Loads the file, fits it to the mode and adds it inside a clip layer of
    // the scene's size; the z-order is not used. Null when nothing loaded.
    virtual engine::Node* addLayoutFile(const std::string& file, int z);
    // Pops the running scene.
    void keyBackClicked(const engine::KeyEvent& event) override;
    // Where every problem with a command text goes; silent here.
    virtual void showLog(const std::string& text);

    bool isTouchEnabled() const override { return touchEnabled; }
    void setTouchEnabled(bool enabled) override;
    bool isKeypadEnabled() const override { return keypadEnabled; }
    void setKeypadEnabled(bool enabled) override;
    virtual void setMultiTouchEnabled(bool enabled) { multiTouchEnabled = enabled; }
    virtual bool isMultiTouchEnabled() const { return multiTouchEnabled; }

    // Reads a file with the scene as owner, at the mode's reference size.
    virtual engine::Node* loadLayoutFile(const std::string& file);

    // ---- layout binding ----
    // The scene binds no menu or control handlers.
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    engine::SelControlHandler onResolveControlSelector(engine::Object* target,
                                                       const std::string& selectorName) override;
    // The callback's name is a command text, run on the target node.
    engine::FiniteTimeAction* onResolveTimelineCallback(engine::Node* target, const std::string& name) override;
    // A member name that is a command text runs at once, on the node.
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    // ---- touches: one by one at priority 1, swallowing ----
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

    // ---- commands ----
    virtual void runNoloCommand(NoloCommand* command);
    virtual void runNoloCommandSet(NoloCommandSet* set);

    // ---- events for subclasses (phase: kPhaseBegan ... kPhaseCancelled) ----
    virtual void onTouchEvent(engine::Node* node, engine::Touch* touch, int phase);
    virtual void onTouchDownEvent(engine::Node* node, NoloCommand* command, engine::Touch* touch);
    virtual void onClickEvent(engine::Node* node, NoloCommand* command, engine::Touch* touch);
    virtual void onFlingEvent(engine::Node* node, NoloCommand* command, engine::Touch* touch);

    // ---- touch registration from code ----
    virtual void registerTouchableNode(engine::Node* node);
    // The text is the parameter list: "1, a" registers onClick(1, a).
    virtual void registerClickEvent(engine::Node* node, const std::string& text);
    virtual void registerTouchDownEvent(engine::Node* node, const std::string& text);
    virtual void registerFlingEvent(engine::Node* node, const std::string& text);

    // What a NoloCommandAction calls: the object when it is a command set.
    virtual void onCallBackRunNoloCommand(engine::Object* object);
    // Runs the sender's "#Selector2NoloCmd" text at the scene's next action
    // step.
    virtual void onMenuItemSector2NoloCommandAction(engine::Object* sender);

    // ---- the commands themselves ----
    virtual void _nolocmd_tag(NoloCommand* command);
    virtual void _nolocmd_motion(NoloCommand* command);
    virtual void _nolocmd_onclick(NoloCommand* command);
    virtual void _nolocmd_onfling(NoloCommand* command);
    virtual void _nolocmd_ontouchdown(NoloCommand* command);
    virtual void _nolocmd_play(NoloCommand* command);
    virtual void _nolocmd_removeself(NoloCommand* command);

    engine::Node* getMainRootLayoutNode() const { return mainRootNode; }
    engine::AnimationManager* getRootLayoutAnimationManager() const;
    int getLayoutMode() const { return layoutMode; }

    // The handlers come on after the entrance transition and go when the
    // exit transition starts.
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

protected:
    // A new scene of the class, read from the file and autoreleased; null
    // when the file cannot be read.
    template <typename T>
    static T* createWithLayoutFile(const std::string& file, int mode) {
        T* scene = new T();
        if (!scene->initWithLayoutFile(file, mode)) {
            scene->release();
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

    struct TouchTarget {
        engine::Ref<engine::Touch> touch;
        engine::Ref<engine::Node> node;
    };

    engine::Node* findTouchableTopObject(engine::Touch* touch);
    // The innermost touchable node under the point (in the node's space),
    // or the candidate when nothing deeper is; null outside or clipped.
    engine::Node* _findTouchableTopObject(engine::Node* node, const engine::Point& point, engine::Node* candidate);

    engine::Node* touchTargetOf(const engine::Touch* touch) const;
    void forgetTouch(const engine::Touch* touch);
    // A command stored on a node under a key, or null.
    static NoloCommand* commandOf(engine::Node* node, const std::string& key);
    void storeCommand(NoloCommand* command, const std::string& key);

    void registerTouchHandler();
    void unregisterTouchHandler();
    void registerKeypadHandler();
    void unregisterKeypadHandler();

    engine::Ref<engine::Node> mainRootNode;
    std::vector<TouchTarget> touchTargets;
    int layoutMode = 0;
    bool touchEnabled = true;
    bool keypadEnabled = true;
    bool multiTouchEnabled = false;
    int trackedTouchId = -1;
};
