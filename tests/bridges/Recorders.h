/*
 * Provides recording implementations of the bridge listener interfaces for the tests. A callback
 * is turned into one line of text in a Journal owned by the test, so order, arguments and absence
 * can be checked by comparing a list of strings. The recorders hold the Journal by reference,
 * which means it must be declared before them and outlive them. Several recorders may share one
 * Journal, and their lines then show the order across all of them.
 */
#pragma once

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AdmobDelegate.h"
#include "FBDelegate.h"
#include "NativeBridge.h"
#include "QVGameBoard.h"
#include "QVGameContentProxy.h"
#include "QVGameCoupon.h"
#include "QVGameIServiceAPI.h"
#include "QVGameImagePicker.h"
#include "QVGameMediaPlayer.h"
#include "QVGameMsgBox.h"
#include "QVGamePatcher.h"
#include "ShareHelper.h"
#include "TNKDelegate.h"

// Listeners that write down what reached them, one line an answer.
struct Journal {
    std::vector<std::string> lines;
    // The thread that added the latest line. Until the first line it is the default id, which
    // matches no running thread.
    std::thread::id lastThread;
    // There is no lock, so lines must not be added from two threads at once, nor read while
    // another thread adds one.
    void add(const std::string& line) {
        lines.push_back(line);
        lastThread = std::this_thread::get_id();
    }
};

class RecordingPatcherHandler final : public QVGamePatcherHandler {
public:
    explicit RecordingPatcherHandler(Journal& j) : journal(j) {}
    const char* onQVPatcherCheckToBeUpdatedFile(const char* text) override {
        // Appended as a C string, so text must not be null.
        journal.add(std::string("question ") + text);
        // The pointer is handed back as it is, so the text behind it must live until the caller
        // has read it. Tests use literals, or nullptr to try a null answer.
        return answer;
    }
    void onQVPatcherEventPopupClosed(bool closed) override {
        journal.add(std::string("popupClosed ") + (closed ? "true" : "false"));
    }
    void onQVPatcherPatchComplete() override { journal.add("complete"); }
    void onQVPatcherDownloadStatus(float p) override {
        // The number is kept apart from the line, so tests can compare exact floats instead of
        // their printed form.
        percents.push_back(p);
        journal.add("status");
    }
    void onQVPatcherFirstTimeAppInstall() override { journal.add("firstInstall"); }

    Journal& journal;
    // The default reply, which a test may change between two callbacks.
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
        // The space after the flag is written even when error is empty, so a success without a
        // message reads "fbLoginCallback true " with a trailing space.
        journal.add(std::string("fbLoginCallback ") + (ok ? "true " : "false ") + error);
    }
    void fbPostWallCompleted(bool ok) override {
        journal.add(std::string("fbPostWallCompleted ") + (ok ? "true" : "false"));
    }
    void fbUserDetailCallback(bool ok, FacebookUser user) override {
        // Of the user, only the id is recorded. Differences in other fields do not show in the
        // journal.
        journal.add(std::string("fbUserDetailCallback ") + (ok ? "true " : "false ") + user.getFBID());
    }

    Journal& journal;
};

class RecordingShareHandler final : public ShareHelperHandler {
public:
    explicit RecordingShareHandler(Journal& j) : journal(j) {}
    void onShareImageResult(int result) override { journal.add("shareResult " + std::to_string(result)); }

    Journal& journal;
};

// Inline because this header is included by several test sources, which would otherwise each
// define it and clash at link time.
inline std::string yesNo(bool b) { return b ? "true" : "false"; }

class RecordingMsgBoxHandler final : public QVGameMsgBoxHandler {
public:
    explicit RecordingMsgBoxHandler(Journal& j) : journal(j) {}
    void onQVGameMsgBoxResult(int tag, int button) override {
        journal.add("box " + std::to_string(tag) + " " + std::to_string(button));
    }
    void onQVGameMsgInputBoxResult(int tag, int button, std::string text) override {
        // The brackets make an empty text visible: tag 3002, button 1 and no text give "input 3002
        // 1 []".
        journal.add("input " + std::to_string(tag) + " " + std::to_string(button) + " [" + text + "]");
    }

    Journal& journal;
};

// Writes "<name> <url> <first> <second> <state>"; leaves the proxy's list
// when it goes.
class RecordingDownloadHandler final : public QVGameContentProxyHandler {
public:
    RecordingDownloadHandler(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    ~RecordingDownloadHandler() {
        auto* proxy = QVGameContentProxy::sharedInstance();
        // A copy of the list, because removeHandler changes the original while the loop runs. The
        // handler may be listed under several keys, and it is removed from each of them so that
        // the proxy keeps no pointer to it.
        const auto pairs = proxy->getHandlerList();
        for (const auto& p : pairs)
            if (p.second == this) proxy->removeHandler(this, p.first);
    }
    void onQVGameContentProxyDownloadState(const char* url, unsigned long long first, unsigned long long second,
                                           DownloadState state) override {
        // The state is written as its enum number, so reordering the enum changes the expected
        // lines.
        journal.add(name + " " + url + " " + std::to_string(first) + " " + std::to_string(second) + " " +
                    std::to_string(static_cast<int>(state)));
        // Runs after the line is written, so the hook can already see this report. An empty
        // std::function would throw when called, hence the test.
        if (onReport) onReport();
    }

    Journal& journal;
    std::string name;
    // Lets a test act from inside the callback, for example to call the proxy again while it is
    // reporting.
    std::function<void()> onReport;
};

class RecordingServiceHandler final : public QVGameIServiceAPIHandler {
public:
    explicit RecordingServiceHandler(Journal& j) : journal(j) {}
    void onQVGameIServiceAPI_PlayerRegisterToRealm(bool ok, bool created) override {
        // The first word names the callback and the flags follow in parameter order, so a
        // registered player that already existed reads "realm true false".
        journal.add("realm " + yesNo(ok) + " " + yesNo(created));
    }
    void onQVGameIServiceAPI_PlayerGetMetaByKey(bool ok, std::string json) override {
        // The json stands without brackets here, unlike in the event list and the two platform
        // answers, so an empty one leaves a trailing space.
        journal.add("getMeta " + yesNo(ok) + " " + json);
    }
    void onQVGameIServiceAPI_PlayerSetMetaByKey(bool ok) override { journal.add("setMeta " + yesNo(ok)); }
    void onQVGameIServiceAPI_PlayerSetMetaExtensionByKey(bool ok, std::string a, std::string b) override {
        // The two texts are bracketed separately. This shows which of them is empty, as in
        // "setMetaExtension true [] [x]".
        journal.add("setMetaExtension " + yesNo(ok) + " [" + a + "] [" + b + "]");
    }
    void onQVGameIServiceAPI_PlayerClearMetaByKey(bool ok, std::string text) override {
        journal.add("clearMeta " + yesNo(ok) + " [" + text + "]");
    }
    void onQVGameIServiceAPI_Counter(bool ok, std::string key, int value) override {
        // A key "k" with value 5 gives "counter true k 5". The key is not bracketed, so spaces in
        // it would blur the fields.
        journal.add("counter " + yesNo(ok) + " " + key + " " + std::to_string(value));
    }
    void onQVGameIServiceAPI_EventList(bool ok, std::string json) override {
        journal.add("eventList " + yesNo(ok) + " [" + json + "]");
    }
    void onQVGameIServiceAPI_EventApply(bool ok, int a, int b) override {
        journal.add("eventApply " + yesNo(ok) + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void onQVGameIServiceAPI_PlayerRegisterToKakao(bool ok, bool created) override {
        journal.add("kakao " + yesNo(ok) + " " + yesNo(created));
    }
    void onQVGameIServiceAPI_PlayerGetMetaByKakaoId(bool ok, std::string json, std::string extra) override {
        // Starts with a different word than the answer by key and the one for Facebook, so a reply
        // sent to the wrong callback shows up in the journal.
        journal.add("kakaoMeta " + yesNo(ok) + " [" + json + "] [" + extra + "]");
    }
    void onQVGameIServiceAPI_PlayerRegisterToFacebook(bool ok, bool created) override {
        journal.add("facebook " + yesNo(ok) + " " + yesNo(created));
    }
    void onQVGameIServiceAPI_PlayerGetMetaByFacebookId(bool ok, std::string json, std::string extra) override {
        journal.add("facebookMeta " + yesNo(ok) + " [" + json + "] [" + extra + "]");
    }

    Journal& journal;
};

class RecordingCouponHandler final : public QVGameCouponHandler {
public:
    explicit RecordingCouponHandler(Journal& j) : journal(j) {}
    void onCouponRegister(bool ok, const char* message) override {
        // The message is joined as a C string and must not be null, while an empty one reads "[]".
        journal.add("coupon " + yesNo(ok) + " [" + message + "]");
    }
    void onCouponViewClose() override { journal.add("couponClose"); }

    Journal& journal;
};

class RecordingBoardHandler final : public QVGameBoardHandler {
public:
    explicit RecordingBoardHandler(Journal& j) : journal(j) {}
    void onBoardViewClose() override { journal.add("boardClose"); }

    Journal& journal;
};

class RecordingAdmobDelegate final : public AdmobDelegate {
public:
    explicit RecordingAdmobDelegate(Journal& j) : journal(j) {}
    void admobDidDismissScreen(const char* type, int amount) override {
        // The type is bracketed because it may be empty, and it must not be null. A type "coin"
        // with amount 5 gives "reward [coin] 5".
        journal.add(std::string("reward [") + type + "] " + std::to_string(amount));
    }
    void admobStartLoadingAd() override { journal.add("startLoading"); }
    void admobCompleteLoadedAd() override { journal.add("completeLoaded"); }
    void admobCloseAd() override { journal.add("close"); }

    Journal& journal;
};

class RecordingTNKDelegate final : public TNKDelegate {
public:
    explicit RecordingTNKDelegate(Journal& j) : journal(j) {}
    // The callback carries no data, so a test can check only that it came, how often, and where it
    // falls among other lines.
    void onTnkPurchaseItem() override { journal.add("tnkPurchase"); }

    Journal& journal;
};

class RecordingImagePickerHandler final : public QVGameImagePickerHandler {
public:
    RecordingImagePickerHandler(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    // The name tells apart handlers that share a journal, as in "second [/w/chosen.png]". That is
    // how a test sees which of two pickers got an answer.
    void onQVGameImagePickerResult(std::string path) override { journal.add(name + " [" + path + "]"); }

    Journal& journal;
    std::string name;
};

// Declares no destructor, so the clearing of gEventHandler that the media tests expect when a
// recorder is destroyed comes from the base class.
class RecordingMediaPlayerHandler final : public QVGameMediaPlayerEventHandler {
public:
    explicit RecordingMediaPlayerHandler(Journal& j) : journal(j) {}
    // The state stays a plain number, so "playState 3" shows exactly what Java sent.
    void onQVGameMediaPlayerPlayState(int state) override { journal.add("playState " + std::to_string(state)); }

    Journal& journal;
};
