#include "src/backend/TermsStore.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Rollshot::Backend {

TermsStore::TermsStore(std::filesystem::path file, Rollshot::Data::FileSystem& fileSystem)
    : _file(fileSystem, std::move(file)) {
    using Rollshot::Data::StoredCopy;
    for (StoredCopy copy : {StoredCopy::Current, StoredCopy::Backup}) {
        try {
            std::optional<std::string> text = _file.Read(copy);
            if (!text) {
                continue;
            }
            nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
            if (json.is_object() && json.value("accepted", nlohmann::json()).is_boolean() &&
                json.value("version", nlohmann::json()).is_number_integer()) {
                _record.accepted = json["accepted"].get<bool>();
                _record.version = json["version"].get<int>();
                _record.synced = json.value("synced", false);
                return;
            }
            Engine::Log::Error("Terms of service: {} is damaged; it is ignored",
                               _file.PathOf(copy).string());
        } catch (const std::exception& e) {
            Engine::Log::Error("Terms of service: {}", e.what());
        }
    }
}

void TermsStore::Write() {
    nlohmann::json json = {
        {"accepted", _record.accepted}, {"version", _record.version}, {"synced", _record.synced}};
    try {
        _file.Write(json.dump());
    } catch (const std::exception& e) {
        Engine::Log::Error("Terms of service: {}", e.what());
    }
}

void TermsStore::Accept(int version, bool synced) {
    _record.accepted = true;
    _record.version = std::max(version, _record.version);
    _record.synced = synced;
    Write();
}

void TermsStore::MarkSynced() {
    if (!_record.synced) {
        _record.synced = true;
        Write();
    }
}

void TermsStore::SetKnownVersion(int version) {
    if (!_record.accepted && version != _record.version) {
        _record.version = version;
        Write();
    }
}

}  // namespace Rollshot::Backend
