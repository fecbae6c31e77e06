/*
 * Puts a logging layer between an engine base class and a test, so that lifecycle calls can be
 * compared as one ordered list of strings. Objects created with the same Journal append to the
 * same list, which makes the order across a parent and its children visible as well.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/scene/Scene.h"

// Nodes and scenes that write their lifecycle calls into a shared journal as
// "<name>.<call>".
struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    void clear() { lines.clear(); }
};

template <typename Base>
class Recording : public Base {
public:
    static Recording* create(Journal* journal, const std::string& name) {
        auto* r = new Recording();
        r->init();
        // Set after init(), so init() must not reach a logging override: journal_ is still null
        // there.
        r->journal_ = journal;
        r->name_ = name;
        r->autorelease();
        return r;
    }
    void onEnter() override {
        // Enter calls log after Base and exit calls before it, so children come first on the way
        // in and last on the way out.
        Base::onEnter();
        journal_->add(name_ + ".onEnter");
    }
    void onEnterTransitionDidFinish() override {
        Base::onEnterTransitionDidFinish();
        journal_->add(name_ + ".onEnterTransitionDidFinish");
    }
    void onExitTransitionDidStart() override {
        journal_->add(name_ + ".onExitTransitionDidStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        journal_->add(name_ + ".onExit");
        Base::onExit();
    }
    void cleanup() override {
        journal_->add(name_ + ".cleanup");
        Base::cleanup();
    }
    void tick(float) { journal_->add(name_ + ".tick"); }

    // Not owned; the journal must outlive the object.
    Journal* journal_ = nullptr;
    std::string name_;
};

using RecNode = Recording<engine::Node>;
using RecScene = Recording<engine::Scene>;
