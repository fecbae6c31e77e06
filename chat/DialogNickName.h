#pragma once

#include <string>

#include "Dialog.h"
#include "DialogDelegate.h"
#include "QVBaseObject.h"
#include "engine/ui/EditBox.h"

class DialogNickNameDelegate;

// Asks for the chat nick name the first time the chat is opened: a message
// dialog with a name field. A name is taken when, with its spaces, tabs and
// line breaks removed, it is longer than one character and holds no
// forbidden word; problems show in a notice over the dialog.
class DialogNickName : public Dialog,
                       public QVBaseObject,
                       public DialogDelegate,
                       public engine::EditBoxDelegate,
                       public engine::TextFieldDelegate {
public:
    static constexpr int kNoticeTag = 14002;
    static constexpr int kFieldHolderTag = 14003;
    static constexpr int kFieldModelTag = 14004;
    static constexpr int kNameLength = 12;
    static constexpr int kNoticeZOrder = 100;

    static DialogNickName* create();
    ~DialogNickName() override;

    void onEnter() override;
    void onExit() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;

    // Not owned: the hosting screen and the chat manager.
    void SetNickNameDelegate(DialogNickNameDelegate* host) { mHostDelegate = host; }
    void SetManagerDelegate(DialogNickNameDelegate* manager) { mManagerDelegate = manager; }

    // The name area, the OK button and the close button (the back key too).
    void OnBtnInput(engine::Object* sender);
    void OnDialogClicked(engine::Object* sender);
    void OnClose(engine::Object* sender);
    void OnUpdateName(const std::string& name);
    // The return key's check: a name typed with spaces or line breaks.
    void SetNickName(const std::string& text);

    // Dialog's own handlers lead to the ones above.
    void onDialogClicked(engine::Object* sender) override { OnDialogClicked(sender); }
    void onDialogClose(engine::Object* sender) override { OnClose(sender); }
    // The notices report here.
    void onDialogClicked(engine::Node* dialog, int button) override;
    void onDialogClose(engine::Node* dialog) override;

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxReturn(engine::EditBox* box) override;

    engine::EditBox* GetNameField() const { return mNameField; }
    Dialog* GetNotice() const { return mNotice; }

private:
    void SetTextField();
    void ShowNotice(const std::string& key);
    void ForgetNotice(engine::Node* dialog);

    DialogNickNameDelegate* mHostDelegate = nullptr;
    DialogNickNameDelegate* mManagerDelegate = nullptr;
    engine::Ref<engine::EditBox> mNameField;
    Dialog* mNotice = nullptr;
};

using DialogNickNameBuilderLoader = BuilderLoader<DialogNickName, engine::NodeLoader>;
