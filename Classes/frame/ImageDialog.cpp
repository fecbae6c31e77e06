/*
 * Adds two pictures to the shared dialog behaviour and routes its buttons to the image listener.
 * The layout reader binds the sprites through onAssignMember, and the setters work on those bound
 * sprites, so they have an effect only after loading.
 */
#include "ImageDialog.h"

#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {
void showFrame(Sprite* sprite, const std::string& frameName) {
    // Null while the layout has bound no such sprite.
    if (!sprite) return;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(frameName))
        sprite->setDisplayFrame(frame);
}
}  // namespace

ImageDialog* ImageDialog::create() {
    return createAutoreleased<ImageDialog>();
}

void ImageDialog::onEnterTransitionDidFinish() {
    DialogBase::onEnterTransitionDidFinish();
    // No callback: runBounce then runs the bare scaling without a sequence.
    runBounce(1.f, nullptr);
}

bool ImageDialog::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mBgImage", Sprite, mBgImage);
    LAYOUT_MEMBER(this, "mImage", Sprite, mImage);
    // Names other than the two pictures go to the base, which binds the labels and buttons.
    return DialogBase::onAssignMember(target, memberName, node);
}

SelMenuHandler ImageDialog::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onClick", ImageDialog::onClick);
    LAYOUT_MENU_SELECTOR(this, "onClose", ImageDialog::onClose);
    return nullptr;
}

void ImageDialog::setImageFile(const std::string& frameName) {
    showFrame(mImage, frameName);
}

void ImageDialog::setBgImageFile(const std::string& frameName) {
    showFrame(mBgImage, frameName);
}

void ImageDialog::onClick(Object* sender) {
    handleClick(sender, &ImageDialogDelegate::onImageDialogClicked);
}

void ImageDialog::onClose(Object*) {
    handleClose(&ImageDialogDelegate::onImageDialogClose);
}
