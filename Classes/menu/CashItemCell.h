#pragma once

#include <string>

#include "BuilderLoader.h"
#include "CashItem.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/TableCell.h"

// The get-free label, made on demand under the cell.
constexpr int CASHCELL_TAG_GET_FREE = 1000;

// One row of a diamond or gold offer list ("ui/ui_cell_cashitem.ccbi"): the
// offer's icon and number, the button with its price, the discount badge
// and the ad-free ribbon. The diamond shops of both menus, the pause menu's
// shop and the room shop draw their rows with it.
class CashItemCell : public engine::ColoredNode, public engine::MemberAssigner {
public:
    static constexpr const char* kLayoutFile = "ui/ui_cell_cashitem.ccbi";
    static constexpr float kRowX = 92.f;
    static constexpr float kRowY = 205.f;

    static CashItemCell* create();
    ~CashItemCell() override;

    // A new table row holding the cell's layout file, read at its row
    // placement and tagged with the list's child tag.
    static engine::TableCell* createTableCell(int childTag);

    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    void onEnter() override;
    void onExit() override;

    // Shows one shop record, in the order the shops fill their rows.
    void setCashItem(const CashItem& item);

    // A frame missing from the cache leaves the picture as it is.
    void setIconImage(const std::string& frameName);
    void setBtnImage(const std::string& frameName);
    void setItemPrice(const std::string& text);
    // The number and its diamond show only from 1 up.
    void setQuantity(int quantity);
    void setDiscountRate(int rate);
    void setIsSocialItem(bool social);
    void setSocialType(int type);
    void setIsADFreeItem(bool on);
    void setPriceLabelHidden(bool hidden);
    void onHighlight();
    void onUnHighlight();

    engine::Sprite* getIconImage() const { return mIconImage; }
    engine::Sprite* getBuyBtnImage() const { return mBuyBtnImage; }
    engine::Sprite* getRibbonImage() const { return mRibbonImage; }
    engine::Sprite* getMoreImage() const { return mMoreImage; }
    engine::LabelTTF* getDiscountLabel() const { return mDiscountLabel; }
    engine::LabelTTF* getItemQuantityLabel() const { return mItemQuantityLabel; }
    engine::LabelTTF* getItemPriceLabel() const { return mItemPriceLabel; }
    engine::LabelTTF* getAdLabel() const { return mAdLabel; }
    engine::Sprite* getDiaImage() const { return mDiaImage; }

private:
    void removeGetFreeLabel();

    engine::Ref<engine::Sprite> mIconImage;
    engine::Ref<engine::Sprite> mBuyBtnImage;
    engine::Ref<engine::Sprite> mRibbonImage;
    engine::Ref<engine::Sprite> mMoreImage;
    engine::Ref<engine::LabelTTF> mDiscountLabel;
    engine::Ref<engine::LabelTTF> mItemQuantityLabel;
    engine::Ref<engine::LabelTTF> mItemPriceLabel;
    engine::Ref<engine::LabelTTF> mAdLabel;
    engine::Ref<engine::Sprite> mDiaImage;
};

using CashItemCellBuilderLoader = BuilderLoader<CashItemCell, engine::NodeLoader>;
