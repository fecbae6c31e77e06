/*
 * Types a story line into a label and dresses the speaker's picture to match the costume. onEnter
 * resets the typing state and resolves the picture, so the image path has to be set before the box
 * enters the scene. Typing starts when the enter transition has finished, and animateText runs on
 * a timer until the whole text is out. mComplete decides what a touch does: finish the line, or
 * ask the delegate to remove the box.
 */
#include "TextBox.h"

#include "CostumeSetInfo.h"
#include "DataManager.h"
#include "SoundManager.h"
#include "Utils.h"
#include "strutil.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/text/Utf8.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

// The play-order index of "world12", where the plain ball is drawn upside down.
constexpr int kUpsideDownWorldIndex = 14;

// Only the success of the decoding matters; the decoded text is dropped.
bool isWellFormed(const std::string& text) {
    std::u32string codePoints;
    return Utf8::decodeStrict(text, codePoints);
}

}  // namespace

TextBox::~TextBox() = default;

bool TextBox::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mTextLabel", LabelTTF, mTextLabel);
    LAYOUT_MEMBER(this, "mImage", Sprite, mImage);
    LAYOUT_MEMBER(this, "mIronEye", Node, mIronEye);
    LAYOUT_MEMBER(this, "mIronBack", Node, mIronBack);
    return false;
}

void TextBox::onEnter() {
    ColoredNode::onEnter();
    if (mTextLabel) {
        mTextLabel->setString("");
        mTextLabel->setFontName(Utils::getFontName());
    }
    mComplete = false;
    mShownCount = 1;
    // Has to come before the frame lookup, because it may rewrite mImagePath. If no frame has that
    // name, the picture keeps what it had.
    costumeCheck();
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(mImagePath))
        if (mImage) mImage->setDisplayFrame(frame);
}

void TextBox::onEnterTransitionDidFinish() {
    ColoredNode::onEnterTransitionDidFinish();
    // A text that is not UTF-8 cannot be cut into characters: it would
    // never read as typed out.
    if (!isWellFormed(mText)) {
        showWhole();
        return;
    }
    schedule(selSchedule(&TextBox::animateText), kTypingInterval);
}

void TextBox::animateText(float) {
    // The count starts at 1, so "abc" shows as "a", "ab" and "abc" on three ticks, and the third
    // one stops the timer.
    const std::string shown = Utils::getSubstring(mText, 0, mShownCount);
    if (!shown.empty() && shown.back() != ' ') SoundManager::sharedManager()->playFX(FX_TEXT1);
    if (mTextLabel) mTextLabel->setString(shown);
    ++mShownCount;
    if (shown == mText) {
        mComplete = true;
        unschedule(selSchedule(&TextBox::animateText));
    }
}

void TextBox::showWhole() {
    if (mTextLabel) mTextLabel->setString(mText);
    unschedule(selSchedule(&TextBox::animateText));
    mComplete = true;
}

void TextBox::onTouch() {
    if (!mComplete) {
        showWhole();
        return;
    }
    // Removing the box may release its last other reference, so it is held until this call
    // returns.
    Ref keep(this);
    if (mDelegate) mDelegate->removeTextBox(this);
}

void TextBox::costumeCheck() {
    if (mIronEye) mIronEye->setVisible(false);
    if (mIronBack) mIronBack->setVisible(false);
    if (!strutil::contains(mImagePath, "player") || strutil::contains(mImagePath, "naked")) return;

    DataManager* dm = DataManager::sharedManager();
    const bool upsideDownWorld = dm->getSelectedWorldIndex() == kUpsideDownWorldIndex;
    CostumeSetInfo* costume = dm->getCostumeSetInfo(dm->getSelectedCostumeUid());
    // A worn costume the catalogue no longer has is drawn as the plain ball.
    if (!costume) costume = dm->getCostumeSetInfo("costume.none");
    if (costume) {
        // The plain ball keeps its original picture here and is only flipped; the code replacement
        // below is skipped.
        if (costume->is_none && upsideDownWorld) {
            if (mImage) mImage->setScaleY(-2);
            return;
        }
        for (const char* code : {"01", "02", "03", "04", "05", "06", "07", "08"}) {
            if (!strutil::contains(mImagePath, code)) continue;
            // The first code found wins and the whole path is replaced: with a dialog_prefix of
            // "x_", a path containing "03" becomes "x_03.png".
            mImagePath = costume->dialog_prefix + code + ".png";
            break;
        }
    }
    // Tests the path after any replacement, so a costume picture is flipped only if its new name
    // still contains "player".
    if (mImage) mImage->setScaleY(upsideDownWorld && strutil::contains(mImagePath, "player") ? -2 : 2);
}
