/*
 * Builds an instant action from a scene and a command set and leaves the running of it to
 * CallFuncO. The text form parses first, logs the rejected pieces to the scene, then continues
 * through the set form.
 */
#include "NoloCommandAction.h"

#include <vector>

#include "NoloScene.h"

NoloCommandAction* NoloCommandAction::create(NoloScene* scene, NoloCommandSet* set) {
    auto* action = new NoloCommandAction();
    if (!action->initWithTarget(scene, set)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

NoloCommandAction* NoloCommandAction::create(NoloScene* scene, const std::string& text, engine::Node* node) {
    std::vector<std::string> errors;
    NoloCommandSet* set = NoloCommandSet::createFromNoloCommandText(text, &errors, node);
    if (scene)
        for (const std::string& piece : errors)
            scene->showLog(piece);
    return create(scene, set);
}

bool NoloCommandAction::initWithTarget(NoloScene* scene, NoloCommandSet* set) {
    return engine::CallFuncO::initWithTarget(scene, engine::selCallFuncO(&NoloScene::onCallBackRunNoloCommand), set);
}

engine::Object* NoloCommandAction::copy(engine::CopyZone* zone) const {
    // A zone that already has a target is only filled in by the base class; otherwise a new
    // NoloCommandAction is supplied as the target, so the copy keeps this type.
    if (zone && zone->target) return engine::CallFuncO::copy(zone);
    engine::CopyZone own{new NoloCommandAction()};
    return engine::CallFuncO::copy(&own);
}

NoloCommandSet* NoloCommandAction::getCommandSet() const {
    return dynamic_cast<NoloCommandSet*>(object_);
}
