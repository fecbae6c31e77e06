/*
 * Presents a mine's price, reward range and costume bonuses, and carries out the paid entry. The
 * layout hooks bind the labels and button handlers; onEnter then fills the texts and sets the
 * touch order, and the bounce starts once the transition has finished. Button presses go to the
 * delegate only: the dialog does not call enter() itself, and enter() uses none of the dialog's
 * members. The mine's info has to be set before onEnter, which reads it once.
 */
#include "EnterMineDialog.h"

#include <climits>
#include <cmath>

#include "BlockLayer.h"
#include "DataManager.h"
#include "DialogTouchPriority.h"
#include "MineScene.h"
#include "MineStep.h"
#include "NoloTransition_CrossFade.h"
#include "QVGameWebLog.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {

constexpr const char* kTag = "EnterMineDialog";
constexpr float kEnterFade = 0.5f;

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

}  // namespace

// Rounds the weight up to a whole number first and multiplies after that: 100 at weight 1.5 gives
// 100 x 2 = 200, not 150. Results beyond the int range are clamped, because casting such a double
// to int is undefined.
int EnterMineDialog::timesCeil(long long n, float weight) {
    const double product = static_cast<double>(n) * std::ceil(static_cast<double>(weight));
    // Zero times an infinite weight ends here. NaN fails both range checks below and would
    // otherwise reach the cast.
    if (!(product == product)) return 0;  // NaN
    if (product >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (product <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(product);
}

// Adds up the smallest and the largest reward of all steps, then weights both sums. Steps of 3 to
// 5 and 4 to 10 make 7 and 15; a weight of 1.2 counts as 2 and gives 14 to 30. The sums are long
// long, so the clamping is left to timesCeil.
EnterMineDialog::RewardRange EnterMineDialog::rewardRange(const SpecialWorldInfo& info, float weightDia) {
    long long low = 0;
    long long high = 0;
    for (const MineStep& step : MineStep::listFrom(info.mine_data)) {
        low += step.reward_min;
        high += step.reward_max;
    }
    RewardRange range;
    const float weight = weightDia != 1.0f ? weightDia : 1.0f;
    range.low = timesCeil(low, weight);
    range.high = timesCeil(high, weight);
    return range;
}

void EnterMineDialog::costumeWeights(float& weightDia, float& weightHit) {
    DataManager* dm = DataManager::sharedManager();
    const CostumeSetInfo* costume = dm->getCostumeSetInfo(dm->getSelectedCostumeUid());
    // Without a costume record both weights are exactly 1.0, the value onEnter compares with to
    // hide the bonus labels.
    weightDia = costume ? costume->weight_dia : 1.0f;
    weightHit = costume ? costume->weight_hit : 1.0f;
}

// Makes its checks before it changes anything, so a refused entry costs no diamonds and leaves the
// selected mine as it was. A balance equal to the cost is enough.
EnterMineDialog::Entry EnterMineDialog::enter(const std::string& uid, bool fromMainMenu) {
    DataManager* dm = DataManager::sharedManager();
    const SpecialWorldInfo* info = dm->getSpecialWorldInfoByUid(uid);
    if (!info) return Entry::kNoRecord;
    if (!MineStep::playable(MineStep::listFrom(info->mine_data))) {
        log(LogLevel::Warn, kTag, "mine %s has no playable steps", uid.c_str());
        return Entry::kUnplayable;
    }
    const int balance = dm->getUserDiamond();
    if (balance < info->open_cost) return Entry::kTooFewDiamonds;
    dm->setSelectedSpecialWorldId(uid);
    dm->useDiamond(info->open_cost);
    // Logs the balance read before the payment: with 50 diamonds and a cost of 20 it reports 50.
    QVGameWebLog::sharedInstance()->log("enter_dia_mine", "diamond", std::to_string(balance).c_str(), nullptr);
    dm->setDidEnterMineFromMainMenu(fromMainMenu);
    // Created last, when the selected mine and the main-menu flag are already stored.
    if (MineScene* mine = MineScene::create()) Utils::replaceScene(NoloTransition_CrossFade::create(kEnterFade, mine));
    return Entry::kEntered;
}

EnterMineDialog* EnterMineDialog::create() { return createAutoreleased<EnterMineDialog>(); }

EnterMineDialog::~EnterMineDialog() { log(LogLevel::Debug, kTag, "~EnterMineDialog()"); }

SelMenuHandler EnterMineDialog::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onClick", EnterMineDialog::onEnterMineDialogClicked);
    LAYOUT_MENU_SELECTOR(this, "onClose", EnterMineDialog::onEnterMineDialogClose);
    return nullptr;
}

SelControlHandler EnterMineDialog::onResolveControlSelector(Object*, const std::string&) { return nullptr; }

bool EnterMineDialog::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mDiaEffectLabel", LabelTTF, mDiaEffectLabel);
    LAYOUT_MEMBER(this, "mTouchEffectLabel", LabelTTF, mTouchEffectLabel);
    LAYOUT_MEMBER(this, "mBlockLayer", LayerColor, mBlockLayer);
    return false;
}

LabelTTF* EnterMineDialog::labelTagged(int tag) {
    // Null both for a missing tag and for a node that is not a label, so setText passes over texts
    // the layout does not have.
    return dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(this, tag));
}

void EnterMineDialog::setText(int tag, const std::string& text) {
    if (LabelTTF* label = labelTagged(tag)) label->setString(text);
}

// Walks the whole subtree, so menus nested inside panels are reached too. The starting node's own
// priority is not touched, only those below it.
void EnterMineDialog::updateMenuTouchPriority(Node* node, int priority) {
    if (!node) return;
    for (Node* child : node->getChildren()) {
        if (auto* menu = dynamic_cast<Menu*>(child)) {
            menu->setTouchPriority(priority);
            menu->setTouchMode(TouchMode::OneByOne);
        }
        updateMenuTouchPriority(child, priority);
    }
}

void EnterMineDialog::onEnter() {
    ColoredNode::onEnter();
    if (mBlockLayer) mBlockLayer->addChild(BlockLayer::create());
    const char* font = Utils::getFontName();
    // Reaches direct children only; labels nested deeper keep the font from the layout.
    for (Node* child : getChildren())
        if (auto* label = dynamic_cast<LabelTTF*>(child)) label->setFontName(font);
    setText(TAG_TITLE, localized("msg_dialog_mine"));

    mPriority = DialogTouchPriority::of<EnterMineDialog>().lower();
    updateMenuTouchPriority(this, mPriority);
    if (Node* panel = getChildByTag(TAG_PANEL)) {
        EnterMineDialogDimmedLayer* dimmed = EnterMineDialogDimmedLayer::create();
        dimmed->setContentSize(panel->getContentSize());
        dimmed->setAnchorPoint(Point(0.5f, 0.5f));
        dimmed->setTouchMode(TouchMode::OneByOne);
        // One off the menus' value, so the layer on the panel and the buttons never compete at the
        // same priority.
        dimmed->setTouchPriority(mPriority + 1);
        dimmed->setTouchEnabled(true);
        dimmed->setPosition(Point(0, 0));
        panel->addChild(dimmed);
    }

    setText(TAG_MESSAGE, localized("msg_enter_mine"));
    setText(TAG_PRICE_TITLE, localized("price_enter"));
    // Without info the price reads 0 instead of the dialog failing.
    setText(TAG_PRICE, std::to_string(mInfo ? mInfo->open_cost : 0));
    std::string rewardTitle = localized("reward");
    setText(TAG_ENTER, localized("btn_enter"));

    float weightDia = 1.0f;
    float weightHit = 1.0f;
    costumeWeights(weightDia, weightHit);
    const bool diamondBonus = weightDia != 1.0f;
    if (mDiaEffectLabel) {
        mDiaEffectLabel->setVisible(diamondBonus);
        if (diamondBonus)
            mDiaEffectLabel->setString(
                Utils::formatLocalized(localized("format_dia_weight_dialog"), static_cast<double>(weightDia)));
    }
    if (mTouchEffectLabel) {
        const bool hitBonus = weightHit != 1.0f;
        mTouchEffectLabel->setVisible(hitBonus);
        if (hitBonus)
            mTouchEffectLabel->setString(
                Utils::formatLocalized(localized("format_hit_weight_dialog"), static_cast<double>(weightHit)));
    }

    const RewardRange range = mInfo ? rewardRange(*mInfo, weightDia) : RewardRange();
    if (diamondBonus) {
        rewardTitle += Utils::stringFormat("(x%.1f)", static_cast<double>(weightDia));
        if (LabelTTF* rangeLabel = labelTagged(TAG_REWARD_RANGE)) rangeLabel->setColor(Color3B(255, 0, 0));
    }
    setText(TAG_REWARD_TITLE, rewardTitle);
    setText(TAG_REWARD_RANGE, Utils::stringFormat("%d~%d", range.low, range.high));
}

void EnterMineDialog::onEnterTransitionDidFinish() {
    ColoredNode::onEnterTransitionDidFinish();
    const bool tablet = Utils::isTablet();
    // Starts from nothing, so the bounce grows the dialog to its final scale, which differs on
    // tablets.
    setScale(0.f);
    runAction(EaseBounceOut::create(ScaleTo::create(kBounceDuration, tablet ? kTabletScale : 1.f)));
    if (!tablet) return;
    // The backdrop and the panel keep their full size.
    if (mBlockLayer) mBlockLayer->setScale(1.f / kTabletScale);
    // The inverse factor cancels the dialog's own scale: were that 0.8, the panel would get 1.25,
    // and 0.8 x 1.25 = 1.
    if (Node* panel = getChildByTag(TAG_PANEL)) panel->setScale(1.f / kTabletScale);
}

void EnterMineDialog::onExit() {
    log(LogLevel::Debug, kTag, "EnterMineDialog onexit");
    // Leaves the dialog without labels or panel, so one instance serves a single showing.
    removeAllChildrenWithCleanup(true);
    ColoredNode::onExit();
}

void EnterMineDialog::onEnterMineDialogClicked(Object* sender) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    auto* item = dynamic_cast<Node*>(sender);
    // The delegate is told even when the sender is null or no node; it then gets the invalid tag.
    if (mDelegate) mDelegate->onEnterMineDialogClicked(this, item ? item->getTag() : Node::kInvalidTag);
}

// Takes the same path as the close button, so closing from code also plays the sound and tells the
// delegate.
void EnterMineDialog::close() { onEnterMineDialogClose(nullptr); }

void EnterMineDialog::onEnterMineDialogClose(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    // The listener may let go of its own reference to the dialog.
    Ref<EnterMineDialog> keep(this);
    // Told before the removal, so the dialog is still in its parent when the listener's callback
    // begins.
    if (mDelegate) mDelegate->onEnterMineDialogClose(this);
    removeFromParentAndCleanup(true);
}
