#include "tests/data/FaultyFileSystem.h"

namespace RollshotTests {

using Rollshot::Data::FileError;
using Rollshot::Data::WritableFile;

namespace {

class FaultyWritableFile final : public WritableFile {
public:
    FaultyWritableFile(FaultyFileSystem& owner, std::unique_ptr<WritableFile> file,
                       std::string name)
        : _owner(owner), _file(std::move(file)), _name(std::move(name)) {}

    void Write(std::string_view data) override {
        if (!_owner.Step("write " + _name)) {
            _file->Write(data.substr(0, data.size() / 2));
            _owner.Hit("write " + _name);
        }
        _file->Write(data);
    }
    void Sync() override {
        if (!_owner.Step("flush " + _name)) {
            _owner.Hit("flush " + _name);
        }
        _file->Sync();
    }
    void Close() override {
        if (!_owner.Step("close " + _name)) {
            _owner.Hit("close " + _name);
        }
        _file->Close();
    }

private:
    FaultyFileSystem& _owner;
    std::unique_ptr<WritableFile> _file;
    std::string _name;
};

}  // namespace

bool FaultyFileSystem::Step(const std::string& name) {
    if (_killed) {
        throw Killed{};
    }
    _steps.push_back(name);
    int step = _step++;
    return !(_faultStep && *_faultStep == step);
}

void FaultyFileSystem::Hit(const std::string& name) {
    if (_fault == Fault::Kill) {
        _killed = true;
        throw Killed{};
    }
    throw FileError("Injected failure: " + name);
}

bool FaultyFileSystem::IsFile(const Path& path) {
    if (_killed) {
        throw Killed{};
    }
    return _native.IsFile(path);
}

bool FaultyFileSystem::IsDirectory(const Path& path) {
    if (_killed) {
        throw Killed{};
    }
    return _native.IsDirectory(path);
}

std::string FaultyFileSystem::ReadFile(const Path& path) {
    if (!Step("read " + path.filename().string())) {
        Hit("read " + path.filename().string());
    }
    return _native.ReadFile(path);
}

std::unique_ptr<WritableFile> FaultyFileSystem::OpenForWrite(const Path& path) {
    std::string name = path.filename().string();
    if (!Step("create " + name)) {
        Hit("create " + name);
    }
    return std::make_unique<FaultyWritableFile>(*this, _native.OpenForWrite(path), name);
}

void FaultyFileSystem::CreateDirectories(const Path& path) {
    if (!Step("create directory " + path.filename().string())) {
        Hit("create directory " + path.filename().string());
    }
    _native.CreateDirectories(path);
}

void FaultyFileSystem::Rename(const Path& from, const Path& to) {
    std::string name = "rename " + from.filename().string() + " to " + to.filename().string();
    if (!Step(name)) {
        Hit(name);
    }
    _native.Rename(from, to);
}

void FaultyFileSystem::SyncDirectory(const Path& path) {
    if (!Step("flush directory " + path.filename().string())) {
        Hit("flush directory " + path.filename().string());
    }
    _native.SyncDirectory(path);
}

bool FaultyFileSystem::Remove(const Path& path) {
    if (!Step("delete " + path.filename().string())) {
        Hit("delete " + path.filename().string());
    }
    return _native.Remove(path);
}

std::vector<FaultyFileSystem::Entry> FaultyFileSystem::List(const Path& path) {
    if (!Step("list " + path.filename().string())) {
        Hit("list " + path.filename().string());
    }
    return _native.List(path);
}

void FaultyFileSystem::MakeWritable(const Path& path) {
    if (!Step("unprotect " + path.filename().string())) {
        Hit("unprotect " + path.filename().string());
    }
    _native.MakeWritable(path);
}

}  // namespace RollshotTests
