#pragma once
// The one error kind for broken data files: the message names file, object path and field.
#include <stdexcept>
#include <string>

namespace bs {

/// Thrown by loaders when a data file cannot be used. The program reports what() and exits
/// with status 2; game logic never catches it.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    /// Builds "FILE: object "PATH": field "FIELD": WHAT", leaving out the empty parts.
    static DataError At(const std::string& file, const std::string& objectPath, const std::string& field,
                        const std::string& what) {
        std::string m = file.empty() ? std::string("<data>") : file;
        if (!objectPath.empty()) m += ": object \"" + objectPath + "\"";
        if (!field.empty()) m += ": field \"" + field + "\"";
        m += ": " + what;
        return DataError(m);
    }
};

}  // namespace bs
