#pragma once

#include <string>

#include "BuilderLoader.h"
#include "EnterMineDialogDelegate.h"
#include "SpecialWorldInfo.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"

// The mine entry dialog ("ui/ui_dialog_entermine.ccbi"). Interim: it keeps
// the mine's record and its listener and can be closed; the fee, the reward
// range, the costume's bonuses and the enter button come with the mine.
class EnterMineDialog : public engine::ColoredNode, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static constexpr const char* kLayoutFile = "ui/ui_dialog_entermine.ccbi";

    static EnterMineDialog* create();
    ~EnterMineDialog() override;
    bool init() override { return engine::ColoredNode::init(); }

    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    engine::SelControlHandler onResolveControlSelector(engine::Object* target,
                                                       const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    // Not owned; set before the dialog enters the stage.
    void setInfo(const SpecialWorldInfo* info) { mInfo = info; }
    const SpecialWorldInfo* getInfo() const { return mInfo; }
    // The same as the close button.
    void close();
    void onEnterMineDialogClose(engine::Object* sender);

    // Not owned; written by the creator.
    EnterMineDialogDelegate* mDelegate = nullptr;

private:
    const SpecialWorldInfo* mInfo = nullptr;
};

using EnterMineDialogBuilderLoader = BuilderLoader<EnterMineDialog, engine::NodeLoader>;
