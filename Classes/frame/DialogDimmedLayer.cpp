/*
 * Makes a layer that claims each touch offered to it and fits it to an area.
 */
#include "DialogDimmedLayer.h"

DialogDimmedLayer* DialogDimmedLayer::create() {
    return engine::createAutoreleased<DialogDimmedLayer>();
}

DialogDimmedLayer* DialogDimmedLayer::addTo(engine::Node* area, int priority) {
    DialogDimmedLayer* dimmed = create();
    // Without an area the new layer is returned unattached, so it swallows nothing.
    if (!dimmed || !area) return dimmed;
    dimmed->setContentSize(area->getContentSize());
    dimmed->setAnchorPoint(engine::Point(0.5f, 0.5f));
    dimmed->setPosition(engine::Point(0, 0));
    dimmed->setTouchMode(engine::TouchMode::OneByOne);
    dimmed->setTouchPriority(priority);
    dimmed->setTouchEnabled(true);
    // Added last, so it joins the area with its touch settings complete.
    area->addChild(dimmed);
    return dimmed;
}

bool DialogDimmedLayer::touchBegan(engine::Touch*) {
    return true;
}
