/*
 * Turns JSON text into the engine's object tree and the tree back into compact text. Reading first
 * has cJSON parse the whole text and checks the result, then copies it node by node, so a bad text
 * never yields a half-filled dictionary. Writing walks the tree recursively and appends to one
 * shared string, cutting back whatever an unwritable value had already added. One shared converter
 * serves all callers, and each read replaces the fault text of the one before.
 */
#include "JsonTreeConverter.h"

#include <cjson/cJSON.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "BoxedNumber.h"
#include "NullValue.h"
#include "engine/base/Log.h"

using engine::Array;
using engine::Bool;
using engine::Dictionary;
using engine::Object;
using engine::String;

namespace {

// Lets unique_ptr free the cJSON tree, so every early return after parsing releases it.
struct JsonDeleter {
    void operator()(cJSON* json) const { cJSON_Delete(json); }
};

// The first number beyond the double range (read as an infinity), by the
// member or element that holds it; false when there is none.
bool findInfinite(const cJSON* json, std::string& where) {
    // Walks siblings depth first, so the reported place is the direct holder: for
    // {"a":{"b":1e999}} it is "b", not "a". Array elements have no name, hence the null test on
    // the item's string.
    for (const cJSON* item = json->child; item; item = item->next) {
        if (cJSON_IsNumber(item) && !std::isfinite(item->valuedouble)) {
            where = item->string ? "\"" + std::string(item->string) + "\"" : "an array element";
            return true;
        }
        if ((cJSON_IsObject(item) || cJSON_IsArray(item)) && findInfinite(item, where)) return true;
    }
    return false;
}

// Parses the text; null, with the fault, when it does not parse, the root is
// not an object or a number lies beyond the double range.
std::unique_ptr<cJSON, JsonDeleter> parseObject(const char* text, std::string& fault) {
    if (!text) {
        fault = "no text";
        return nullptr;
    }
    std::unique_ptr<cJSON, JsonDeleter> root(cJSON_Parse(text));
    if (!root) {
        // cJSON keeps its error position globally, so it is read straight after the failed parse.
        // The position counts only when it lies at or after the start of the text; otherwise byte
        // 0 is reported.
        const char* at = cJSON_GetErrorPtr();
        fault = "does not parse at byte " + std::to_string(at && at >= text ? at - text : 0);
        return nullptr;
    }
    if (!cJSON_IsObject(root.get())) {
        fault = "the root is not an object";
        return nullptr;
    }
    std::string where;
    if (findInfinite(root.get(), where)) {
        fault = "a number beyond the double range under " + where;
        return nullptr;
    }
    return root;
}

// Picks the first form that fits: 3 gives "3", 3000000000 is beyond int and gives "3000000000",
// 0.5 gives "0.500000" and 0.0000005 gives "5.000000e-07".
void appendNumber(double d, std::string& out) {
    // JSON has no NaN or infinity; null keeps the text loadable.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    // "%.0f" of the largest doubles takes 309 digits.
    char buffer[400];
    // The range test comes first because casting a double outside int's range is undefined.
    if (d >= -2147483648.0 && d <= 2147483647.0 && std::fabs(d - std::trunc(d)) <= DBL_EPSILON) {
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(d));
    } else if (std::fabs(d - std::floor(d)) <= DBL_EPSILON) {
        std::snprintf(buffer, sizeof buffer, "%.0f", d);
    } else if (std::fabs(d) < 1.0e-6 || std::fabs(d) > 1.0e9) {
        std::snprintf(buffer, sizeof buffer, "%e", d);
    } else {
        std::snprintf(buffer, sizeof buffer, "%f", d);
    }
    out += buffer;
}

void appendString(const std::string& text, std::string& out) {
    static const char hex[] = "0123456789abcdef";
    out.push_back('"');
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the
        // control-character test below. As unsigned they reach the plain branch, so UTF-8 text is
        // copied unchanged.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 0xF]);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

}  // namespace

JsonTreeConverter* JsonTreeConverter::sharedConverter() {
    static JsonTreeConverter converter;
    return &converter;
}

Dictionary* JsonTreeConverter::dictionaryFrom(const char* text) {
    // The second argument only selects the other overload. An empty answer may thus be a real {}
    // or a failure; lastFault() tells them apart.
    Dictionary* dictionary = dictionaryFrom(text, nullptr);
    return dictionary ? dictionary : Dictionary::create();
}

Dictionary* JsonTreeConverter::dictionaryFrom(const char* text, Dictionary* /*dictionary*/) {
    // Cleared first because parseObject writes the fault only on failure; an old one would
    // otherwise outlive a good read.
    lastFault_.clear();
    auto root = parseObject(text, lastFault_);
    if (!root) return nullptr;
    Dictionary* dictionary = Dictionary::create();
    convertJsonToDictionary(root.get(), dictionary);
    return dictionary;
}

// Builds the object for one value and, through the two container methods, everything below it.
// What matches no earlier test, JSON null included, becomes a NullValue, so the answer stands for
// a value even when that value is null.
Object* JsonTreeConverter::getJsonObj(const cJSON* json) {
    if (cJSON_IsObject(json)) {
        Dictionary* dictionary = Dictionary::create();
        convertJsonToDictionary(json, dictionary);
        return dictionary;
    }
    if (cJSON_IsArray(json)) {
        Array* array = Array::create();
        convertJsonToArray(json, array);
        return array;
    }
    if (cJSON_IsString(json)) return String::create(json->valuestring ? json->valuestring : "");
    if (cJSON_IsNumber(json)) return BoxedNumber::createWithDouble(json->valuedouble);
    if (cJSON_IsBool(json)) return Bool::create(cJSON_IsTrue(json));
    return NullValue::create();
}

void JsonTreeConverter::convertJsonToDictionary(const cJSON* json, Dictionary* dictionary) {
    for (const cJSON* item = json->child; item; item = item->next)
        dictionary->setObject(getJsonObj(item), item->string ? item->string : "");
}

void JsonTreeConverter::convertJsonToArray(const cJSON* json, Array* array) {
    for (const cJSON* item = json->child; item; item = item->next)
        array->addObject(getJsonObj(item));
}

// A null dictionary is written as an empty object, so the result is always an object's text.
std::string JsonTreeConverter::strFrom(Dictionary* dictionary) {
    std::string out;
    if (!dictionary) {
        out = "{}";
        return out;
    }
    convertDictionaryToJson(dictionary, out);
    return out;
}

// Tries each known kind in turn. A null pointer fails every cast and is left out like an unknown
// kind. The tree must not contain itself, since the recursion has no other end.
bool JsonTreeConverter::getObjJson(Object* object, std::string& out) {
    if (auto* dictionary = dynamic_cast<Dictionary*>(object)) {
        convertDictionaryToJson(dictionary, out);
    } else if (auto* array = dynamic_cast<Array*>(object)) {
        convertArrayToJson(array, out);
    } else if (auto* text = dynamic_cast<String*>(object)) {
        appendString(text->str(), out);
    } else if (auto* number = dynamic_cast<BoxedNumber*>(object)) {
        appendNumber(number->getDoubleValue(), out);
    } else if (auto* flag = dynamic_cast<Bool*>(object)) {
        out += flag->getValue() ? "true" : "false";
    } else if (dynamic_cast<NullValue*>(object)) {
        out += "null";
    } else {
        engine::log(engine::LogLevel::Debug, "JsonTreeConverter", "unrecognized type in the tree, left out");
        return false;
    }
    return true;
}

void JsonTreeConverter::convertDictionaryToJson(Dictionary* dictionary, std::string& out) {
    out.push_back('{');
    bool first = true;
    for (const auto& entry : *dictionary) {
        // Marked before the comma and key, so dropping an unwritable value removes all three. With
        // an unknown kind under "b", the entries a, b, c come out as {"a":1,"c":2}.
        std::size_t mark = out.size();
        if (!first) out.push_back(',');
        appendString(entry.key, out);
        out.push_back(':');
        if (getObjJson(entry.object, out)) {
            // Cleared only after a successful write, so dropping the first entries leaves no
            // leading comma.
            first = false;
        } else {
            out.resize(mark);
        }
    }
    out.push_back('}');
}

void JsonTreeConverter::convertArrayToJson(Array* array, std::string& out) {
    out.push_back('[');
    bool first = true;
    for (Object* element : *array) {
        std::size_t mark = out.size();
        if (!first) out.push_back(',');
        if (getObjJson(element, out)) {
            first = false;
        } else {
            // Later elements move up when one is dropped: [1, unknown, 3] is written as [1,3].
            out.resize(mark);
        }
    }
    out.push_back(']');
}
