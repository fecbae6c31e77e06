#pragma once

#include "BuilderLoader.h"
#include "TutorialDelegate.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/MenuItem.h"

// A stage tutorial overlay, read from "tutorial/<id>.ccbi". Interim: its
// listener, its background scale and its done button; the done button's
// reveal and pulse come with the full overlay, which replaces this class.
class Tutorial : public engine::ColoredNode, public engine::MemberAssigner, public engine::SelectorResolver {
public:
    static constexpr int kBackgroundTag = 999;

    static Tutorial* create() { return engine::createAutoreleased<Tutorial>(); }
    ~Tutorial() override;

    // The background keeps its size however the parent is scaled.
    void updateBackgroundScale();
    // Tells the listener, then leaves.
    void onBtnDone(engine::Object* sender);

    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;

    TutorialDelegate* mDelegate = nullptr;  // not owned
    engine::Ref<engine::MenuItemImage> mBtnDone;
};

using TutorialBuilderLoader = BuilderLoader<Tutorial, engine::NodeLoader>;
