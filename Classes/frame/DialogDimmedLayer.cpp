#include "DialogDimmedLayer.h"

DialogDimmedLayer* DialogDimmedLayer::create() {
    return engine::createAutoreleased<DialogDimmedLayer>();
}

bool DialogDimmedLayer::touchBegan(engine::Touch*) {
    return true;
}
