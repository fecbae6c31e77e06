#pragma once

#include <string>

#include "NoloCommandSet.h"
#include "engine/actions/InstantActions.h"

class NoloScene;

// An instant action that hands a command set (or null) to a scene's
// onCallBackRunNoloCommand when it runs; it holds the scene and the set.
class NoloCommandAction : public engine::CallFuncO {
public:
    // Null without a scene.
    static NoloCommandAction* create(NoloScene* scene, NoloCommandSet* set);
    // Parses the text with the node as every command's node; each rejected
    // piece goes to the scene's showLog. A text that yields no set still
    // makes an action (it runs with null).
    static NoloCommandAction* create(NoloScene* scene, const std::string& text, engine::Node* node);

    bool initWithTarget(NoloScene* scene, NoloCommandSet* set);
    // Same target, method and argument.
    engine::Object* copy(engine::CopyZone* zone = nullptr) const override;

    NoloCommandSet* getCommandSet() const;

protected:
    NoloCommandAction() = default;
};
