#pragma once

#include <string>

#include "AgitShareDialogDelegate.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"

// The kind of a room share.
enum AgitShareType {
    SHARE_NEW_VISITOR = 0,
    SHARE_NEW_GIFT = 1,
    SHARE_PHOTO = 2,
    SHARE_GIFT = 3,
};

// The room's share dialog ("ui/ui_myroom_share.ccbi"). Interim: it keeps
// what it is asked to share, tags itself on entering so that the back key
// finds it, and its close button removes it; the dialog with its picture,
// texts and share targets replaces it.
class AgitShareDialog : public engine::ColoredNode, public engine::SelectorResolver {
public:
    static constexpr int kTag = 9876;

    static AgitShareDialog* create() { return engine::createAutoreleased<AgitShareDialog>(); }

    void onEnter() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    void onClose(engine::Object* sender);

    void setUid(std::string uid) { mUid = std::move(uid); }
    const std::string& getUid() const { return mUid; }
    void setDialogType(AgitShareType type) { mDialogType = type; }
    AgitShareType getDialogType() const { return mDialogType; }
    void setFilePath(std::string path) { mFilePath = std::move(path); }
    const std::string& getFilePath() const { return mFilePath; }

    // Not owned; set by the creator.
    AgitShareDialogDelegate* delegate = nullptr;

private:
    std::string mUid;
    AgitShareType mDialogType = SHARE_NEW_VISITOR;
    std::string mFilePath;
};
