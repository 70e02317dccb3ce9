#pragma once

#include <string>

namespace dbkro {

/// A hospital known to the service.
struct Hopital {
    int hopitalID = 0;
    std::string nom;
    std::string ville;
};

} // namespace dbkro
