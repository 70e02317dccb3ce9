#include "Measure.hpp"
#include "Service.hpp"

#include <ioKro/selector/AcquisitionSelector.hpp>
#include <ioKro/selector/DialogPatientSelector.hpp>
#include <kro/adopt.hpp>
#include <krohost/Gui.hpp>
#include <krohost/SelectorDriver.hpp>
#include <support/TempFolder.hpp>
#include <support/VirtualDisplay.hpp>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <memory>

#include <malloc.h>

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

/// The dialog's Search, answered with 10,000 matching patients, until the tree shows them, and the closing
/// of the dialog, which frees them: the wait of a user. Over one plain pass over the bytes of the answer.
double searchVsPlainParse()
{
    using User = krohost::SelectorDriver;
    constexpr int count = 10'000;
    const char* operation = "GetSelectedPatients";
    const bench::Responder responder = bench::listService(count, false, operation);
    const std::string response = bench::patientList(count, false, operation);
    setenv("DBKRO_ENDPOINT", responder.endpoint().c_str(), 1);
    const support::TempFolder folder;
    std::unique_ptr<ioKro::DialogPatientSelector> dialog;

    // Untimed after each side: a new dialog with a query typed in.
    const auto open = [&] {
        dialog.reset();
        // Or whatever is timed next would pay for merging the freed blocks.
        malloc_trim(0);
        dialog = std::make_unique<ioKro::DialogPatientSelector>(nullptr, folder.path());
        dialog->Show();
        User user(*dialog);
        user.choose(User::FirstChoice, "Name");
        user.type(User::FirstText, "Dupont");
        wxTheApp->Yield();
        dialog->Update();
    };
    const auto search = [&] {
        User user(*dialog);
        user.click(User::Search);
        wxTheApp->Yield();
        dialog->Update();
        const auto& tree = user.control<wxTreeCtrl>(User::Tree);
        if (tree.GetChildrenCount(tree.GetRootItem(), false) != count)
            throw std::runtime_error("the tree does not show every patient");
        dialog.reset();
    };
    open();
    const double ratio = bench::medianRatio(
        7, search, [&] { bench::parsePlainly(bench::xmlOf(response)); }, open);
    dialog.reset();
    return ratio;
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
    try {
        const bench::DiscardedTraces quiet;
        bench::report("dialog_scaling", dialogScaling());
        bench::report("search_vs_plain_parse", searchVsPlainParse());
    } catch (const std::exception& error) {
        std::cerr << "ioKro_bench: " << error.what() << '\n';
        return 1;
    }
}
