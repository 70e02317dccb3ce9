#include <io/IReader.hpp>

namespace io {

IReader::~IReader() = default;

} // namespace io
