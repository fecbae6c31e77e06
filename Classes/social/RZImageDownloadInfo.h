#pragma once

#include <string>

namespace engine {
class Node;
class Object;
}  // namespace engine

// Called once a picture download has ended: (address, ok).
using RZImageDownloadCallback = void (engine::Object::*)(const char* url, bool ok);

// One request of a picture download. With the address, the owner names the
// request when it is withdrawn.
struct RZImageDownloadInfo {
    engine::Node* owner = nullptr;
    std::string url;
    engine::Object* target = nullptr;
    RZImageDownloadCallback callback = nullptr;
};
