/*
 * Runs the message popup's opening and passes its button presses to the listener. The base's
 * onEnter fills in texts and touch priorities; once the scene transition ends, the panel bounces
 * up from zero, and the end of that bounce may add confetti. The opener must set the tag before
 * the transition ends, because it selects both the size and the confetti.
 */
#include "Dialog.h"

#include "QVChatManager.h"
#include "engine/base/Random.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/textures/TextureCache.h"

using namespace engine;

namespace {

const char* const kConfettiPictures[] = {
    "ccbResources/particle_congrat1.png",
    "ccbResources/particle_congrat2.png",
    "ccbResources/particle_congrat3.png",
};
constexpr int kConfettiPerPicture = 10;

const Color3B kConfettiColors[] = {
    {228, 0, 28},  {226, 0, 120}, {52, 168, 251}, {33, 255, 223}, {169, 255, 9},
    {84, 35, 170}, {233, 67, 31}, {254, 241, 10}, {10, 8, 251},
};
constexpr unsigned kConfettiColorCount = sizeof kConfettiColors / sizeof kConfettiColors[0];

// One piece of confetti: a single particle that falls from above the panel.
ParticleSystem* makeConfetti(Texture* picture) {
    ParticleSystem* p = ParticleSystem::createWithTotalParticles(1);
    // Nine colours give an index from 0 to 8.
    const Color3B& c = kConfettiColors[Random::next32() % kConfettiColorCount];
    // Byte channels become fractions: 228 / 255 is about 0.894.
    const Color4F color(c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f);
    const Color4F none(0, 0, 0, 0);
    p->setTexture(picture);
    p->setEmitterMode(ParticleSystem::Mode::Gravity);
    p->setPosition(Point(0, 200));
    // Spreads the pieces over x -400 to 400 and y 150 to 250.
    p->setPosVar(Point(400, 50));
    p->setEmissionRate(999);
    p->setLife(5);
    p->setLifeVar(0);
    p->setDuration(5);
    p->setStartSize(30);
    p->setStartSizeVar(10);
    p->setEndSize(30);
    p->setEndSizeVar(0);
    p->setBlendAdditive(false);
    p->setGravity(Point(0, -300));
    // With 90 degrees pointing up, 150 against a gravity of -300 lifts a piece for 0.5 s, about
    // 37.5 units, before it falls (variances aside).
    p->setSpeed(150);
    p->setSpeedVar(20);
    p->setAngle(90);
    p->setAngleVar(10);
    p->setTangentialAccel(0);
    p->setTangentialAccelVar(90);
    p->setRadialAccel(0);
    p->setRadialAccelVar(90);
    p->setStartSpin(0);
    p->setStartSpinVar(90);
    p->setEndSpin(0);
    p->setEndSpinVar(90);
    p->setStartColor(color);
    p->setStartColorVar(none);
    // The same colour at start and end, without variance, keeps a piece from fading.
    p->setEndColor(color);
    p->setEndColorVar(none);
    return p;
}

}  // namespace

Dialog* Dialog::create() {
    return createAutoreleased<Dialog>();
}

void Dialog::onEnter() {
    DialogBase::onEnter();
    QVChatManager::HideChatDialog();
}

void Dialog::onEnterTransitionDidFinish() {
    DialogBase::onEnterTransitionDidFinish();
    // A node holds one tag at a time, so a dialog tagged for the tablet size is not also tagged
    // for confetti.
    if (Utils::isTablet() && getTag() == TAG_DIALOG_TABLET_SCALE) {
        runBounce(kTabletScale, selCallFunc(&Dialog::bounceAnimationFinished));
        // 0.8 x 1.25 = 1: the background and the touch-blocking area keep
        // their full size while the panel shrinks.
        if (mBlockLayer) mBlockLayer->setScale(kTabletBackgroundScale);
        if (Node* area = getChildByTag(TAG_DIALOG_DIM_AREA)) area->setScale(kTabletBackgroundScale);
        return;
    }
    // The method is virtual, so a subclass's override is what runs after the bounce.
    runBounce(1.f, selCallFunc(&Dialog::bounceAnimationFinished));
}

SelMenuHandler Dialog::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onDialogClicked", Dialog::onDialogClicked);
    LAYOUT_MENU_SELECTOR(this, "onClose", Dialog::onDialogClose);
    return nullptr;
}

void Dialog::onDialogClicked(Object* sender) {
    handleClick(sender, &DialogDelegate::onDialogClicked);
}

void Dialog::onDialogClose(Object*) {
    handleClose(&DialogDelegate::onDialogClose);
}

void Dialog::bounceAnimationFinished() {
    if (getTag() != TAG_DIALOG_CONGRATULATION) return;
    for (const char* file : kConfettiPictures) {
        // One texture serves the ten pieces of its picture; three pictures make 30 pieces.
        Texture* picture = TextureCache::getInstance()->addImage(file);
        for (int i = 0; i < kConfettiPerPicture; ++i)
            addChild(makeConfetti(picture), kConfettiZOrder);
    }
}
