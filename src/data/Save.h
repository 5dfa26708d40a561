#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "src/data/SaveJson.h"

namespace Rollshot::Data {

// Stored text that is not a record: not JSON, or a value of the wrong kind. The message says
// what and where.
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of every save record: plain data that is written whole as one compact JSON object.
class Save {
public:
    virtual ~Save() = default;

    std::string ToJson() const;
    // Members present in `text` replace the record's values (a stored map replaces the whole
    // map); members missing keep theirs; unknown members are ignored. Throws SaveFormatError and
    // leaves the record unchanged when the text does not fit.
    void FillFromJson(std::string_view text);

protected:
    Save() = default;
    Save(const Save&) = default;
    Save& operator=(const Save&) = default;

    virtual void WriteMembers(SaveJson& object) const = 0;
    // Reads every member before changing any, so that a throw leaves the record unchanged.
    virtual void ReadMembers(const nlohmann::json& object) = 0;
};

}  // namespace Rollshot::Data
