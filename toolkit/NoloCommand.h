#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/nodes/Node.h"

// Finds the first `open` character of the text and the first `close` after
// it. False when either is missing (the outputs are left alone); otherwise
// `out` is what lies strictly between them, `before` (when given) what comes
// before the open character and `after` (when given) what follows the close
// character.
bool extractWrap(std::string& out, const std::string& text, char open, char close, std::string* before = nullptr,
                 std::string* after = nullptr);

// One command of a layout file's command text, "name(param, param)", bound to
// the node it came from. The node is not held: the scene keeps commands on
// their own nodes.
class NoloCommand : public engine::Object {
public:
    static NoloCommand* create(const std::string& name, const std::vector<std::string>& params, engine::Node* node);
    static NoloCommand* create(const std::string& name, engine::Node* node);
    // One "name(params)" piece; null (the piece is rejected) without a "("
    // and a ")" after it. Everything after the first ")" is ignored.
    static NoloCommand* createFromCommandText(const std::string& text, engine::Node* node);

    // The name loses a leading "@"; the parameters are copied.
    bool init(const std::string& name, const std::vector<std::string>& params, engine::Node* node);
    bool init(const std::string& name, engine::Node* node);

    const std::string& getName() const { return name_; }
    const std::vector<std::string>& getParams() const { return params_; }
    std::size_t getParamCount() const { return params_.size(); }
    // "" past the end.
    std::string getParam(std::size_t index) const;
    engine::Node* getNode() const { return node_; }
    void setNode(engine::Node* node) { node_ = node; }

private:
    std::string name_;
    std::vector<std::string> params_;
    engine::Node* node_ = nullptr;
};
