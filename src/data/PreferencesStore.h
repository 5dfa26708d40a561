#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/data/FileReadWriter.h"

namespace Rollshot::Data {

// The application's key-value preferences: string entries kept in one JSON file in the persistent
// data directory, loaded on first use and written safely (whole, never torn, previous copy kept).
class PreferencesStore {
public:
    inline static std::string FileName = "preferences.json";

    explicit PreferencesStore(const std::string& path,
                              FileSystem& fileSystem = FileSystem::Native());

    // The store of the current persistent data directory.
    static PreferencesStore& Shared();

    bool HasKey(const std::string& key);
    std::optional<std::string> GetString(const std::string& key);
    void SetString(const std::string& key, std::string value);
    void DeleteKey(const std::string& key);
    // Every key, in order.
    std::vector<std::string> Keys();
    void DeleteAll();
    // Writes the entries when they changed since they were loaded or last written. Throws
    // FileError; the entries stay in memory and are written by the next Save.
    void Save();

    std::string Path() { return _file->FileDestination(); }

    // The entries of the store's file text. Throws SaveFormatError when it is not an object of
    // strings.
    static std::map<std::string, std::string> ParseEntries(const std::string& text);

private:
    void EnsureLoaded();

    std::unique_ptr<FileReadWriter> _file;
    std::map<std::string, std::string> _entries;
    bool _loaded = false;
    bool _dirty = false;
};

}  // namespace Rollshot::Data
