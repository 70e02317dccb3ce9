#pragma once

#include <dbkro/soap/Messages.hpp>

namespace dbkro {

/// Takes out of a received patient record, and frees, the organs, studies and acquisitions that the
/// wrappers built for it, with the lists created to hold them. The rest stays with its context.
void freeAdditions(ns1__WSPatient* received);

} // namespace dbkro
