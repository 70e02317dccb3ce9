#pragma once

#include <kro/CPatient.hpp>

#include <boost/filesystem/path.hpp>

class wxWindow;

namespace ioKro {

/// Lets the user search the database in a modal dialog and load one acquisition, with its files, below
/// `folder`. Returns its patient, which the caller owns, or null when the user gives up.
///
/// Every attempt to load empties kro::DictionaryOrgan::m_vectAllOrgans first. Failures are shown to the user
/// and logged, not thrown. For the GUI thread only.
kro::CPatient* showPatientSelector(wxWindow* parent, boost::filesystem::path folder);

} // namespace ioKro
