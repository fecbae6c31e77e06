#pragma once

#include <map>
#include <memory>
#include <string>

// A table of localised texts read from XML: a base file, then beside it the
// file of one language ("strings.xml" and "ko" give "strings-ko.xml"), whose
// entries replace those of the base file. Entries are added or replaced,
// never removed.
class NoloLocalizedString {
public:
    NoloLocalizedString() = default;
    virtual ~NoloLocalizedString();

    // Made empty on first use and never freed.
    static NoloLocalizedString* sharedInstance();
    // A new table loaded with loadXml; the caller owns it.
    static std::unique_ptr<NoloLocalizedString> createFromXml(const std::string& path, const char* languageCode);

    // A null code means the current language (NoloUtil); an empty one reads
    // the base file only, as does a path without a full stop.
    void loadXml(const std::string& path, const char* languageCode);
    // Owned by the table; null when the key has no entry.
    const char* getString(const std::string& key) const;

private:
    // Adds the file's entries; a file that cannot be read or parsed adds none.
    void loadFile(const std::string& path);

    std::map<std::string, std::string> mDict;
};
