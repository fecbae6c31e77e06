#pragma once

#include <string>
#include <vector>

#include "NoloCommand.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"

// The commands of one command text, in text order.
class NoloCommandSet : public engine::Object {
public:
    static NoloCommandSet* create();
    // "@cmd(a, b);cmd2()": null without a leading "@" (nothing reported) or
    // when no piece makes a command. Rejected pieces are appended, as they
    // stand, to `errors` when it is given.
    static NoloCommandSet* createFromNoloCommandText(const std::string& text, std::vector<std::string>* errors,
                                                     engine::Node* node);

    bool init() { return true; }

    // Null is ignored.
    void add(NoloCommand* command);
    const std::vector<engine::Ref<NoloCommand>>& getCommands() const { return commands_; }
    std::size_t count() const { return commands_.size(); }
    NoloCommand* getCommand(std::size_t index) const { return index < commands_.size() ? commands_[index] : nullptr; }

private:
    std::vector<engine::Ref<NoloCommand>> commands_;
};
