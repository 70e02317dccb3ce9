#pragma once

#include <dbkro/soap/Messages.hpp>

#include <string>

namespace dbkro {

/// Transfers of a single chunk, outside any session and on a context of their own. A failure is only
/// reported: by a line on standard output and the fault on standard error. The unnamed texts are not read.
class MtomClass {
public:
    /// Stores `data`, which stays the caller's, under the relative path `target`.
    static void Upload(xsd__base64Binary* data, std::string* target, std::string*, std::string*);

    /// Fetches the first chunk of `source` and uploads it as `target`. The caller deletes the result, and
    /// its bytes go with it; it is empty when the fetch failed.
    static xsd__base64Binary* Download(std::string* source, std::string*, std::string* target, std::string*);
};

} // namespace dbkro
