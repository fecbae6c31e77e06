/*
 * Reads an XML property list into a tree of Dictionary, Array, Bool and String objects. SaxParser
 * sends element and text events to a PlistBuilder, which keeps the open containers on a stack and
 * puts each finished value into the innermost one. When parsing ends, finish either hands the root
 * dictionary to the caller or says why there is none.
 */
#include "engine/platform/Plist.h"

#include <cstring>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/SaxParser.h"

namespace engine {

namespace {

class PlistBuilder : public SaxDelegate {
public:
    // After a parse that stopped part way, the containers still open each hold a reference taken
    // in open().
    ~PlistBuilder() override {
        for (Frame& f : stack_) safeRelease(f.container);
        safeRelease(root_);
    }

    Dictionary* root() const { return root_; }
    bool tooDeep() const { return tooDeep_; }

    void startElement(const char* name, const char** /*attributes*/) override {
        text_.clear();
        if (tooDeep_) return;
        if (std::strcmp(name, "dict") == 0) {
            open(Dictionary::create());
        } else if (std::strcmp(name, "array") == 0) {
            open(Array::create());
        } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            // These elements carry no text, so the value is stored at the start tag; the end tag
            // adds nothing.
            put(Bool::create(name[0] == 't'));
        }
        collecting_ = isScalar(name) || std::strcmp(name, "key") == 0;
    }

    void endElement(const char* name) override {
        if (tooDeep_) return;
        if (std::strcmp(name, "key") == 0) {
            key_ = text_;
        } else if (isScalar(name)) {
            // Numbers, dates and data stay as text: an integer element holding 5 is stored as the
            // string "5".
            put(String::create(text_));
        } else if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            close();
        }
        collecting_ = false;
        text_.clear();
    }

    void textHandler(const char* text, int length) override {
        // Expat may deliver one run of text in several pieces, so they are appended. Whitespace
        // between elements is ignored because collecting_ is false there.
        if (collecting_) text_.append(text, static_cast<std::size_t>(length));
    }

private:
    struct Frame {
        Object* container;
        std::string key;  // the key this container goes under in its parent
    };

    static bool isScalar(const char* name) {
        return std::strcmp(name, "string") == 0 || std::strcmp(name, "integer") == 0 ||
               std::strcmp(name, "real") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0;
    }

    // The depth is tested before the push, so kMaxDepth nested containers are accepted and one
    // more sets tooDeep_.
    void open(Object* container) {
        // What is read so far is dropped with the builder; nothing more is read.
        if (stack_.size() >= Plist::kMaxDepth) {
            tooDeep_ = true;
            return;
        }
        // This reference belongs to the stack entry until close() or the destructor gives it up.
        container->retain();
        // Keys inside the new container overwrite key_, so the outer one is saved here. With key
        // a, then a dict containing key b, the frame keeps a and close() restores it before
        // storing the dict.
        stack_.push_back({container, key_});
        key_.clear();
    }

    void close() {
        if (stack_.empty()) return;
        Frame f = stack_.back();
        stack_.pop_back();
        key_ = f.key;
        // Elements such as the plist wrapper open no frame, so an empty stack means a top-level
        // container has ended. The first dictionary becomes the root; an array there is released
        // and root_ stays null.
        if (stack_.empty()) {
            if (!root_) {
                if (auto* d = dynamic_cast<Dictionary*>(f.container)) {
                    root_ = d;
                    return;  // keeps the reference
                }
            }
        } else {
            put(f.container);
        }
        f.container->release();
    }

    // A value outside any container is dropped. Clearing the key after use keeps the next value
    // from being stored under it as well.
    void put(Object* value) {
        if (stack_.empty()) return;
        Object* parent = stack_.back().container;
        if (auto* d = dynamic_cast<Dictionary*>(parent)) {
            d->setObject(value, key_);
            key_.clear();
        } else if (auto* a = dynamic_cast<Array*>(parent)) {
            a->addObject(value);
        }
    }

    std::vector<Frame> stack_;
    Dictionary* root_ = nullptr;
    std::string key_;
    std::string text_;
    bool collecting_ = false;
    bool tooDeep_ = false;
};

// The tests for fault run in order of cause: a parse error hides the others, and excess depth
// hides a missing root. fault may be null.
Dictionary* finish(PlistBuilder& builder, bool ok, const std::string& parseError, std::string* fault) {
    Dictionary* root = ok && !builder.tooDeep() ? builder.root() : nullptr;
    if (!root) {
        if (fault) {
            if (!ok)
                *fault = parseError;
            else if (builder.tooDeep())
                *fault = "nested deeper than " + std::to_string(Plist::kMaxDepth) + " levels";
            else
                *fault = "the root is not a dictionary";
        }
        return nullptr;
    }
    // The builder drops its own reference when the caller returns, so the result needs another.
    // Autorelease gives that one up later, so a caller that keeps the dictionary must retain it.
    root->retain();
    root->autorelease();
    return root;
}

}  // namespace

Dictionary* Plist::readDictionary(const std::string& path, std::string* fault) {
    std::vector<unsigned char> bytes;
    if (!FileUtils::getInstance()->getFileData(path, bytes)) {
        if (fault) *fault = "no such file";
        return nullptr;
    }
    return readDictionary(reinterpret_cast<const char*>(bytes.data()), bytes.size(), fault);
}

Dictionary* Plist::readDictionary(const char* data, std::size_t length, std::string* fault) {
    SaxParser parser;
    if (!parser.init("UTF-8")) return nullptr;
    // Must stay alive for the whole parse, since the parser delivers its events straight to it.
    PlistBuilder builder;
    parser.setDelegator(&builder);
    bool ok = parser.parse(data, length);
    return finish(builder, ok, parser.getError(), fault);
}

}  // namespace engine
