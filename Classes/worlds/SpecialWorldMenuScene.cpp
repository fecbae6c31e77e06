#include "SpecialWorldMenuScene.h"

SpecialWorldMenuScene* SpecialWorldMenuScene::create() { return engine::createAutoreleased<SpecialWorldMenuScene>(); }
