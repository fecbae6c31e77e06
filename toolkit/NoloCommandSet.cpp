/*
 * Turns command text into an ordered set: the text is trimmed, its leading "@" is cut off, and the
 * rest is split at semicolons and parsed piece by piece.
 */
#include "NoloCommandSet.h"

#include "strutil.h"

NoloCommandSet* NoloCommandSet::create() {
    return engine::createAutoreleased<NoloCommandSet>();
}

NoloCommandSet* NoloCommandSet::createFromNoloCommandText(const std::string& text, std::vector<std::string>* errors,
                                                          engine::Node* node) {
    const std::string trimmed = strutil::trim(text);
    if (!strutil::startsWith(trimmed, "@")) return nullptr;
    NoloCommandSet* set = nullptr;
    for (const std::string& piece : strutil::split(trimmed.substr(1), ";")) {
        NoloCommand* command = NoloCommand::createFromCommandText(piece, node);
        if (!command) {
            if (errors) errors->push_back(piece);
            continue;
        }
        // Made only at the first valid command, so a text whose pieces all fail returns null.
        // "@a(1);b;c()" gives two commands and the error "b".
        if (!set) set = create();
        set->add(command);
    }
    return set;
}

void NoloCommandSet::add(NoloCommand* command) {
    if (command) commands_.emplace_back(command);
}
