// The data manager's texts: the game data's own texts over the string
// tables of the current language, and the chat's forbidden words.

#include "DataManager.h"
#include "NoloUtil.h"
#include "csv_parser.h"
#include "engine/platform/FileUtils.h"

// Loads tab-separated tables into key-to-text maps and answers text lookups from them.
// readStringTable picks one column from the header row for the current language, then adds that
// column's cell for each row; both tables are loaded through it on demand.
void DataManager::readStringTable(const std::string& file, std::map<std::string, std::string>& table) {
    std::vector<unsigned char> bytes;
    engine::FileUtils::getInstance()->getFileData(file, bytes);

    csv_parser parser;
    parser.initWithBuffer(bytes.data(), static_cast<long>(bytes.size()));
    parser.set_enclosed_char('"', ENCLOSURE_OPTIONAL);
    parser.set_field_term_char('\t');
    parser.set_line_term_char('\n');
    if (!parser.more_rows) return;

    // The key column counts as a cell: the language "id" reads the keys.
    const std::string language = NoloUtil::getCurrentLanguageCode();
    const std::vector<std::string> header = parser.get_row();
    // Column 1, the one after the keys, serves when the header names neither the language nor
    // "en".
    std::size_t english = 1;
    bool hasLanguage = false;
    std::size_t languageColumn = 0;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == "en") {
            english = i;
        } else if (header[i] == language) {
            languageColumn = i;
            hasLanguage = true;
        }
    }
    const std::size_t column = hasLanguage ? languageColumn : english;

    while (parser.more_rows) {
        std::vector<std::string> row = parser.get_row();
        // Skips rows too short for the chosen column; this also guarantees that row[0] exists.
        if (row.size() <= column) continue;
        // emplace keeps the first text when a key is repeated.
        table.emplace(row[0], row[column]);
    }
}

std::string DataManager::getLocalizedString(std::string key) {
    if (!mStringTableLoaded) {
        // Set before reading, so the file is read once even if it yields nothing, and a later
        // language change does not reload it.
        mStringTableLoaded = true;
        readStringTable("game-flingdrop-string.tsv", mStringTable);
    }
    // Game data texts win over the table, and an unknown key comes back as its own text.
    auto game = mGameDataStrings.find(key);
    if (game != mGameDataStrings.end()) return game->second;
    auto table = mStringTable.find(key);
    if (table != mStringTable.end()) return table->second;
    return key;
}

std::map<std::string, std::string>& DataManager::getForbiddenStringTable() {
    // An empty table is read again on the next call.
    if (mForbiddenStringTable.empty()) readStringTable("game-flingdrop-forbidden_string.tsv", mForbiddenStringTable);
    return mForbiddenStringTable;
}
