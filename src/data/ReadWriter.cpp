/*
 * Loads a stored record, falling back from the current copy to the backup. LoadInto makes the same
 * attempt on either copy: read it, hand the text to the caller's fill, and if one of these throws,
 * set the copy aside and keep a message. The backup is tried only when the current copy was not
 * filled in. Logging waits until both results are known, because the wording depends on the pair.
 */
#include "src/data/ReadWriter.h"

#include <exception>

#include "engine/core/Log.h"

namespace Rollshot::Data {
namespace {

struct Attempt {
    bool found = false;   // the copy exists
    bool filled = false;  // and it was loaded
    std::string problem;  // why it could not be, with what became of it
};

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

bool ReadWriter::OnTryLoadBackup(std::string& rawSave) {
    rawSave.clear();
    return false;
}

std::string ReadWriter::Location(StoredCopy copy) {
    // A failing OnLocation must not hide the problem being reported, so a plain name stands in for
    // the place.
    try {
        return OnLocation(copy);
    } catch (...) {
        return copy == StoredCopy::Current ? "record" : "record backup";
    }
}

LoadOutcome ReadWriter::LoadInto(const Fill& fill) {
    auto attempt = [&](StoredCopy copy) {
        Attempt result;
        std::exception_ptr error;
        try {
            std::string raw;
            result.found = copy == StoredCopy::Current ? TryLoad(raw) : TryLoadBackup(raw);
            if (result.found) {
                fill(raw);
                result.filled = true;
            }
        } catch (...) {
            // An exception from reading leaves this false, yet it means that something is stored,
            // so it must not count as a missing copy.
            result.found = true;
            error = std::current_exception();
        }
        if (!error) {
            return result;
        }
        result.problem = "Save " + Location(copy) + " cannot be loaded (" + Describe(error) + "); ";
        try {
            result.problem += "moved it to " + SetAside(copy);
        } catch (...) {
            result.problem +=
                "could not move it aside (" + Describe(std::current_exception()) + ")";
        }
        return result;
    };

    Attempt current = attempt(StoredCopy::Current);
    if (current.filled) {
        return LoadOutcome::Current;
    }
    Attempt backup = attempt(StoredCopy::Backup);
    if (current.found) {
        if (backup.filled) {
            Engine::Log::Error("{} and loaded the backup {}", current.problem,
                               Location(StoredCopy::Backup));
        } else {
            Engine::Log::Error("{}; no usable backup, starting without stored data",
                               current.problem);
        }
    } else if (backup.filled) {
        Engine::Log::Warning("Save {} is missing; loaded the backup {}",
                             Location(StoredCopy::Current), Location(StoredCopy::Backup));
    }
    // When a current copy was found, the message above has already said that the start is without
    // stored data, so the ending is added only when there was none.
    if (backup.found && !backup.filled) {
        Engine::Log::Error("{}{}", backup.problem,
                           current.found ? "" : "; starting without stored data");
    }
    return backup.filled ? LoadOutcome::Backup : LoadOutcome::Nothing;
}

}  // namespace Rollshot::Data
