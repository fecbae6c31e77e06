#pragma once

#include <string>
#include <vector>

namespace engine {

// The platform's plain alert: a title, a message and one button; no answer
// comes back. On the host it is recorded (and logged) so tests can read it.
class Alert {
public:
    struct Shown {
        std::string title;
        std::string message;
    };

    static void show(const std::string& message, const std::string& title);

    static std::vector<Shown> shown();
    static void clear();
};

}  // namespace engine
