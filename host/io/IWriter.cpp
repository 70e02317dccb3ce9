#include <io/IWriter.hpp>

namespace io {

IWriter::~IWriter() = default;

} // namespace io
