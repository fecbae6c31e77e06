#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Receives the events of an XML document as the parser reads it.
class SaxDelegate {
public:
    virtual ~SaxDelegate() = default;
    // attributes: name, value, name, value, ..., null.
    virtual void startElement(const char* name, const char** attributes) = 0;
    virtual void endElement(const char* name) = 0;
    // Character data, not NUL-terminated; one run of text may come in
    // several pieces that the delegate joins.
    virtual void textHandler(const char* text, int length) = 0;
};

// An XML event parser (expat). External entities are never fetched.
class SaxParser {
public:
    SaxParser() = default;
    SaxParser(const SaxParser&) = delete;
    SaxParser& operator=(const SaxParser&) = delete;

    // Takes the document encoding ("UTF-8"; also "UTF-16", "ISO-8859-1" and
    // "US-ASCII"). False for any other.
    bool init(const char* encoding);
    void setDelegator(SaxDelegate* delegate) { delegate_ = delegate; }

    // Reads the file through the file utilities and parses it. False when it
    // cannot be read, is not well-formed, or the parser was not initialised.
    bool parse(const std::string& path);
    bool parse(const char* data, std::size_t length);

    // The first error of the last parse ("" when it succeeded).
    const std::string& getError() const { return error_; }

private:
    std::string encoding_;
    bool ready_ = false;
    SaxDelegate* delegate_ = nullptr;
    std::string error_;
};

}  // namespace engine
