/*
 * Moves editor maps between memory and files, with message boxes in front of a save or rename. A
 * save click holds the cells and asks for a name; the typed text returns through the input-box
 * callback, gains its extension, and goes either straight to the write or through an overwrite
 * question answered in the other callback. Between a box and its answer the state lives in the
 * pending map and the kept names, so a new prompt replaces what an earlier one of its kind left.
 * Writing and reading share one text form, keyed by cell index.
 */
#include "FDFileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CreateMapLayer.h"
#include "JsonTreeConverter.h"
#include "MsgBoxId.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

using engine::Ref;

namespace {

constexpr const char* kTag = "FDFileManager";
constexpr const char* kExtension = ".dat";

// Plain concatenation: the directory text has to end in its separator, and the name is not checked
// here, so callers test it with isSafeFileName before they touch the file.
std::string writablePathOf(const std::string& name) {
    return engine::FileUtils::getInstance()->getWritablePath() + name;
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Writes every byte, going on after interruptions.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text. If 4096 of 10000 bytes went out, the next call
        // starts at byte 4096 and asks for the other 5904.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The cell position a member name gives: its leading digits, read without
// overflow; -1 beyond the map.
int positionOf(const std::string& member) {
    int position = 0;
    for (char c : member) {
        if (c < '0' || c > '9') break;
        position = position * 10 + (c - '0');
        // Tested after each digit, so with 260 cells the value never passes 259 * 10 + 9 = 2599,
        // however long the name. "12a" gives 12, "abc" gives 0 and "260" gives -1.
        if (position >= GRID_CELL_COUNT) return -1;
    }
    return position;
}

}  // namespace

FDFileManager* FDFileManager::sharedInstance() {
    // Made once and never freed.
    static FDFileManager* instance = new FDFileManager();
    return instance;
}

// ---- names ----

bool FDFileManager::isSafeFileName(const std::string& name) {
    // Separators and ".." could lead out of the directory. A NUL would end the path early at
    // c_str(), so the file opened would not be the name tested. The ".." test is broad: "a..b" is
    // refused too.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos && name.find("..") == std::string::npos;
}

const std::vector<std::string>& FDFileManager::gameFileNames() {
    // The key-value store, the old save file, the photo folder and the
    // editor's own temporary file.
    static const std::vector<std::string> names = {"UserDefault.kv", "userdata.sav", "Tumbleroo", kTempFileName};
    return names;
}

bool FDFileManager::isAcceptedText(const std::string& text) {
    // The extension goes on before the test because the join can itself form "..": the text "a."
    // becomes "a..dat" and is refused. An empty text would pass as ".dat", which is why the
    // callers test for it separately.
    const std::string name = text + kExtension;
    if (!isSafeFileName(name)) return false;
    const auto& own = gameFileNames();
    return std::find(own.begin(), own.end(), name) == own.end();
}

void FDFileManager::showNotice(int id, const char* message) {
    QVGameMsgBox::sharedInstance()->show(this, id, nullptr, message, "확인", nullptr);
}

void FDFileManager::setPendingMap(const std::vector<MapData*>& map) {
    // Held before the old list goes: the two may share cells.
    std::vector<Ref<MapData>> kept(map.begin(), map.end());
    mPendingMap = std::move(kept);
}

// The pointers are borrowed from mPendingMap and take no hold of their own, so they are good only
// while the pending map keeps those cells.
std::vector<MapData*> FDFileManager::pendingMap() const {
    return std::vector<MapData*>(mPendingMap.begin(), mPendingMap.end());
}

// ---- boxes ----

void FDFileManager::onSaveClick(const std::vector<MapData*>& map) {
    setPendingMap(map);
    QVGameMsgBox::sharedInstance()->showInputBox(this, MSGBOX_SAVE_INPUT, nullptr, "저장할 파일명을 입력하세요.",
                                                 "취소", "확인", nullptr);
}

void FDFileManager::onRenameClick(const std::string& name) {
    mOldName = name;
    QVGameMsgBox::sharedInstance()->showInputBox(this, MSGBOX_RENAME_INPUT, nullptr, "새로운 파일명을 입력하세요.",
                                                 "취소", "확인", nullptr);
}

// The map and name are stored before the question because the overwrite answer arrives later, in
// onQVGameMsgBoxResult, and carries only a box id and a button.
void FDFileManager::saveDataToFile(const std::vector<MapData*>& map, const std::string& name) {
    setPendingMap(map);
    mSaveName = name;
    if (existSavedFile(name)) {
        const std::string message = Utils::stringFormat("동일한 파일명이 존재합니다(%s). 덮어쓰겠습니까? ", name.c_str());
        QVGameMsgBox::sharedInstance()->show(this, MSGBOX_SAVE_OVERWRITE, nullptr, message.c_str(), "취소", "덮어쓰기",
                                             "다른이름으로 저장", nullptr);
        return;
    }
    writeToFile(map, name);
}

// An unsafe new name counts as not existing in existSavedFile, so it skips the question and
// reaches renameFile, which refuses it with a notice.
void FDFileManager::renameDataFile(const std::string& oldName, const std::string& newName) {
    mOldName = oldName;
    mNewName = newName;
    if (existSavedFile(newName)) {
        const std::string message =
            Utils::stringFormat("동일한 파일명이 존재합니다(%s). 덮어쓰겠습니까? ", newName.c_str());
        QVGameMsgBox::sharedInstance()->show(this, MSGBOX_RENAME_OVERWRITE, nullptr, message.c_str(), "취소",
                                             "덮어쓰기", "다른이름으로 저장", nullptr);
        return;
    }
    renameFile(oldName, newName);
}

void FDFileManager::onQVGameMsgInputBoxResult(int id, int button, std::string text) {
    // Buttons count from 0 in the order of their labels, so 1 is the confirming button of both
    // input boxes; any other answer drops the request.
    if (button != 1) return;
    if (id == MSGBOX_SAVE_INPUT) {
        if (text.empty() || !isAcceptedText(text)) {
            showNotice(MSGBOX_SAVE_EMPTY_NAME, "파일명을 입력하세요!");
            return;
        }
        saveDataToFile(pendingMap(), text + kExtension);
    } else if (id == MSGBOX_RENAME_INPUT) {
        if (text.empty() || !isAcceptedText(text)) {
            showNotice(MSGBOX_FILE_NOTICE, "파일명을 입력하세요!");
            return;
        }
        const std::string name = text + kExtension;
        // renameFile deletes an existing target before it renames, so the file's own name has to
        // stop here; going on would delete the very map being renamed.
        if (name == mOldName) {
            showNotice(MSGBOX_FILE_NOTICE, "같은 파일 이름입니다. ");
            return;
        }
        renameDataFile(mOldName, name);
    }
}

// Button 1 overwrites with the state kept at the prompt, button 2 asks for another name and so
// starts the round again, and any other button leaves the files alone.
void FDFileManager::onQVGameMsgBoxResult(int id, int button) {
    if (id == MSGBOX_SAVE_OVERWRITE) {
        if (button == 1) {
            writeToFile(pendingMap(), mSaveName);
        } else if (button == 2) {
            onSaveClick(pendingMap());
        }
    } else if (id == MSGBOX_RENAME_OVERWRITE) {
        if (button == 1) {
            renameFile(mOldName, mNewName);
        } else if (button == 2) {
            onRenameClick(mOldName);
        }
    }
}

// ---- files ----

bool FDFileManager::existSavedFile(const std::string& name) {
    if (!isSafeFileName(name)) {
        engine::log(engine::LogLevel::Warn, kTag, "refused file name");
        return false;
    }
    return ::access(writablePathOf(name).c_str(), F_OK) == 0;
}

// Each cell is copied into a fresh MapData, so the caller's cells are not changed. A null entry is
// written as an OBJ_NONE cell, which keeps every index present; the index is the member name that
// positionOf turns back into a position.
std::string FDFileManager::mapTextFrom(const std::vector<MapData*>& map) {
    Ref<engine::Dictionary> root(engine::Dictionary::create());
    for (std::size_t i = 0; i < map.size(); ++i) {
        Ref<MapData> cell(MapData::create());
        if (map[i]) {
            cell->addEntriesFrom(map[i]);
        } else {
            cell->setType(OBJ_NONE);
        }
        root->setObject(cell, std::to_string(i));
    }
    return JsonTreeConverter::sharedConverter()->strFrom(root);
}

bool FDFileManager::writeToFile(const std::vector<MapData*>& map, const std::string& name) {
    engine::log(engine::LogLevel::Debug, kTag, "size : %d", static_cast<int>(map.size()));
    const std::string target = writablePathOf(name);
    const std::string temp = writablePathOf(kTempFileName);
    // The flag links the steps: open, write, fsync, close and rename each count only if the ones
    // before succeeded, and a failure at any of them ends in the single notice below.
    bool ok = isSafeFileName(name);
    if (!ok) engine::log(engine::LogLevel::Warn, kTag, "refused file name");
    if (ok) {
        const std::string text = mapTextFrom(map);
        // The map goes to a temporary file first, so a crash or a full disk
        // never leaves a cut map under the name.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_SYNC, 0666);
        if (fd < 0) {
            engine::log(engine::LogLevel::Error, kTag, "open failed : %s", std::strerror(errno));
            ok = false;
        } else {
            if (!writeAll(fd, text)) {
                engine::log(engine::LogLevel::Error, kTag, "write failed : %s", std::strerror(errno));
                ok = false;
            }
            // The bytes must be on disk before the rename gives them the map's name; otherwise a
            // power loss could leave the name on unfinished contents.
            if (ok && ::fsync(fd) != 0) {
                engine::log(engine::LogLevel::Error, kTag, "fsync failed : %s", temp.c_str());
                ok = false;
            }
            // close stands first in the condition so that the descriptor is released even after a
            // failed write; its own error is reported only when nothing failed earlier.
            if (::close(fd) != 0 && ok) {
                engine::log(engine::LogLevel::Error, kTag, "close failed : %s", std::strerror(errno));
                ok = false;
            }
            if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
                engine::log(engine::LogLevel::Error, kTag, "rename failed : %s", std::strerror(errno));
                ok = false;
            }
            // Reached with a temporary file that was opened but not moved into place, so a failed
            // save leaves no remainder behind.
            if (!ok) ::unlink(temp.c_str());
        }
    }
    if (!ok) {
        showNotice(MSGBOX_FILE_NOTICE, "파일 저장 실패");
        return false;
    }
    // The cast gives null when no layer is running or another screen is, as when a box is answered
    // after the editor has gone; the file is saved then and only the label is skipped.
    if (auto* editor = dynamic_cast<CreateMapLayer*>(BaseLayer::getRunningLayer())) editor->updateStageLabel(name);
    return true;
}

void FDFileManager::renameFile(const std::string& from, const std::string& to) {
    if (!isSafeFileName(from) || !isSafeFileName(to)) {
        engine::log(engine::LogLevel::Warn, kTag, "refused file name");
        showNotice(MSGBOX_FILE_NOTICE, "파일명 변경 실패");
        return;
    }
    const std::string source = writablePathOf(from);
    const std::string target = writablePathOf(to);
    // A target that exists but cannot be deleted ends the rename here with both files still in
    // place.
    if (::access(target.c_str(), F_OK) == 0 && std::remove(target.c_str()) != 0) {
        showNotice(MSGBOX_FILE_NOTICE, "파일 삭제 실패");
        return;
    }
    if (std::rename(source.c_str(), target.c_str()) != 0) {
        showNotice(MSGBOX_FILE_NOTICE, "파일명 변경 실패");
        return;
    }
    if (auto* editor = dynamic_cast<CreateMapLayer*>(BaseLayer::getRunningLayer())) editor->updateStageLabel(to);
}

std::vector<Ref<MapData>> FDFileManager::readMapText(const std::string& text) {
    std::vector<Ref<MapData>> cells;
    cells.reserve(GRID_CELL_COUNT);
    // Every position gets an OBJ_NONE cell first, so the result has its full length with no null
    // entries, whatever the text leaves out.
    for (int i = 0; i < GRID_CELL_COUNT; ++i) {
        MapData* empty = MapData::create();
        empty->setType(OBJ_NONE);
        cells.emplace_back(empty);
    }
    // The text is read up to its first NUL, as the file's text would be.
    Ref<engine::Dictionary> root(JsonTreeConverter::sharedConverter()->dictionaryFrom(text.c_str(), nullptr));
    if (!root) return cells;
    for (const auto& member : *root) {
        auto* source = dynamic_cast<engine::Dictionary*>(member.object);
        if (!source) continue;
        const int position = positionOf(member.key);
        if (position < 0) continue;
        // The parsed member is handled as a plain Dictionary, so its entries go into a new
        // MapData. If two names give one position, such as "5" and "5x", the one visited later
        // replaces the other.
        MapData* cell = MapData::create();
        cell->addEntriesFrom(source);
        cells[static_cast<std::size_t>(position)] = cell;
    }
    return cells;
}

// An empty result means that the name was refused or the file could not be read. A file that was
// read but does not parse still gives the full set of empty cells.
std::vector<MapData*> FDFileManager::loadData(const std::string& name) {
    const std::string path = writablePathOf(name);
    std::string text;
    bool ok = isSafeFileName(name);
    if (ok) {
        if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
            char buffer[8192];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
            // fread returns 0 both at the end of the file and on an error; ferror tells them
            // apart, so a partly read map is not taken for a whole one.
            ok = !std::ferror(file);
            std::fclose(file);
        } else {
            ok = false;
        }
    }
    if (!ok) {
        engine::log(engine::LogLevel::Warn, kTag, "loadData failed : %s", path.c_str());
        return {};
    }
    std::vector<MapData*> out;
    out.reserve(GRID_CELL_COUNT);
    for (const Ref<MapData>& cell : readMapText(text)) {
        // The temporary list drops its holds when the loop ends; this extra retain keeps the cell
        // alive for the caller until unloadData.
        cell->retain();
        out.push_back(cell);
    }
    return out;
}

// Gives back the one hold loadData took on each cell, so it must run once per loaded list; a
// second run would release holds that belong to others.
void FDFileManager::unloadData(const std::vector<MapData*>& map) {
    for (MapData* cell : map)
        if (cell) cell->release();
}

std::vector<std::string> FDFileManager::getFileList() {
    std::vector<std::string> names;
    DIR* dir = ::opendir(engine::FileUtils::getInstance()->getWritablePath().c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.find("userdata") != std::string::npos) continue;
        // The first ".dat" in the name must also be its last four characters: "a.dat" is listed,
        // while "a.dat.dat" is skipped because its first match is at 1, not at 5.
        if (!endsWith(name, kExtension) || name.find(kExtension) != name.size() - 4) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}
