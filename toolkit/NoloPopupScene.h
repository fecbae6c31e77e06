#pragma once

#include <string>
#include <vector>

#include "NoloScene.h"
#include "engine/base/Ref.h"

// A NoloScene shown as a child of another node (the running scene unless
// told otherwise). While it is on stage, every object beneath it that takes
// touches or keys and had them on is switched off, and exactly those are
// switched back on when it goes. The back key closes it.
class NoloPopupScene : public NoloScene {
public:
    // The default configuration: touches and keys beneath are switched off.
    static NoloPopupScene* create();
    // Null when the file cannot be read.
    static NoloPopupScene* create(const std::string& file, int mode);

    NoloPopupScene();
    ~NoloPopupScene() override;

    bool init() override;
    virtual bool initWithConfig(bool disableTouches, bool disableKeypad);
    // A null parent means the running scene.
    virtual void showPopup(engine::Node* parent, int z);
    // Removes the popup from its parent, cleaning it up.
    virtual void closePopup();
    void keyBackClicked(const engine::KeyEvent& event) override;

    void releaseBackupTouchableAndKeypadable();

    void onEnter() override;
    void onExit() override;

    engine::Node* getPopupParent() const { return popupParent; }

protected:
    engine::Node* popupParent = nullptr;  // not held
    bool disableTouchesBeneath = true;
    bool disableKeypadBeneath = true;
    std::vector<engine::Ref<engine::Node>> backupTouchables;
    std::vector<engine::Ref<engine::Node>> backupKeypadables;
};
