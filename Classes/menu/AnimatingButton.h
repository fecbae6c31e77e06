#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "AnimatingButtonDelegate.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

class MaskSprite;

// One world of the main menu's scroller: the world's picture seen through a
// mask, under a border. While it animates, a normal world's picture sways
// inside the mask and slowly grows and shrinks; a hell world's turns and
// pulses. The owner does the hit tests and calls the touch operations.
class AnimatingButton : public engine::ColoredNode {
public:
    static constexpr int kTypeSway = 0;
    static constexpr int kTypeTurn = 1;
    static constexpr int WORLD_BUTTON_TAG_LOCK = 2004;
    static constexpr float kMaskedScale = 8.f / 7.f;
    static constexpr float kSwaySpeed = 0.45f;

    // Where the picture stands and which way it goes.
    struct Motion {
        float x = 0;
        float scale = 1;
        float rotation = 0;
        int swayDirection = 1;
        int scaleDirection = 1;
    };
    // One frame of the animation of that type.
    static Motion step(int type, const Motion& motion, float centreX, float limit, float speed);

    // Retains both; null when either is missing.
    static AnimatingButton* create(engine::Sprite* picture, engine::Sprite* mask);
    AnimatingButton();
    ~AnimatingButton() override;
    using engine::ColoredNode::init;
    bool init(engine::Sprite* picture, engine::Sprite* mask);

    // Read when the button enters the stage (the type also every frame).
    void setFrameFilePath(const std::string& path) { mFrameFilePath = path; }
    void setAnimationType(int type) { mAnimationType = type; }
    void setWorldID(const std::string& id) { mWorldId = id; }
    const std::string& getWorldId() const { return mWorldId; }

    // The masked picture's alone; kept until the picture is made when the
    // button is not on stage yet.
    void setOpacity(std::uint8_t opacity) override;

    // The mask's own size around the button's position, whatever the scales.
    engine::Rect boundingBox() const override;

    void startAnimate();
    void stopAnimate();
    bool isAnimating() const { return mAnimating; }

    void onTouchDown();
    void onTouchCancel();
    void onTouchUpInside();
    bool isPressed() const { return mPressed; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    MaskSprite* getMaskedPicture() const { return mMaskedPicture; }
    engine::Sprite* getFrameSprite() const { return mFrameSprite; }
    engine::Sprite* getPicture() const { return mPicture; }
    int getSwayDirection() const { return mSwayDirection; }
    int getScaleDirection() const { return mScaleDirection; }
    float getSwayLimit() const { return mSwayLimit; }

    // Not owned; written by the owner.
    AnimatingButtonDelegate* mDelegate = nullptr;

private:
    // Every scale of the press feedback.
    void scaleFeedback(float frame, float picture, float others);

    engine::Ref<engine::Sprite> mFrameSprite;
    engine::Ref<engine::Sprite> mPicture;
    engine::Ref<engine::Sprite> mMask;
    engine::Ref<MaskSprite> mMaskedPicture;
    float mSwayLimit = 0;
    int mSwayDirection = 1;
    int mScaleDirection = 1;
    int mAnimationType = kTypeSway;
    float mSwaySpeed = kSwaySpeed;
    std::string mFrameFilePath;
    std::string mWorldId;
    engine::Point mSwayCentre;
    bool mAnimating = false;
    bool mPressed = false;
    // The mask's unscaled size, kept for the hit box once the mask is given up.
    engine::Size mMaskSize;
    std::optional<std::uint8_t> mPendingOpacity;
};
