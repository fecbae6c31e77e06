#pragma once

#include <string>
#include <vector>

#include "AgitTutorialDelegate.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/text/LabelTTF.h"

// The room tutorial's overlay ("ui/ui_myroom_tutorial.ccbi"), laid over the
// room on the first visit. It walks the player through the room in 24
// phases: a character types a comment letter by letter, then either a
// blinking "next" mark waits for a tap anywhere, or a bobbing finger points
// at one rectangle and only a tap inside it goes on; that tap also reaches
// the control beneath. On the way it gives the food "food1", the sofa
// "sofa3" with "bora" seated at it and a gold gift in the gift box. After the
// closing animation a tap ends the tutorial and tells the room.
class AgitTutorial : public engine::Layer, public engine::MemberAssigner, public engine::AnimationDelegate {
public:
    static constexpr int kTouchPriority = -750;
    static constexpr int kPhaseCount = 24;
    static constexpr float kTypingDelay = 0.5f;
    static constexpr float kTypingStep = 0.03f;
    static constexpr float kEndDelay = 0.5f;
    static constexpr float kBlinkTime = 0.5f;
    static constexpr float kBobTime = 0.5f;
    static constexpr float kBobDistance = 20.f;
    static constexpr float kFingerDx = 40.f;
    static constexpr float kFingerDy = -55.f;
    static constexpr float kNarrowRatio = 1.775f;
    static constexpr int kEffectZOrder = 10;

    struct Phase {
        std::string text;
        engine::Rect rect;  // empty: no target, a tap anywhere goes on
    };

    static AgitTutorial* create() { return engine::createAutoreleased<AgitTutorial>(); }

    void onEnter() override;
    void onExit() override;
    // The overlay registers itself when it enters the screen.
    void registerWithTouchDispatcher() override {}
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch*) override {}
    void touchEnded(engine::Touch*) override {}
    void touchCancelled(engine::Touch*) override {}
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    void animationCompleted(const std::string& sequenceName) override;

    void startComment();
    // One typing step (scheduled).
    void updateComment(float dt);
    // The comment is out in full (scheduled once).
    void commentEnded(float dt);
    void goToNextPhase();

    // The design rectangles of the phases, before any screen shift.
    static engine::Rect designRect(int phase);
    // The shift that centres the room on a narrow screen of that frame
    // size; 0 on others.
    static float narrowShift(const engine::Size& frame);

    // ---- state, for tests ----
    int getPhase() const { return mPhase; }
    bool isWaitingForTouch() const { return mIsWaitingForTouch; }
    bool isWaitingForNext() const { return mWaitingForNext; }
    bool isEndReady() const { return mEndReady; }
    bool isNarrowScreen() const { return mNarrowScreen; }
    float getScreenOffset() const { return mScreenOffset; }
    float getTouchOffset() const { return mTouchOffset; }
    const std::vector<Phase>& getPhases() const { return mPhases; }
    const std::string& getComment() const { return mComment; }
    // The phase's rectangle as a touch is tested against it.
    engine::Rect touchRect(int phase) const;
    engine::Sprite* getImage() const { return mImage; }
    engine::Sprite* getBubbleImage() const { return mBubbleImage; }
    engine::LabelTTF* getCommentLabel() const { return mCommentLabel; }
    engine::Sprite* getNextImage() const { return mNextImage; }
    engine::Sprite* getFingerImage() const { return mFingerImage; }

    // Not owned; the room.
    AgitTutorialDelegate* mDelegate = nullptr;

private:
    void showSpeaker(bool visible);
    void giveFoodAndServe();
    void giveSofaWithVisitor();
    void putTutorialGift();

    engine::Ref<engine::Sprite> mImage;
    engine::Ref<engine::Sprite> mBubbleImage;
    engine::Ref<engine::LabelTTF> mCommentLabel;
    engine::Ref<engine::Sprite> mNextImage;
    engine::Ref<engine::Sprite> mFingerImage;

    int mPhase = 0;
    int mPhaseCount = kPhaseCount;
    bool mIsWaitingForTouch = false;
    bool mWaitingForNext = false;
    bool mEndReady = false;
    bool mNarrowScreen = false;
    // Narrow screens: how far the room's right column moved left.
    float mScreenOffset = 0;
    // Wide view: how far right the room's layout was centred.
    float mTouchOffset = 0;
    std::vector<Phase> mPhases;
    std::string mComment;
    int mLetterCount = 0;
};
