#pragma once

#include <string>

// Typed properties that survive restarts, kept by the maker's Java library
// ("kr/co/quenvale/QVGameProperty"). When Java cannot be reached a getter
// answers its failure value (false, "", -1, -1.0), not the caller's default.
class QVGameProperty {
public:
    static QVGameProperty* sharedInstance();
    virtual ~QVGameProperty();

    void setBool(const char* key, bool value);
    void setString(const char* key, std::string value);
    void setInt(const char* key, int value);
    void setDouble(const char* key, double value);

    bool getBool(const char* key, bool defaultValue);
    std::string getString(const char* key, std::string defaultValue);
    int getInt(const char* key, int defaultValue);
    double getDouble(const char* key, double defaultValue);

    // A key prefix; the typed setters and getters do not apply it.
    void setPrivateKey(const char* prefix);
    std::string applyPrivateKey(const char* key);

private:
    QVGameProperty() = default;
    std::string mPrivateKey;
};
