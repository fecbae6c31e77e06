#pragma once

// Usage events for the maker's web log ("kr/co/quenvale/QVGameWebLog"): a name
// with text key-value pairs, handed to Java one pair at a time, then sent.
class QVGameWebLog {
public:
    static QVGameWebLog* sharedInstance();
    virtual ~QVGameWebLog();

    // log(event, key1, value1, key2, value2, ..., nullptr). Every value is a
    // text; a key without a value is dropped.
    void log(const char* event, ...) __attribute__((sentinel));

private:
    QVGameWebLog() = default;
};
