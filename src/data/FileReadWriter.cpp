/*
 * Connects one record to a SafeFile. The path and the SafeFile are both made on first use and then
 * kept, and reading, writing, clearing and setting aside all go through File(), which settles the
 * path first.
 */
#include "src/data/FileReadWriter.h"

#include "src/data/PersistentData.h"

namespace Rollshot::Data {

FileReadWriter::FileReadWriter(std::string filename, FileSystem& fileSystem)
    : _filename(std::move(filename)), _fileSystem(fileSystem) {}

std::unique_ptr<FileReadWriter> FileReadWriter::AtPath(const std::string& path,
                                                       FileSystem& fileSystem) {
    auto readWriter = std::make_unique<FileReadWriter>(path, fileSystem);
    // With the destination already filled, ValidateFileDestination never builds one from
    // Subfolder.
    readWriter->_fileDestination = path;
    return readWriter;
}

void FileReadWriter::ValidateFileDestination() {
    if (_fileDestination.empty()) {
        // "player" becomes the persistent data path plus "/Save/player.sav" with the default
        // Subfolder. Changing Subfolder later does not move a read-writer that has already settled
        // its path.
        _fileDestination = PersistentDataPath() + "/" + Subfolder + _filename + ".sav";
    }
}

const std::string& FileReadWriter::FileDestination() {
    ValidateFileDestination();
    return _fileDestination;
}

SafeFile& FileReadWriter::File() {
    ValidateFileDestination();
    if (!_file) {
        _file.emplace(_fileSystem, _fileDestination);
    }
    return *_file;
}

void FileReadWriter::OnSave(const std::string& rawSave) {
    File().Write(rawSave);
}

bool FileReadWriter::Load(StoredCopy copy, std::string& rawSave) {
    std::optional<std::string> text = File().Read(copy);
    // rawSave is emptied when there is no copy, so the return value is what tells a missing copy
    // from an empty one.
    rawSave = text ? std::move(*text) : std::string();
    return text.has_value();
}

bool FileReadWriter::OnTryLoad(std::string& rawSave) {
    return Load(StoredCopy::Current, rawSave);
}

bool FileReadWriter::OnTryLoadBackup(std::string& rawSave) {
    return Load(StoredCopy::Backup, rawSave);
}

// The backup goes too: otherwise the next load would bring the cleared record back.
void FileReadWriter::OnClear() {
    File().Remove();
}

std::string FileReadWriter::OnSetAside(StoredCopy copy) {
    return File().SetAside(copy).string();
}

std::string FileReadWriter::OnLocation(StoredCopy copy) {
    return File().PathOf(copy).string();
}

}  // namespace Rollshot::Data
