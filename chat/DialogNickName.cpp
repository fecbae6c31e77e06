/*
 * Runs the nick name prompt: entering the scene builds the text field, and the button handlers
 * check what was typed and pass it on. An accepted name goes to the manager delegate first and the
 * host delegate second, since the host may remove the dialog. Rejected input opens a notice,
 * tracked in mNotice until its answer comes back through the delegate methods that take a Node.
 * Field and notice pointers are dropped on exit, so handlers must cope with both being null.
 */
#include "DialogNickName.h"

#include "DataManager.h"
#include "DialogNickNameDelegate.h"
#include "QVChatManager.h"
#include "StringUtil.h"
#include "engine/ui/Scale9Sprite.h"

using namespace engine;

namespace {

constexpr const char* kBlanks = " \n\r\t";
constexpr float kFieldFontSize = 35.f;

std::string localized(const std::string& key) { return DataManager::sharedManager()->getLocalizedString(key); }

}  // namespace

DialogNickName* DialogNickName::create() { return createAutoreleased<DialogNickName>(); }

DialogNickName::~DialogNickName() {
    QVChatManager::Forget(this);
    // The field is still set here only if onExit has not run; detaching keeps a box that outlives
    // the dialog from calling back into it.
    if (mNameField) mNameField->setDelegate(nullptr);
}

void DialogNickName::onEnter() {
    Dialog::onEnter();
    SetTextField();
}

void DialogNickName::onExit() {
    if (mNameField) mNameField->setDelegate(nullptr);
    mNameField = nullptr;
    mNotice = nullptr;
    Dialog::onExit();
}

SelMenuHandler DialogNickName::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onBtnInput", DialogNickName::OnBtnInput);
    LAYOUT_MENU_SELECTOR(this, "onDialogClicked", DialogNickName::OnDialogClicked);
    LAYOUT_MENU_SELECTOR(this, "onClose", DialogNickName::OnClose);
    return nullptr;
}

void DialogNickName::SetTextField() {
    Node* holder = Utils::getChildByTagRecursive(this, kFieldHolderTag);
    // Without a holder there is no field, and the input and OK handlers then do nothing further
    // with a name.
    if (!holder) return;
    Size size;
    // The model node only lends its size, scale included: 200 wide at scale 1.5 gives a field 300
    // wide.
    if (Node* model = Utils::getChildByTagRecursive(this, kFieldModelTag))
        size = Size(model->getContentSize().width * model->getScaleX(),
                    model->getContentSize().height * model->getScaleY());
    EditBox* box = EditBox::create(size, Scale9Sprite::createWithSpriteFrameName("bar.png", Rect()));
    if (!box) return;
    const char* font = Utils::getFontName();
    box->setPosition(Point(0, -11));
    box->setAnchorPoint(Point(0.5f, 1));
    box->setPlaceHolder(localized("str.placeholder.type.nickname"));
    box->setPlaceholderFont(font, kFieldFontSize);
    box->setFont(font, kFieldFontSize);
    box->setPlaceholderFontColor(Color3B::BLACK);
    box->setFontColor(Color3B::BLACK);
    box->setInputMode(EditBox::InputMode::SingleLine);
    box->setKeyboardToolbarAdded(true);
    box->setNoShowAnimation(true);
    box->setMaxLength(kNameLength);
    box->setReturnType(EditBox::ReturnType::Done);
    // Undone in onExit and in the destructor, which must stay paired with this.
    box->setDelegate(this);
    holder->addChild(box);
    mNameField = box;
}

// ---- buttons ----

void DialogNickName::OnBtnInput(Object*) {
    // The keyboard stays shut while a notice is being tracked.
    if (mNameField && !mNotice) mNameField->openKeyboard();
}

void DialogNickName::OnDialogClicked(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    if (!mNameField) return;
    const std::string name = StringUtil::TrimString(mNameField->getText(), kBlanks);
    // The count is taken after trimming, so blanks cannot make up the length: a count of 1 is
    // refused, 2 goes on to the word check.
    if (StringUtil::GetStringCount(name) <= 1) {
        if (!mNotice) ShowNotice("str.chat.msg.user.name.error.tooshort");
        return;
    }
    QVChatManager::SlangInfo& slangs = QVChatManager::GetSlangList();
    // An empty word list skips the search and lets the name through.
    if (!slangs.IsEmpty() && slangs.FindSlang(name)) {
        if (!mNotice) ShowNotice("str.chat.msg.user.name.error.slang");
        return;
    }
    // The host removes the dialog in its answer.
    Ref<DialogNickName> keep(this);
    // The name must reach the manager before either delegate hears of the click, as the host's
    // answer may take the dialog down.
    OnUpdateName(name);
    if (mManagerDelegate) mManagerDelegate->onDialogClicked(this, 0);
    if (mHostDelegate) mHostDelegate->onDialogClicked(this, 0);
}

void DialogNickName::OnClose(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    // Keeps the dialog alive until the handler ends, whether a delegate or the last branch removes
    // it.
    Ref<DialogNickName> keep(this);
    if (mManagerDelegate) mManagerDelegate->onDialogClose(this);
    if (mHostDelegate)
        mHostDelegate->onDialogClose(this);
    else
        removeFromParentAndCleanup(true);
}

void DialogNickName::OnUpdateName(const std::string& name) {
    if (mManagerDelegate) mManagerDelegate->UpdateNickName(name);
}

void DialogNickName::SetNickName(const std::string& text) {
    // Any shortening by the trim means the text held blanks; the field is then emptied so the name
    // has to be typed again.
    if (StringUtil::TrimString(text, kBlanks).size() < text.size()) {
        ShowNotice("str.chat.msg.user.name.filtered");
        if (mNameField) mNameField->setText("");
    }
}

// ---- notices ----

void DialogNickName::ShowNotice(const std::string& key) {
    auto* notice = dynamic_cast<Dialog*>(Utils::readNodeFromLayoutFile("ui/ui_dialog.ccbi", 0, 0));
    if (!notice) return;
    std::string message = localized(key);
    // The localized text may carry a backslash followed by a letter as two characters; these
    // become real line breaks and tabs.
    Utils::replaceAll(message, "\\n", "\n");
    Utils::replaceAll(message, "\\t", "\t");
    notice->setTag(kNoticeTag);
    // Brings the notice's button and close answers back to the handlers below, which clear
    // mNotice.
    notice->mDelegate = this;
    notice->mTitleStr = localized("notice");
    notice->mMsgStr = message;
    notice->mBtnStr = localized("ok");
    notice->setCloseBtnHidden(true);
    addChild(notice, kNoticeZOrder);
    mNotice = notice;
}

void DialogNickName::ForgetNotice(Node* dialog) {
    if (!dialog) return;
    // Removing the child may drop its last other reference, so this one holds it until the
    // function returns.
    Ref<Node> keep(dialog);
    if (dialog == mNotice) mNotice = nullptr;
    // A dialog with another parent is left where it is.
    if (dialog->getParent() == this) removeChild(dialog, true);
}

void DialogNickName::onDialogClicked(Node* dialog, int) {
    if (dialog && dialog->getTag() == kNoticeTag) ForgetNotice(dialog);
}

void DialogNickName::onDialogClose(Node* dialog) { ForgetNotice(dialog); }

// ---- the name field ----

void DialogNickName::editBoxEditingDidBegin(EditBox* box) {
    // Each edit starts from an empty field, so earlier text is not kept.
    if (box) box->setText("");
}

void DialogNickName::editBoxReturn(EditBox* box) {
    if (box && !box->getText().empty()) SetNickName(box->getText());
}
