#include "Measure.hpp"

#include <ioKro/selector/AcquisitionSelector.hpp>
#include <kro/adopt.hpp>
#include <krohost/Gui.hpp>
#include <support/VirtualDisplay.hpp>

#include <wx/app.h>
#include <wx/dialog.h>

#include <cstdlib>
#include <memory>

namespace {

/// Two studies of three acquisitions.
std::unique_ptr<kro::CPatient> newPatient(int number)
{
    const std::string id = std::to_string(number);
    auto patient = std::make_unique<kro::CPatient>("Lefèvre-" + id, "Hélène", id, "19700131", false, "");
    for (int studies = 0; studies < 2; ++studies) {
        auto* study =
            kro::adopt(patient->studies, new kro::CStudy("North", "CT", "Abdomen", patient.get(), id));
        study->uid = "2.25." + id;
        for (unsigned int index = 0; index < 3; ++index)
            kro::adopt(study->acquisitions,
                       new kro::CAcquisition(index, "20240115", study, "AXIAL", study->uid));
    }
    return patient;
}

double dialogScaling()
{
    std::vector<std::unique_ptr<kro::CPatient>> owners;
    std::vector<kro::CPatient*> patients;
    for (int number = 0; number < 10'000; ++number)
        patients.push_back(owners.emplace_back(newPatient(number)).get());

    wxDialog window(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(1000, 700));
    auto* panel = new ioKro::AcquisitionSelector(&window);
    window.Show();
    const auto show = [&](std::vector<kro::CPatient*> list) {
        ioKro::PatientSelectorEvent event(&list);
        panel->process(event);
        // The tree measures and places its nodes when idle, and only then has something to paint.
        wxTheApp->Yield();
        window.Update();
    };
    // Each side ends with an empty tree, so that neither pays for deleting the other's.
    const auto shortLists = [&] {
        for (auto first = patients.begin(); first != patients.end(); first += 1'000)
            show({first, first + 1'000});
        show({});
    };
    const auto longList = [&] {
        show(patients);
        show({});
    };
    return bench::medianRatio(9, longList, shortLists);
}

} // namespace

int main()
{
    const support::VirtualDisplay display;
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    const krohost::Gui gui;
    bench::report("dialog_scaling", dialogScaling());
}
