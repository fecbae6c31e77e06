#include "AgitTutorial.h"

using namespace engine;

void AgitTutorial::onEnter() {
    Layer::onEnter();
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

bool AgitTutorial::touchBegan(Touch*) {
    // The touch dispatcher still holds this touch's claim: the overlay stays
    // alive until the frame ends.
    retain();
    autorelease();
    if (mDelegate) mDelegate->onTutorialEnd();
    removeFromParentAndCleanup(true);
    return true;
}
