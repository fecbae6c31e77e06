/*
 * Logs what the client is told and lets a test play the server: on() stores handlers, and the fire
 * functions run them after the listener until detach() drops both.
 */
#include "support/FakeSocketIoClient.h"

namespace testsupport {

void FakeSocketIoClient::on(const std::string& event, const void* owner, engine::SocketIoHandler handler) {
    calls_.push_back("on(" + event + ")");
    handlers_.add(event, owner, std::move(handler));
}

void FakeSocketIoClient::off(const std::string& event, const void* owner) {
    calls_.push_back("off(" + event + ")");
    handlers_.remove(event, owner);
}

void FakeSocketIoClient::emit(const std::string& event, const std::string& argJson) {
    calls_.push_back("emit(" + event + "," + argJson + ")");
    emitted_.emplace_back(event, argJson);
}

void FakeSocketIoClient::disconnect() {
    calls_.push_back("disconnect()");
    // Only the flag changes here; nobody hears of a close until the test calls fireClose().
    open_.store(false);
}

void FakeSocketIoClient::detach() {
    calls_.push_back("detach()");
    detached_ = true;
    listener_ = nullptr;
    // With listener and handlers gone, later fire calls reach nobody, though they still change the
    // open flag.
    handlers_.clear();
}

void FakeSocketIoClient::fireOpen() {
    open_.store(true);
    if (listener_) listener_->onConnect(this);
    // If the listener detached the client in onConnect, the handlers are already cleared here.
    handlers_.fire(this, "open", std::string());
}

void FakeSocketIoClient::fireClose() {
    open_.store(false);
    if (listener_) listener_->onClose(this);
    handlers_.fire(this, "close", std::string());
}

void FakeSocketIoClient::fireError(const std::string& text) {
    open_.store(false);
    if (listener_) listener_->onError(this, text);
    handlers_.fire(this, "error", text);
}

void FakeSocketIoClient::fireMessage(const std::string& text) {
    if (listener_) listener_->onMessage(this, text);
}

}  // namespace testsupport
