#include "AgitTutorial.h"

#include "engine/base/Ref.h"

using namespace engine;

void AgitTutorial::onEnter() {
    Layer::onEnter();
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

bool AgitTutorial::touchBegan(Touch*) {
    // The delegate may go with the room; the overlay stays alive until it
    // has removed itself.
    Ref<AgitTutorial> keep(this);
    if (mDelegate) mDelegate->onTutorialEnd();
    removeFromParentAndCleanup(true);
    return true;
}
