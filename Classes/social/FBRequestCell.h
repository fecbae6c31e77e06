/*
 * Declares a row that is both a node and the receiver of its own layout members. It holds
 * references to the assigned sprites and labels, and keeps the sender id and the check state
 * itself, so both can be read whether or not the layout supplied any node.
 */
#pragma once

#include <string>

#include "BuilderLoader.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"

// A row of the incoming requests ("ui/ui_cell_fb_request.ccbi"): the
// sender's picture and name, the message, an icon and a check mark.
class FBRequestCell : public engine::ColoredNode, public engine::MemberAssigner {
public:
    static FBRequestCell* create();
    ~FBRequestCell() override;
    bool init() override { return ColoredNode::init(); }
    void onEnter() override;
    void onExit() override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    // Stores the id only; the picture is asked for each time the row enters, so set the id first.
    void setFBID(std::string fbId) { mSenderId = std::move(fbId); }
    std::string getFBID() const { return mSenderId; }
    // Has no effect here; setSenderName writes the visible name.
    void setName(std::string name);
    void setSenderName(std::string name);
    void setMessage(std::string message);
    void setIconImage(std::string frameName);
    void setSenderPhoto(std::string path);
    void setPhoto(std::string path);
    void setDefaultPhoto();
    void setChecked(bool checked);
    void toggleChecked();
    bool isSelected() const { return mSelected; }
    void onHighlight();
    void onUnHighlight();

    engine::Sprite* getCheckImage() const { return mCheckImage; }
    engine::Sprite* getSenderPhoto() const { return mSenderPhoto; }
    engine::Sprite* getIconImage() const { return mIconImage; }
    engine::LabelTTF* getSenderNameLabel() const { return mSenderNameLabel; }
    engine::LabelTTF* getMessageLabel() const { return mMessageLabel; }

private:
    // Each of these stays null until onAssignMember receives the node of that name, so the getters
    // can return null.
    engine::Ref<engine::Sprite> mCheckImage;
    engine::Ref<engine::Sprite> mSenderPhoto;
    engine::Ref<engine::Sprite> mIconImage;
    engine::Ref<engine::LabelTTF> mSenderNameLabel;
    engine::Ref<engine::LabelTTF> mMessageLabel;
    std::string mSenderId;
    // The true check state; the check image only mirrors it and may be absent.
    bool mSelected = false;
};

using FBRequestCellBuilderLoader = BuilderLoader<FBRequestCell, engine::NodeLoader>;
