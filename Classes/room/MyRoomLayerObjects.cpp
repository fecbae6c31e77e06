// The room screen's drawing of the saved room: placed objects, the food in
// the bowl with its time bar, and the visitor figures, all under
// "mRootObject"; and storing an object away.

#include <cstdint>
#include <utility>

#include "DataManager.h"
#include "MyRoomLayer.h"
#include "QVGameUtils.h"
#include "RoomCharacterNode.h"
#include "RoomTexts.h"
#include "Utils.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MyRoomLayer";
// toScene subtracts catalogue y values from this height, so a y of 100 measured from the top
// becomes 540 measured from the bottom.
constexpr float kDesignHeight = 640.f;
// Both food points are used directly as scene positions and do not pass through toScene.
const Point kFoodPosition(414, 61);
const Point kFoodBarPosition(414, 19);

// By slot, 1 to 14: the object's z order and scale, the visitor's z order.
struct SlotLook {
    int objectZ;
    float objectScale;
    int visitorZ;
};
// Row 0 is slot 1, and the 14 rows must match the range checks in locateRoomItem and
// locateRoomVisitor. The largest object z is 4 and the smallest visitor z is 5, which keeps every
// figure in front of every object.
const SlotLook kSlotLooks[] = {
    {1, 2, 5}, {1, 2, 5}, {3, 1, 5}, {3, 1, 5}, {2, 1, 5}, {2, 1, 5}, {2, 1, 5},
    {2, 1, 5}, {4, 1, 6}, {3, 1, 5}, {2, 1, 5}, {4, 1, 7}, {3, 1, 7}, {3, 1, 7},
};

// Does no range check: a slot outside 1 to 14 would read past the table, so callers test the slot
// first.
const SlotLook& lookOf(int slot) { return kSlotLooks[slot - 1]; }

// Catalogue points have their origin top left.
Point toScene(const Point& p) { return Point(p.x, kDesignHeight - p.y); }

// The centre of a node of that size and scale whose top-left corner is at p.
Point centreFor(const Point& p, const Size& size, float scale) {
    // After toScene y grows upwards, hence the minus for y. A node of 80 × 60 at scale 2 with its
    // corner at (100, 540) gets its centre at (180, 480).
    return Point(p.x + size.width * 0.5f * scale, p.y - size.height * 0.5f * scale);
}

// The (key, text) pairs of a dictionary, copied: drawing writes into it.
std::vector<std::pair<std::string, Object*>> entriesOf(Dictionary* d) {
    // A null dictionary gives an empty list, so callers loop without a check. Keys are copied as
    // strings, but the objects are copied as plain pointers that own nothing.
    std::vector<std::pair<std::string, Object*>> out;
    if (d)
        for (const auto& entry : *d)
            out.emplace_back(entry.key, entry.object);
    return out;
}

bool frameExists(const std::string& name) { return SpriteFrameCache::getInstance()->spriteFrameByName(name); }

// The served food when it counts: a known food and a 14-digit serving time.
struct ServedFood {
    RoomFood* food = nullptr;
    std::string id;
    std::string time;
    std::string type;
};

// Tests only that the food is known. The time is handed on as saved, so setObjectsAndFood checks
// it with isTime before working out elapsed seconds.
ServedFood servedFood() {
    ServedFood served;
    Dictionary* f = RoomTexts::statusEntry("food");
    served.id = RoomTexts::textOf(f, "id");
    served.time = RoomTexts::textOf(f, "time");
    served.type = RoomTexts::textOf(f, "type");
    served.food = served.id.empty() ? nullptr : DataManager::sharedManager()->getRoomFoodByUid(served.id);
    return served;
}

// The bowl's picture for e seconds of a duration of d (d > 0).
std::string fillFrame(const ServedFood& served, std::int64_t e, std::int64_t d) {
    // A duration of zero or less also counts as used up, so the stages below always work with a
    // positive d.
    if (d <= 0 || e >= d) return Utils::stringFormat("agit_%s_empty.png", served.id.c_str());
    // Compared in integers: 0.7 × 3600 is not 2520 in floating point.
    if (served.id == "food1" || served.id == "food3") {
        // For d = 3600 the bowl is full up to e = 1800, half up to 2520 and few from 2521 until
        // the food runs out.
        const char* stage = e * 10 > d * 7 ? "few" : (e * 2 <= d ? "full" : "half");
        return Utils::stringFormat("agit_%s_%s.png", served.id.c_str(), stage);
    }
    // This food has no stages: until it runs out, its picture depends only on the type saved with
    // it.
    if (served.id == "food4") return Utils::stringFormat("agit_food4_%s.png", served.type.c_str());
    // Every remaining id is drawn with the food2 pictures. For d = 3600 the change to half comes
    // at e = 2161.
    return e * 10 > d * 6 ? "agit_food2_half.png" : "agit_food2_full.png";
}

}  // namespace

// ---- objects ----

void MyRoomLayer::locateRoomItem(LOCATION slot, const std::string& uid) {
    const int L = static_cast<int>(slot);
    if (L < 1 || L > 14) return;
    // The old occupant goes before the new uid is looked up. An unknown uid therefore leaves the
    // slot undrawn, and the early return skips the allocation.
    if (Node* old = Utils::getChildByTagRecursive(this, ROOM_OBJECT_TAG_BASE + L))
        old->removeFromParentAndCleanup(true);
    RoomItem* item = DataManager::sharedManager()->getRoomItemByUid(uid);
    if (!item) {
        log(LogLevel::Warn, kTag, "no room object \"%s\"", uid.c_str());
        return;
    }
    Sprite* sprite = Sprite::createWithSpriteFrameName(item->file_name);
    // An empty sprite replaces a missing picture, because the content size is read below even when
    // a layout ends up being drawn.
    if (!sprite) sprite = Sprite::create();

    Point point;
    float scale = 1;
    int index = -1;
    // There is no break, so if the item lists the slot twice the last entry counts. The index
    // found here also selects the entry of the parallel position list.
    for (std::size_t i = 0; i < item->location.size(); ++i)
        if (item->location[i] == L) index = static_cast<int>(i);
    // An item that does not list this slot keeps the default point and scale 1, but is still drawn
    // and allocated.
    if (index >= 0) {
        if (static_cast<std::size_t>(index) < item->position.size()) point = item->position[index];
        scale = lookOf(L).objectScale;
    }
    const int z = lookOf(L).objectZ;
    const Point position = centreFor(toScene(point), sprite->getContentSize(), scale);

    Node* drawn = nullptr;
    // The uid becomes part of a file path, so it is tried as a layout only if it passes as a name
    // part.
    if (Utils::isSafeNamePart(uid)) {
        if (LayoutReader* reader = LayoutReader::create())
            drawn = reader->read(Utils::stringFormat("roomobject/%s.ccbi", uid.c_str()), nullptr);
    } else {
        log(LogLevel::Warn, kTag, "room object \"%s\" names no layout file; drawn as its picture", uid.c_str());
    }
    // Only the fallback picture is scaled here. A layout node keeps its own scale, although its
    // position was computed from the picture's size and the slot's scale.
    if (!drawn) {
        sprite->setScale(scale);
        drawn = sprite;
    }
    drawn->setPosition(position);
    // This tag is how the object is found again, both by the replacement at the top of this method
    // and by removeRoomItem.
    if (mRootObject) mRootObject->addChild(drawn, z, ROOM_OBJECT_TAG_BASE + L);
    DataManager::sharedManager()->allocateRoomItem(uid, slot);
}

// Redraws from saved data in two steps: each placed object goes through locateRoomItem, then the
// food's bar, empty notice and picture are derived from the seconds since serving.
void MyRoomLayer::setObjectsAndFood() {
    for (const auto& [key, value] : entriesOf(DataManager::sharedManager()->getRoomItemData())) {
        const int slot = RoomTexts::slotOf(key);
        auto* uid = dynamic_cast<String*>(value);
        if (!slot || !uid) {
            log(LogLevel::Warn, kTag, "item_location \"%s\" is not a slot; skipped", key.c_str());
            continue;
        }
        locateRoomItem(static_cast<LOCATION>(slot), uid->str());
    }

    const ServedFood served = servedFood();
    if (!served.food || !RoomTexts::isTime(served.time)) return;
    // With no current time set, the food is treated as just served.
    const std::int64_t e = mNow.empty() ? 0 : QVGameUtils::sharedInstance()->getElapsedTimeInSec(served.time, mNow);
    const std::int64_t d = served.food->duration;

    ProgressTimer* bar = makeFoodProgressBar();
    if (bar) {
        if (d > 0 && e < d) {
            // For d = 3600 and e = 900 the bar starts at 75 percent and runs to 0 over the
            // remaining 2700 seconds. The clamp holds it at 100 when e is negative, as for a
            // serving time later than mNow.
            const double left = 1.0 - static_cast<double>(e) / static_cast<double>(d);
            const float percent = static_cast<float>(std::min(std::max(left * 100.0, 0.0), 100.0));
            bar->setPercentage(percent);
            bar->runAction(ProgressFromTo::create(static_cast<float>(d - e), percent, 0));
        } else {
            bar->setPercentage(0);
        }
    }

    const std::string frame = fillFrame(served, e, d);
    // The same condition makes fillFrame return the empty bowl, so the notice and the picture
    // agree.
    if (d <= 0 || e >= d) {
        setTaggedVisible(ROOM_FOOD_EMPTY_TAG, true);
        if (Node* node = tagged(ROOM_NO_FOOD_LABEL_TAG)) {
            if (auto* label = dynamic_cast<LabelTTF*>(node))
                label->setString(DataManager::sharedManager()->getLocalizedString("msg_no_food"));
            node->setVisible(true);
        }
    }
    placeFoodPicture(frame);
}

ProgressTimer* MyRoomLayer::makeFoodProgressBar() {
    // The bar is made once and then reused. A failed attempt is not remembered, so the next call
    // tries again.
    if (mFoodProgressBar) return mFoodProgressBar;
    Sprite* fill = Sprite::createWithSpriteFrameName("bob_progressbar_fill.png");
    ProgressTimer* bar = fill ? ProgressTimer::create(fill) : nullptr;
    if (!bar) {
        log(LogLevel::Warn, kTag, "no food bar picture");
        return nullptr;
    }
    bar->setType(ProgressTimer::Type::Bar);
    // The midpoint at the left edge and a change rate along x only make the bar shorten towards
    // its left end.
    bar->setMidpoint(Point(0, 0.5f));
    bar->setBarChangeRate(Point(1, 0));
    bar->setPosition(kFoodBarPosition);
    // The bar starts hidden, and neither setObjectsAndFood nor locateRoomFood shows it.
    bar->setVisible(false);
    addChild(bar);
    mFoodProgressBar = bar;
    return bar;
}

// Only adds a picture. A caller replacing food must first remove the node with the food tag, as
// locateRoomFood does.
void MyRoomLayer::placeFoodPicture(const std::string& frame) {
    if (!frameExists(frame) || !mRootObject) return;
    Sprite* picture = Sprite::createWithSpriteFrameName(frame);
    if (!picture) return;
    picture->setPosition(kFoodPosition);
    mRootObject->addChild(picture, kFoodZOrder, ROOM_OBJECT_TAG_BASE + LOCATION_FOOD);
}

// The food drawn comes from the saved status entry, while foodUid appears only in the warning. The
// status must therefore be written before this is called.
void MyRoomLayer::locateRoomFood(const std::string& foodUid) {
    if (Node* old = Utils::getChildByTagRecursive(this, ROOM_OBJECT_TAG_BASE + LOCATION_FOOD))
        old->removeFromParentAndCleanup(true);
    const ServedFood served = servedFood();
    if (!served.food) {
        log(LogLevel::Warn, kTag, "no food served for \"%s\"", foodUid.c_str());
        return;
    }
    if (ProgressTimer* bar = makeFoodProgressBar()) {
        // A countdown from the previous serving may still be running and would go on changing the
        // percentage.
        bar->stopAllActions();
        bar->setPercentage(100);
        if (served.food->duration > 0)
            bar->runAction(ProgressFromTo::create(static_cast<float>(served.food->duration), 100, 0));
        else
            bar->setPercentage(0);
    }
    placeFoodPicture(served.id == "food4" ? Utils::stringFormat("agit_food4_%s.png", served.type.c_str())
                                          : Utils::stringFormat("agit_%s_full.png", served.id.c_str()));
    setTaggedVisible(ROOM_FOOD_EMPTY_TAG, false);
    setTaggedVisible(ROOM_NO_FOOD_LABEL_TAG, false);
}

// ---- visitors ----

void MyRoomLayer::locateRoomVisitor(LOCATION slot, const std::string& visitorUid, const std::string& objectUid) {
    const int L = static_cast<int>(slot);
    // The range check protects lookOf, which is reached only after the figure has been read.
    if (L < 1 || L > 14 || !mRootObject) return;
    DataManager* dm = DataManager::sharedManager();
    RoomItem* item = dm->getRoomItemByUid(objectUid);
    if (!item) {
        log(LogLevel::Warn, kTag, "visitor \"%s\" sits at no known object (\"%s\")", visitorUid.c_str(),
            objectUid.c_str());
        return;
    }
    Point point;
    float scale = 1;
    // position_visitor and scale run parallel to location: for locations 3 and 7, slot 7 uses
    // entry 1 of each. A list that is too short leaves the default in place.
    for (std::size_t i = 0; i < item->location.size(); ++i) {
        if (item->location[i] != L) continue;
        if (i < item->position_visitor.size()) point = item->position_visitor[i];
        if (i < item->scale.size()) scale = item->scale[i];
        break;
    }
    point = toScene(point);

    if (!Utils::isSafeNamePart(visitorUid)) {
        log(LogLevel::Warn, kTag, "visitor \"%s\" names no layout file; not drawn", visitorUid.c_str());
        return;
    }
    Node* node = Utils::readNodeFromLayoutFile(Utils::stringFormat("visitor/%s.ccbi", visitorUid.c_str()), 0, 0);
    auto* figure = dynamic_cast<RoomCharacterNode*>(node);
    if (!figure) {
        log(LogLevel::Warn, kTag, "no figure for visitor \"%s\"", visitorUid.c_str());
        return;
    }

    Sprite* picture = nullptr;
    // The first Sprite child is taken as the picture. If there is none, the last cast leaves the
    // pointer null, which the code below tests.
    for (Node* child : figure->getChildren())
        if ((picture = dynamic_cast<Sprite*>(child))) break;
    Point position = point;
    if (picture) {
        const Size& size = picture->getContentSize();
        log(LogLevel::Debug, kTag, "%f %f", size.width, size.height);
        position = centreFor(point, size, scale);
    }
    figure->setUid(visitorUid);
    figure->setPosition(position);
    mRootObject->addChild(figure, lookOf(L).visitorZ, ROOM_VISITOR_TAG_BASE + L);

    AnimationManager* timeline = AnimationManager::fromNode(figure);
    // A sequence named after the slot number, such as "7", takes over the figure's look; the
    // picture and scale below are then not applied.
    const std::string own = std::to_string(L);
    if (timeline && timeline->hasSequence(own)) {
        timeline->runSequence(own);
        return;
    }
    if (!picture) return;
    if (RoomVisitor* visitor = dm->getRoomVisitorByUid(visitorUid)) {
        const std::string frame = Utils::stringFormat("agit_friend_%s%s.png", visitorUid.c_str(),
                                                      visitor->default_image_number.c_str());
        // If the frame is not loaded, the picture from the layout stays.
        if (SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(frame)) picture->setDisplayFrame(f);
    }
    picture->setScale(scale);
}

void MyRoomLayer::setVisitors() {
    for (const auto& [uid, value] : entriesOf(DataManager::sharedManager()->getRoomVisitorData())) {
        auto* entry = dynamic_cast<Dictionary*>(value);
        const int slot = RoomTexts::slotOf(RoomTexts::textOf(entry, "location"));
        if (!slot) {
            log(LogLevel::Warn, kTag, "visitor \"%s\" is at no slot; skipped", uid.c_str());
            continue;
        }
        locateRoomVisitor(static_cast<LOCATION>(slot), uid, RoomTexts::textOf(entry, "itemId"));
    }
}

// ---- storing an object away ----

void MyRoomLayer::removeRoomItem(const std::string& uid) {
    DataManager* dm = DataManager::sharedManager();
    Dictionary* placed = dm->getRoomItemData();
    std::string key;
    for (const auto& [slotKey, value] : entriesOf(placed)) {
        auto* s = dynamic_cast<String*>(value);
        // Only keys that are real slots count, and the last match wins if the object stands in
        // several.
        if (s && s->str() == uid && RoomTexts::slotOf(slotKey)) key = slotKey;
    }
    mSelectedLocation = key.empty() ? 0 : RoomTexts::slotOf(key);

    for (const auto& [visitor, value] : entriesOf(dm->getRoomVisitorData())) {
        // A visitor at this object stops the removal: nothing is removed or saved here, and the
        // dialog reports to this layer, with mVisitorToRemove and mSelectedLocation holding what
        // the answer concerns.
        if (RoomTexts::textOf(dynamic_cast<Dictionary*>(value), "itemId") != uid) continue;
        mVisitorToRemove = visitor;
        auto* dialog = dynamic_cast<Dialog*>(Utils::readNodeFromLayoutFile("ui/ui_dialog.ccbi", kDialogX, kDialogY));
        if (!dialog) return;
        dialog->mTitleStr = dm->getLocalizedString("notice");
        dialog->mMsgStr = dm->getLocalizedString("msg_remove_visitor");
        dialog->mBtnStr = dm->getLocalizedString("item_remove");
        dialog->mDelegate = this;
        dialog->setTag(ROOM_DIALOG_REMOVE_ITEM);
        addChild(dialog, kDialogZOrder);
        mDialog = dialog;
        return;
    }

    if (!key.empty()) {
        // The saved entry and the drawn node go together, so a later redraw does not bring the
        // object back.
        placed->removeObjectForKey(key);
        if (mRootObject) {
            if (Node* node = mRootObject->getChildByTag(ROOM_OBJECT_TAG_BASE + mSelectedLocation))
                node->removeFromParentAndCleanup(true);
        }
    }
    dm->saveUserData(true);
}
