/*
 * Shows the visitors' gifts as a vertical table and passes the receive-all tap on to mDelegate.
 * The layout reader first binds the menu selectors and mBlockLayer; setData then stores the list,
 * builds a new table and switches the empty text and the receive button by tag. The table calls
 * back for row count, size and cells, and these read mData, so the list has to be in place before
 * the table reloads. onExit lets go of the nodes but leaves mData alone.
 */
#include "MyRoomMessage.h"

#include "BoxedNumber.h"
#include "DataManager.h"
#include "Dialog.h"
#include "MyRoomLayer.h"
#include "SoundManager.h"
#include "Utils.h"
#include "VisitorMessageCell.h"
#include "engine/base/Log.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MyRoomMessage";
const Size kTableSize(940, 470);
const Point kTablePosition(-470, -135);
constexpr float kBounceWidth = 420.f;
const Size kCellSize(936, 170);
const Point kCellAt(468, 65);
constexpr int kRaisedZOrder = 5;

// The cast doubles as the null check: a missing key and a value of another class both come out as
// an empty string.
std::string textOf(Object* value) {
    auto* text = dynamic_cast<String*>(value);
    return text ? text->str() : std::string();
}

int integerOf(Object* value) {
    auto* number = dynamic_cast<BoxedNumber*>(value);
    return number ? number->getIntValue() : 0;
}

}  // namespace

// Never fails: an object that is not a RoomGiftEntry gives the default fields, so the caller can
// fill a row without checking first.
RoomGiftEntryFields MyRoomMessage::readEntry(Object* object) {
    RoomGiftEntryFields fields;
    auto* entry = dynamic_cast<RoomGiftEntry*>(object);
    if (!entry) return fields;
    fields.uid = textOf(entry->objectForKey("uid"));
    fields.itemId = textOf(entry->objectForKey("itemId"));
    fields.type = integerOf(entry->objectForKey("type"));
    fields.amount = integerOf(entry->objectForKey("amount"));
    // The flag may be stored as a Bool or as a number, where 0 is false and anything else, such as
    // 1 or -1, is true. Any other kind leaves the default in place.
    Object* missed = entry->objectForKey("missed");
    if (auto* flag = dynamic_cast<Bool*>(missed)) fields.missed = flag->getValue();
    else if (auto* number = dynamic_cast<BoxedNumber*>(missed)) fields.missed = number->getIntValue() != 0;
    return fields;
}

MyRoomMessage::~MyRoomMessage() { log(LogLevel::Debug, kTag, "~MyRoomMessage()"); }

void MyRoomMessage::onEnter() {
    ColoredNode::onEnter();
    Utils::changeAllLabelFontRecursive(this);
    if (auto* label = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(this, kReceiveLabelTag))) {
        label->setFontName(Utils::getFontName());
        label->setString(DataManager::sharedManager()->getLocalizedString("get_all"));
    }
    if (Node* raised = Utils::getChildByTagRecursive(this, kRaisedNodeTag)) raised->setZOrder(kRaisedZOrder);
    Dialog::updateMenuTouchPriority(this, kTouchPriority);
}

void MyRoomMessage::onExit() {
    log(LogLevel::Debug, kTag, "MyRoomMessage onexit");
    // The references are dropped before the children are removed, so the popup does not hold on to
    // nodes of a tree that is being torn down.
    mTable = nullptr;
    mBlockLayer = nullptr;
    removeAllChildrenWithCleanup(true);
    ColoredNode::onExit();
}

SelMenuHandler MyRoomMessage::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onClose", MyRoomMessage::onClose);
    LAYOUT_MENU_SELECTOR(this, "onReceive", MyRoomMessage::onReceive);
    return nullptr;
}

bool MyRoomMessage::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mBlockLayer", LayerColor, mBlockLayer);
    return false;
}

void MyRoomMessage::setData(Array* gifts) {
    // Set before reloadData below, whose callbacks count and read the rows from it.
    mData = gifts;
    // A repeated call replaces the table instead of stacking a second one over it.
    if (mTable) mTable->removeFromParentAndCleanup(true);
    mTable = nullptr;
    if (NoloTableView* table = NoloTableView::create(this, kTableSize)) {
        table->tableDelegate = this;
        table->setHeadBounceWidth(kBounceWidth);
        table->setTailBounceWidth(kBounceWidth);
        table->setAnchorPoint(Point(0, 0));
        table->setPosition(kTablePosition);
        table->setDirection(NoloScrollView::kDirectionVertical);
        table->setVerticalFillOrder(NoloTableView::kFillTopDown);
        addChild(table);
        table->reloadData();
        mTable = table;
    }
    auto* empty = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(this, kEmptyLabelTag));
    if (empty) empty->setVisible(false);
    // A null list and an empty one are treated alike: nothing can be received and the empty text
    // appears.
    if (!gifts || gifts->count() == 0) {
        if (auto* receive = dynamic_cast<MenuItem*>(Utils::getChildByTagRecursive(this, kReceiveItemTag)))
            receive->setEnabled(false);
        if (empty) {
            std::string text = DataManager::sharedManager()->getLocalizedString("msg_no_gift");
            // The localized text marks its line breaks with a bar, so "a|b" is shown on two lines.
            Utils::replaceAll(text, "|", "\n");
            empty->setString(text);
            empty->setVisible(true);
        }
    }
    if (DataManager::sharedManager()->agitTutorialRunning) Utils::changeAllMenuItemToTouchBegin(this);
}

void MyRoomMessage::onClose(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    MyRoomLayer::closePopup(this);
}

void MyRoomMessage::onReceive(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    // The popup neither pays out nor closes itself here; both are left to the delegate.
    if (mDelegate) mDelegate->onReceiveAllGift();
}

// ---- rows ----

Size MyRoomMessage::cellSizeForTable(NoloTableView*) { return kCellSize; }

// Three gifts give four rows, an empty list gives one, and a null list gives none.
unsigned MyRoomMessage::numberOfCellsInTableView(NoloTableView*) {
    // The last row stays empty.
    return mData ? static_cast<unsigned>(mData->count()) + 1 : 0;
}

TableCell* MyRoomMessage::tableCellAtIndex(NoloTableView* table, unsigned idx) {
    TableCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) cell = TableCell::create();
    // A dequeued cell may still carry the row of another gift, so it is stripped before being
    // filled.
    cell->removeAllChildrenWithCleanup(true);
    cell->setIndex(idx);
    // With three gifts, index 3 is the extra row and ends here as a bare cell that still has its
    // index.
    if (!mData || idx >= mData->count()) return cell;
    auto* row = dynamic_cast<VisitorMessageCell*>(
        Utils::readNodeFromLayoutFile("ui/ui_myroom_message_cell.ccbi", kCellAt.x, kCellAt.y));
    if (!row) return cell;
    row->setTag(kCellTag);
    cell->addChild(row);
    const RoomGiftEntryFields entry = readEntry(mData->objectAtIndex(idx));
    row->setUid(entry.uid);
    row->setMissed(entry.missed);
    row->setGiftTypeAndAmount(entry.type, entry.amount, entry.itemId);
    return cell;
}
