#pragma once

#include <string>

#include "engine/base/Containers.h"

struct cJSON;

// JSON text to the engine's object tree and back. Objects become dictionaries
// (members in text order), arrays arrays, strings strings, numbers
// BoxedNumbers, true/false Bools and null NullValues. Writing is compact and
// gives numbers in one of four forms so integers read back as integers.
class JsonTreeConverter {
public:
    static JsonTreeConverter* sharedConverter();

    // A new autoreleased dictionary from the root object; an empty one when
    // the text does not parse or its root is not an object.
    engine::Dictionary* dictionaryFrom(const char* text);
    // The same, but null when the text does not parse or its root is not an
    // object. Callers pass a null dictionary; the answer is always new.
    engine::Dictionary* dictionaryFrom(const char* text, engine::Dictionary* dictionary);

    // Why the last read answered null ("" after one that succeeded), for the
    // caller's log line: where the text stops parsing, a root that is not an
    // object, or a number beyond the double range (which would not survive
    // writing and reading again).
    const std::string& lastFault() const { return lastFault_; }

    // Compact JSON text of the tree. Objects of other kinds are left out and
    // logged; NaN and infinities are written as null.
    std::string strFrom(engine::Dictionary* dictionary);

    JsonTreeConverter(const JsonTreeConverter&) = delete;
    JsonTreeConverter& operator=(const JsonTreeConverter&) = delete;

private:
    JsonTreeConverter() = default;

    engine::Object* getJsonObj(const cJSON* json);
    void convertJsonToDictionary(const cJSON* json, engine::Dictionary* dictionary);
    void convertJsonToArray(const cJSON* json, engine::Array* array);

    // Appends one value; false (nothing appended) for an unknown kind.
    bool getObjJson(engine::Object* object, std::string& out);
    void convertDictionaryToJson(engine::Dictionary* dictionary, std::string& out);
    void convertArrayToJson(engine::Array* array, std::string& out);

    std::string lastFault_;
};
