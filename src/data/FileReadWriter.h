#pragma once

#include <memory>
#include <optional>
#include <string>

#include "src/data/ReadWriter.h"
#include "src/data/SafeFile.h"

namespace Rollshot::Data {

// One file per record: <persistent data directory>/<Subfolder><filename>.sav, replaced safely
// at each write with the previous copy kept beside it.
class FileReadWriter : public ReadWriter {
public:
    // Shared by every file read-writer and by SaveUtils.
    inline static std::string Subfolder = "Save/";

    explicit FileReadWriter(std::string filename, FileSystem& fileSystem = FileSystem::Native());
    // A read-writer for a file at a path of its own.
    static std::unique_ptr<FileReadWriter> AtPath(const std::string& path,
                                                  FileSystem& fileSystem = FileSystem::Native());

    // The full path; fixed on first use.
    const std::string& FileDestination();

protected:
    void OnSave(const std::string& rawSave) override;
    bool OnTryLoad(std::string& rawSave) override;
    void OnClear() override;
    bool OnTryLoadBackup(std::string& rawSave) override;
    std::string OnSetAside(StoredCopy copy) override;
    std::string OnLocation(StoredCopy copy) override;

private:
    void ValidateFileDestination();
    SafeFile& File();
    bool Load(StoredCopy copy, std::string& rawSave);

    const std::string _filename;
    std::string _fileDestination;
    FileSystem& _fileSystem;
    std::optional<SafeFile> _file;
};

}  // namespace Rollshot::Data
