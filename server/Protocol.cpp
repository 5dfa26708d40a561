/*
 * Turns request bodies into typed requests and refuses what does not fit, before anything reaches
 * the store. Each parser goes the same way: parse an object, check its set of fields, then read
 * the fields by type and test their values. The order matters, because the typed readers count on
 * the field being there. Refusals are thrown as ProtocolError carrying an HTTP status and a
 * message that names the field where one is at fault.
 */
#include "server/Protocol.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <initializer_list>

#include "server/Crypto.h"

namespace Rollshot::Server {

namespace {

using nlohmann::json;

[[noreturn]] void Malformed(const std::string& message) {
    throw ProtocolError(400, message);
}

json ParseObject(std::string_view body) {
    // With exceptions turned off, bad input gives a discarded value, which is turned into the
    // protocol's own error.
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded()) {
        Malformed("the body is not valid JSON");
    }
    if (!parsed.is_object()) {
        Malformed("the body must be a JSON object");
    }
    return parsed;
}

// Refuses fields the request does not have and requires every field it has.
void ExpectFields(const json& object, std::initializer_list<const char*> fields,
                  const std::string& where) {
    // Unknown fields are reported first, so a restore body with "tokn" in place of "token"
    // complains of the misspelt name and not of a missing one.
    for (auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* field : fields) {
            known = known || key == field;
        }
        if (!known) {
            Malformed("unknown field \"" + where + key + "\"");
        }
    }
    for (const char* field : fields) {
        if (!object.contains(field)) {
            Malformed("missing field \"" + where + field + "\"");
        }
    }
}

std::string String(const json& object, const char* field, const std::string& where) {
    // Needs ExpectFields to have run: at throws the JSON library's exception for an absent field,
    // not a ProtocolError.
    const json& value = object.at(field);
    if (!value.is_string()) {
        Malformed("field \"" + where + field + "\" must be a string");
    }
    return value.get<std::string>();
}

int64_t Integer(const json& object, const char* field, const std::string& where) {
    const json& value = object.at(field);
    // Tested before the conversion, because 9223372036854775808 still counts as an integer but
    // would not fit int64_t. Negative numbers pass, while 1.0 is a floating-point value and is
    // refused below.
    if (value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX) {
        Malformed("field \"" + where + field + "\" is too large");
    }
    if (!value.is_number_integer()) {
        Malformed("field \"" + where + field + "\" must be a whole number");
    }
    return value.get<int64_t>();
}

}  // namespace

RegisterRequest ParseRegister(std::string_view body) {
    json object = ParseObject(body);
    ExpectFields(object, {"device_id", "app_version", "channel"}, "");
    RegisterRequest request;
    request.deviceId = String(object, "device_id", "");
    request.appVersion = String(object, "app_version", "");
    request.channel = String(object, "channel", "");
    if (request.deviceId.empty()) {
        Malformed("field \"device_id\" must not be empty");
    }
    // The comparison is exact, so "desktop" is refused.
    if (request.channel != "GooglePlay" && request.channel != "Apple" &&
        request.channel != "Desktop") {
        Malformed("field \"channel\" must be \"GooglePlay\", \"Apple\" or \"Desktop\"");
    }
    return request;
}

RestoreRequest ParseRestore(std::string_view body) {
    json object = ParseObject(body);
    ExpectFields(object, {"token"}, "");
    return RestoreRequest{String(object, "token", "")};
}

AcceptTermsRequest ParseAcceptTerms(std::string_view body) {
    json object = ParseObject(body);
    ExpectFields(object, {"version"}, "");
    return AcceptTermsRequest{Integer(object, "version", "")};
}

std::vector<EventRecord> ParseEvents(std::string_view body) {
    json object = ParseObject(body);
    ExpectFields(object, {"events"}, "");
    const json& events = object.at("events");
    if (!events.is_array()) {
        Malformed("field \"events\" must be an array");
    }
    // Checked before any entry is examined, so an oversized batch costs no further work, and it
    // gets 413 where malformed input gets 400.
    if (events.size() > kMaxEventsPerBatch) {
        throw ProtocolError(413, "at most " + std::to_string(kMaxEventsPerBatch) +
                                     " events in one request, not " +
                                     std::to_string(events.size()));
    }
    std::vector<EventRecord> records;
    records.reserve(events.size());
    // One bad event refuses the whole batch, as the exception discards the records gathered so
    // far.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const json& event = events[i];
        // For the third event this is "events[2].", so a message can name "events[2].time".
        std::string where = "events[" + std::to_string(i) + "].";
        if (!event.is_object()) {
            Malformed("\"events[" + std::to_string(i) + "]\" must be an object");
        }
        ExpectFields(event, {"id", "name", "params", "time"}, where);
        EventRecord record;
        record.id = String(event, "id", where);
        if (!IsUuid(record.id)) {
            Malformed("field \"" + where + "id\" must be a UUID");
        }
        // One id in either case is still one event.
        for (char& c : record.id) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        record.name = String(event, "name", where);
        if (record.name.empty()) {
            Malformed("field \"" + where + "name\" must not be empty");
        }
        const json& params = event.at("params");
        if (!params.is_object()) {
            Malformed("field \"" + where + "params\" must be an object");
        }
        for (auto& [key, value] : params.items()) {
            // Parameters stay flat: nested objects, arrays, booleans and null are refused, and an
            // empty object passes.
            if (!value.is_string() && !value.is_number()) {
                Malformed("field \"" + where + "params." + key + "\" must be a string or a number");
            }
        }
        // From here on the parameters travel as compact JSON text, not as a parsed value.
        record.params = params.dump();
        record.time = Integer(event, "time", where);
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace Rollshot::Server
