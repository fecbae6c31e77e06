#pragma once

#include <string>

#include "BackBtnHandler.h"
#include "BuilderLoader.h"
#include "QVGameAppLaunch.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Menu.h"

// The partner app's advert over the main menu ("ui/ui_popup_pippet_ko.ccbi"
// or "_en"): an install button that opens the app's store page and a close
// button. While on stage it claims every touch beneath it and answers the
// back key.
class PopupPippet : public engine::Layer,
                    public BackBtnHandler,
                    public engine::SelectorResolver,
                    public engine::MemberAssigner {
public:
    static constexpr int kFirstTouchPriority = -301;
    static constexpr const char* kLayoutFileKo = "ui/ui_popup_pippet_ko.ccbi";
    static constexpr const char* kLayoutFileEn = "ui/ui_popup_pippet_en.ccbi";

    // The partner app: its store, package, URL scheme and store id.
    static const std::string market;
    static const std::string pkgname;
    static const std::string urlscheme;
    static const std::string appid;
    static QVGameAppLaunch::AppLaunchInfo partnerApp();

    static PopupPippet* create();

    void onEnter() override;
    void onExit() override;
    // It registers itself on entering, never through the touch switch.
    void registerWithTouchDispatcher() override {}
    bool touchBegan(engine::Touch* touch) override;

    void onBtnInstall(engine::Object* sender);
    void onBtnClose(engine::Object* sender);
    void onBackBtnClicked() override;

    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    engine::Menu* getMenu() const { return mMenu; }
    int getPopupTouchPriority() const { return mTouchPriority; }

private:
    engine::Ref<engine::Menu> mMenu;
    int mTouchPriority = kFirstTouchPriority;
};

using PopupPippetBuilderLoader = BuilderLoader<PopupPippet>;
