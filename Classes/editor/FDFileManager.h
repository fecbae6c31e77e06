#pragma once

#include <string>
#include <vector>

#include "MapData.h"
#include "QVGameMsgBox.h"
#include "engine/base/Ref.h"

// The level editor's map files: one compact JSON object per map, members "0"
// to "259", named by the typed name and ".dat" directly in the writable
// directory. Asks for names and before writing over a file, writes, renames,
// lists and reads maps. One process-wide object, the listener of its own
// boxes.
class FDFileManager : public QVGameMsgBoxHandler {
public:
    static FDFileManager* sharedInstance();

    // Asks for a name to save the map under.
    void onSaveClick(const std::vector<MapData*>& map);
    // Asks for the name to give the file.
    void onRenameClick(const std::string& name);
    // Writes the map, asking first when the file exists.
    void saveDataToFile(const std::vector<MapData*>& map, const std::string& name);
    // Renames, asking first when the new name exists.
    void renameDataFile(const std::string& oldName, const std::string& newName);
    bool existSavedFile(const std::string& name);
    // Replaces the file whole, or leaves it as it was (box "파일 저장 실패").
    bool writeToFile(const std::vector<MapData*>& map, const std::string& name);
    void renameFile(const std::string& from, const std::string& to);
    // The 260 cells of the file, each held once for the caller (unloadData
    // releases them); empty when the file cannot be read.
    std::vector<MapData*> loadData(const std::string& name);
    void unloadData(const std::vector<MapData*>& map);
    // The saved maps, sorted byte-wise.
    std::vector<std::string> getFileList();

    void onQVGameMsgBoxResult(int id, int button) override;
    void onQVGameMsgInputBoxResult(int id, int button, std::string text) override;

    // The map a file's text gives: 260 cells, each member that is an object
    // at the position its name's leading digits give (none: 0; outside
    // 0..259: ignored); empty cells elsewhere and for text that does not
    // parse.
    static std::vector<engine::Ref<MapData>> readMapText(const std::string& text);
    // The file's text for these cells: member "%d" per cell with all its keys.
    static std::string mapTextFrom(const std::vector<MapData*>& map);
    // A name that stays one file directly inside the writable directory.
    static bool isSafeFileName(const std::string& name);
    // Files of the game's own in the writable directory, which no typed
    // name may reach.
    static const std::vector<std::string>& gameFileNames();
    // Where a write goes before it is renamed over the map's file.
    static constexpr const char* kTempFileName = "fdmap.tmp";

private:
    friend class FDFileManagerTestAccess;
    FDFileManager() = default;
    virtual ~FDFileManager() = default;

    // A typed text the save and rename boxes accept.
    static bool isAcceptedText(const std::string& text);
    void showNotice(int id, const char* message);
    void setPendingMap(const std::vector<MapData*>& map);
    std::vector<MapData*> pendingMap() const;

    std::string mOldName;
    // Held from the prompt to its answer, so an answer after the editor has
    // gone still writes live cells.
    std::vector<engine::Ref<MapData>> mPendingMap;
    std::string mNewName;
    std::string mSaveName;
};
