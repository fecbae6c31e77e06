/*
 * Dresses one shop cell for a food, a gold pack or a room object. setTypeAndUid looks the uid up
 * in DataManager, fills in name, price and picture, and works out two values: mState, how far the
 * player has the thing, and the kind of price. The switch at its end picks the button frame and
 * the price text from these two. Stars, colours and positions are added or changed without being
 * reset, so a cell is meant to be filled once.
 */
#include "RoomItemCell.h"

#include <algorithm>
#include <cctype>

#include "DataManager.h"
#include "RoomPicture.h"
#include "Utils.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

const Color3B kStateColor(128, 90, 48);
const Color3B kFixedColor(127, 115, 108);
constexpr float kStarX = -15.f;
constexpr float kStarStep = 22.f;
constexpr float kDurationStarY = -48.f;
constexpr float kProbStarY = -71.f;

void setFrame(Node* node, const std::string& name) { RoomPicture::setFrame(node, name); }

// Ignores a null node or one that is not a LabelTTF, so the callers need not check their lookups.
void setText(Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<LabelTTF*>(node)) label->setString(text);
}

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

}  // namespace

// A name without "special" gets its number from the stage order. Otherwise the part after the
// first "_" is the number: "special_12" gives 12, while "special" and "special_3_2" give 0.
int RoomItemCell::stageNumberOf(const std::string& stageGet) {
    if (stageGet.find("special") == std::string::npos) return DataManager::sharedManager()->getStageOrderIndex(stageGet);
    const std::size_t cut = stageGet.find('_');
    if (cut == std::string::npos) return 0;
    const std::string digits = stageGet.substr(cut + 1);
    // At most six digits, so std::stoi below can neither overflow an int nor throw. The lambda
    // takes unsigned char because std::isdigit is undefined for negative values.
    if (digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    return std::stoi(digits);
}

// An unknown type or uid returns early: mUid is already set and the food node hidden, but the
// texts, picture and button stay as the layout made them.
void RoomItemCell::setTypeAndUid(int type, std::string uid) {
    DataManager* dm = DataManager::sharedManager();
    mUid = uid;
    if (mFoodNode) mFoodNode->setVisible(false);
    Node* name = getChildByTag(kNameTag);
    Node* button = getChildByTag(kButtonTag);
    auto* price = dynamic_cast<LabelTTF*>(getChildByTag(kPriceTag));
    auto* picture = dynamic_cast<Sprite*>(getChildByTag(kPictureTag));
    RoomPriceType kind = PRICE_GOLD;

    if (type == ROOM_SHOP_CELL_FOOD) {
        RoomFood* food = dm->getRoomFoodByUid(uid);
        if (!food) return;
        setText(name, food->name);
        setText(price, std::to_string(food->price));
        setFrame(picture, food->shop_file_name);
        // Foods and gold packs have no owned state, so they end in the buying branch of the
        // switch.
        mState = ROOM_ITEM_NOT_OWNED;
        if (mFoodNode) {
            mFoodNode->setVisible(true);
            setText(mFoodNode->getChildByTag(kDurationTag), localized("duration"));
            setText(mFoodNode->getChildByTag(kProbTag), localized("prob_gift"));
            // Stars run to the right from x = -15 in steps of 22: three of them stand at -15, 7
            // and 29. A count of zero or less adds none.
            for (int i = 0; i < food->count_star_duration; ++i)
                if (Sprite* star = Sprite::createWithSpriteFrameName("agit_store_star.png")) {
                    star->setPosition(Point(kStarX + kStarStep * i, kDurationStarY));
                    mFoodNode->addChild(star);
                }
            for (int i = 0; i < food->count_star_prob; ++i)
                if (Sprite* star = Sprite::createWithSpriteFrameName("agit_store_star.png")) {
                    star->setPosition(Point(kStarX + kStarStep * i, kProbStarY));
                    mFoodNode->addChild(star);
                }
        }
        kind = food->price_type;
    } else if (type == ROOM_SHOP_CELL_GOLD) {
        RoomGold* gold = dm->getRoomGoldByUid(uid);
        if (!gold) return;
        setText(name, gold->name);
        setText(price, std::to_string(gold->price));
        setFrame(picture, gold->file_name);
        mState = ROOM_ITEM_NOT_OWNED;
        // Gold packs carry no price type here; they are paid for in diamonds.
        kind = PRICE_DIAMOND;
    } else if (type == ROOM_SHOP_CELL_OBJECT) {
        RoomItem* item = dm->getRoomItemByUid(uid);
        if (!item) return;
        setFrame(picture, item->shop_file_name);
        setText(name, item->name);
        kind = item->price_type;
        // A stage-priced object shows the number of the stage to clear in place of an amount.
        if (kind == PRICE_STAGE)
            setText(price, Utils::formatLocalized(localized("format_clear_stage"), stageNumberOf(item->stage_get)));
        else
            setText(price, std::to_string(item->price));
        // Ownership is tested before placement, and the location is asked for just when the object
        // is placed.
        if (!dm->didBuyRoomItem(uid)) {
            mState = ROOM_ITEM_NOT_OWNED;
        } else if (!dm->isRoomItemPlaced(uid)) {
            mState = ROOM_ITEM_OWNED;
        } else {
            const int at = dm->getRoomItemLocation(uid);
            // Whatever lies from LOCATION_WALL to LOCATION_TABLE, both included, counts as fixed,
            // as does LOCATION_FOOD. The test rests on the order of the enum: a location added
            // between the two becomes fixed as well.
            mState = (at >= LOCATION_WALL && at <= LOCATION_TABLE) || at == LOCATION_FOOD ? ROOM_ITEM_PLACED_FIXED
                                                                                          : ROOM_ITEM_PLACED;
        }
    } else {
        return;
    }

    // Follows the branches because the frame set there decides the picture's size.
    RoomPicture::shrinkToFit(picture, kPictureWidth, kPictureHeight);

    switch (mState) {
        // For PRICE_GOLD the layout's own button frame and price position stay.
        case ROOM_ITEM_NOT_OWNED:
            if (kind == PRICE_DIAMOND) {
                setFrame(button, "agit_btn_buy_diamond.png");
            } else if (kind == PRICE_STAGE) {
                setFrame(button, "agit_btn_buy_stage.png");
                if (price) price->setPositionX(0);
            }
            break;
        // From here on the state's text replaces the price written above, so an object the player
        // has shows no price.
        case ROOM_ITEM_OWNED:
            setFrame(button, "agit_btn_place.png");
            setText(price, localized("place"));
            if (price) price->setColor(kStateColor);
            break;
        case ROOM_ITEM_PLACED:
            setFrame(button, "agit_btn_storage.png");
            setText(price, localized("item_remove"));
            if (price) price->setColor(kStateColor);
            break;
        // Unlike ROOM_ITEM_PLACED, the button does not offer storage; it just states that the
        // object is placed.
        case ROOM_ITEM_PLACED_FIXED:
            setFrame(button, "agit_btn_placed.png");
            setText(price, localized("placed"));
            if (price) {
                price->setColor(kFixedColor);
                price->setPositionX(0);
            }
            break;
    }
}

void RoomItemCell::onEnter() {
    ColoredNode::onEnter();
    Utils::changeAllLabelFontRecursive(this);
    if (DataManager::sharedManager()->agitTutorialRunning) Utils::changeAllMenuItemToTouchBegin(this);
}

void RoomItemCell::onExit() {
    removeAllChildrenWithCleanup(true);
    // The reference would otherwise keep the food node and its stars alive after their removal
    // from the cell.
    mFoodNode = nullptr;
    stopAllActions();
    unscheduleAllSelectors();
    ColoredNode::onExit();
}

// The cell handles no menu selector itself; the shop learns of a touch through its table's
// tableCellTouched.
SelMenuHandler RoomItemCell::onResolveMenuSelector(Object*, const std::string&) { return nullptr; }

bool RoomItemCell::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mFoodNode", Node, mFoodNode);
    return false;
}
