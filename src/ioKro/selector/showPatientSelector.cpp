#include <ioKro/selector/DialogPatientSelector.hpp>
#include <ioKro/selector/showPatientSelector.hpp>

namespace ioKro {

kro::CPatient* showPatientSelector(wxWindow* parent, boost::filesystem::path folder)
{
    DialogPatientSelector dialog(parent, std::move(folder));
    dialog.ShowModal();
    return dialog.getPatient();
}

} // namespace ioKro
