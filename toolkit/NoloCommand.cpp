/*
 * Parses command text such as "@move( 3, ,x)" into a name and parameters: the brackets are split
 * off first, then the commas, and init drops the "@". This one gives "move" with "3", "" and "x".
 */
#include "NoloCommand.h"

#include "strutil.h"

bool extractWrap(std::string& out, const std::string& text, char open, char close, std::string* before,
                 std::string* after) {
    const std::size_t from = text.find(open);
    if (from == std::string::npos) return false;
    // Takes the nearest closing character, so brackets do not nest: "a(b(c)d)" gives "b(c".
    const std::size_t to = text.find(close, from + 1);
    if (to == std::string::npos) return false;
    // Written before the other parts are cut from text, so out must not be the same string as
    // text.
    out = text.substr(from + 1, to - from - 1);
    if (before) *before = text.substr(0, from);
    if (after) *after = text.substr(to + 1);
    return true;
}

NoloCommand* NoloCommand::create(const std::string& name, const std::vector<std::string>& params, engine::Node* node) {
    return engine::createAutoreleased<NoloCommand>(name, params, node);
}

NoloCommand* NoloCommand::create(const std::string& name, engine::Node* node) {
    return engine::createAutoreleased<NoloCommand>(name, node);
}

NoloCommand* NoloCommand::createFromCommandText(const std::string& text, engine::Node* node) {
    std::string paramText;
    std::string name;
    if (!extractWrap(paramText, text, '(', ')', &name)) return nullptr;
    std::vector<std::string> params = strutil::split(paramText, ",");
    // A blank-only parameter stays, as "": only empty pieces are dropped.
    for (std::string& p : params)
        p = strutil::trim(p);
    return create(strutil::trim(name), params, node);
}

bool NoloCommand::init(const std::string& name, const std::vector<std::string>& params, engine::Node* node) {
    // Only one leading "@" is removed.
    name_ = strutil::startsWith(name, "@") ? name.substr(1) : name;
    params_ = params;
    node_ = node;
    return true;
}

bool NoloCommand::init(const std::string& name, engine::Node* node) {
    return init(name, {}, node);
}

std::string NoloCommand::getParam(std::size_t index) const {
    // An index past the end reads as "", just like a blank parameter.
    return index < params_.size() ? params_[index] : std::string();
}
