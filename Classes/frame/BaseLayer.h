#pragma once

#include <string>

#include "BackBtnHandler.h"
#include "engine/scene/Layer.h"

// Base of every screen layer: takes the back key while shown, keeps the
// running screen layer and the offset of the 1136 x 640 layout in the wide
// view.
class BaseLayer : public engine::Layer, public BackBtnHandler {
public:
    static BaseLayer* getRunningLayer() { return mCurrRunningLayer; }
    static void setRunningLayer(BaseLayer* layer) { mCurrRunningLayer = layer; }
    static void setLayerName(const char* name);
    static const std::string& getCurrLayerName() { return mCurrLayer; }
    static const std::string& getPrevLayerName() { return mPrevLayer; }

    ~BaseLayer() override;
    void onEnter() override;
    void onExit() override;
    // One press reaches the back-key stack once, however many screen layers
    // are on stage.
    void keyBackClicked(const engine::KeyEvent& event) override;
    void onBackBtnClicked() override {}

    const engine::Point& getOffset() const { return mOffset; }

protected:
    engine::Point mOffset;

    static BaseLayer* mCurrRunningLayer;
    static std::string mCurrLayer;
    static std::string mPrevLayer;

private:
    static unsigned long sLastBackSerial;
};

// The offset that centres a layout made for 1136 x 640 in the wide view.
engine::Point wideViewOffset();
