#pragma once

#include <string>
#include <thread>
#include <vector>

#include "FBDelegate.h"
#include "NativeBridge.h"
#include "QVGamePatcher.h"
#include "ShareHelper.h"

// Listeners that write down what reached them, one line an answer.
struct Journal {
    std::vector<std::string> lines;
    std::thread::id lastThread;
    void add(const std::string& line) {
        lines.push_back(line);
        lastThread = std::this_thread::get_id();
    }
};

class RecordingPatcherHandler final : public QVGamePatcherHandler {
public:
    explicit RecordingPatcherHandler(Journal& j) : journal(j) {}
    const char* onQVPatcherCheckToBeUpdatedFile(const char* text) override {
        journal.add(std::string("question ") + text);
        return answer;
    }
    void onQVPatcherEventPopupClosed(bool closed) override {
        journal.add(std::string("popupClosed ") + (closed ? "true" : "false"));
    }
    void onQVPatcherPatchComplete() override { journal.add("complete"); }
    void onQVPatcherDownloadStatus(float p) override {
        percents.push_back(p);
        journal.add("status");
    }
    void onQVPatcherFirstTimeAppInstall() override { journal.add("firstInstall"); }

    Journal& journal;
    const char* answer = "[]";
    std::vector<float> percents;
};

class RecordingBridgeDelegate final : public NativeBridgeDelegate {
public:
    explicit RecordingBridgeDelegate(Journal& j) : journal(j) {}
    void confirmPermissions(bool granted) override {
        journal.add(std::string("confirmPermissions ") + (granted ? "true" : "false"));
    }
    void onCloseATTPopup() override { journal.add("onCloseATTPopup"); }
    void onEligibleAllContents(bool eligible) override {
        journal.add(std::string("onEligibleAllContents ") + (eligible ? "true" : "false"));
    }
    void onRequestSocialWarn() override { journal.add("onRequestSocialWarn"); }

    Journal& journal;
};

class RecordingFBDelegate final : public FBDelegate {
public:
    explicit RecordingFBDelegate(Journal& j) : journal(j) {}
    void fbLoginCallback(bool ok, const std::string& error) override {
        journal.add(std::string("fbLoginCallback ") + (ok ? "true " : "false ") + error);
    }
    void fbPostWallCompleted(bool ok) override {
        journal.add(std::string("fbPostWallCompleted ") + (ok ? "true" : "false"));
    }

    Journal& journal;
};

class RecordingShareHandler final : public ShareHelperHandler {
public:
    explicit RecordingShareHandler(Journal& j) : journal(j) {}
    void onShareImageResult(int result) override { journal.add("shareResult " + std::to_string(result)); }

    Journal& journal;
};
