#include "src/data/Save.h"

#include <string_view>

namespace Rollshot::Data {

std::string Save::ToJson() const {
    SaveJson object = SaveJson::object();
    WriteMembers(object);
    // Text that is not valid UTF-8 (an id from a damaged source) is replaced rather than making
    // the record unwritable.
    return WithDecimalPoints(object.dump(-1, ' ', false, SaveJson::error_handler_t::replace));
}

void Save::FillFromJson(std::string_view text) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        std::string_view message = e.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (auto end = message.find("] "); message.starts_with("[json.") && end != message.npos) {
            message.remove_prefix(end + 2);
        }
        throw SaveFormatError("not JSON: " + std::string(message));
    }
    if (!document.is_object()) {
        throw SaveFormatError("expected a JSON object, found " + std::string(document.type_name()));
    }
    ReadMembers(document);
}

}  // namespace Rollshot::Data
