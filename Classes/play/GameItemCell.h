#pragma once

#include <string>

#include "BuilderLoader.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"

// The mark over an item that a hell stage does not sell.
constexpr int TAG_HELL_ITEM_MARK = 90003;

// One stage item of the pause menu's list ("ui/ui_cell_gameitem.ccbi"): its
// icon, name and price, the diamond beside the price, the check mark of a
// selected item and the button picture that tells a free item.
class GameItemCell : public engine::ColoredNode, public engine::MemberAssigner {
public:
    static constexpr const char* kLayoutFile = "ui/ui_cell_gameitem.ccbi";

    static GameItemCell* create() { return engine::createAutoreleased<GameItemCell>(); }

    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    void onEnter() override;
    void onExit() override;

    // A frame missing from the cache leaves the layout's icon.
    void setIconImage(const std::string& frameName);
    // Every "|" starts a new line.
    void setItemName(const std::string& text);
    // From 1 up the price with its diamond; 0 shows the blinking "free".
    void setItemCost(int cost);
    void toggleButtonImage(bool selected);
    void onHighlight();
    void onUnHighlight();

    engine::Sprite* getIconImage() const { return mIconImage; }
    engine::LabelTTF* getItemNameLabel() const { return mItemNameLabel; }
    engine::LabelTTF* getItemCostLabel() const { return mItemCostLabel; }
    engine::Sprite* getDiamondImage() const { return mDiamondImage; }
    engine::Sprite* getCheckImage() const { return mCheckImage; }
    engine::Sprite* getBtnImage() const { return mBtnImage; }

private:
    engine::Ref<engine::Sprite> mIconImage;
    engine::Ref<engine::LabelTTF> mItemNameLabel;
    engine::Ref<engine::LabelTTF> mItemCostLabel;
    engine::Ref<engine::Sprite> mDiamondImage;
    engine::Ref<engine::Sprite> mCheckImage;
    engine::Ref<engine::Sprite> mBtnImage;
};

using GameItemCellBuilderLoader = BuilderLoader<GameItemCell, engine::NodeLoader>;
