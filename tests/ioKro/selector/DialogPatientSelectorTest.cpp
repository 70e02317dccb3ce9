/*
 * Follows the dialog from its docked panes to its end by Ok or Cancel, including loads that are
 * refused or fail. A script normally calls prepare first, which selects an acquisition and clears
 * the record of service calls, and then clicks a button. What counts afterwards is whether the
 * dialog is still modal, what it returned, which boxes and log lines appeared, and what became of
 * the target folder and the organ dictionary.
 */
#include <ioKro/selector/SelectorFixture.hpp>

#include <wx/aui/framemanager.h>
#include <wx/listctrl.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

const std::string logPrefix = "[error] src/ioKro/PatientSelector:";

class SelectionDialog : public SelectorFixture {
protected:
    // The indexes 7 and 8 become the first and second acquisition, so the path {0, 0, 1} in
    // prepare leads to 8.
    SelectionDialog() : stored(store(makePatient("Dupont", {7, 8}))) {}

    /// Selects the acquisition 8, and puts an organ in the dictionary.
    void prepare(Driver& user)
    {
        user.click(Driver::Search);
        user.select({0, 0, 1});
        organs.assign(1, {});
        // Must come last: it discards the calls made by the search, so that later checks see just
        // those caused by the button under test.
        service.takeCalls();
    }

    const Patient stored;
};

TEST_F(SelectionDialog, DocksItsThreePanes)
{
    run([&](Driver& user) {
        Texts panes;
        // The manager is looked up from a control inside the dialog, which spares the test any
        // access to the dialog's own members.
        wxAuiPaneInfoArray& all = wxAuiManager::GetManager(&user.control(Driver::Tree))->GetAllPanes();
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_FALSE(all[i].HasCloseButton());
            // Ties the two properties together: a floatable pane must be in the centre and a fixed
            // one on the left.
            EXPECT_EQ(all[i].dock_direction, all[i].IsFloatable() ? wxAUI_DOCK_CENTER : wxAUI_DOCK_LEFT);
            panes.push_back(all[i].caption.utf8_string() + (all[i].IsFloatable() ? ", floatable" : ""));
        }
        EXPECT_THAT(panes,
                    ElementsAre("Visualisation", "Patient selection", "Patient information, floatable"));
    });
}

TEST_F(SelectionDialog, OkLoadsTheSelectedAcquisitionWithItsFilesAndCloses)
{
    const Patient loaded = run([&](Driver& user) {
        prepare(user);
        user.click(Driver::Ok);
        // The script still runs inside the dialog's lifetime, so its state and return code can be
        // read after Ok has ended the modal loop.
        EXPECT_FALSE(user.dialog().IsModal());
        EXPECT_EQ(user.dialog().GetReturnCode(), wxID_OK);
    });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(outline(*loaded), "Dupont North:8");
    // Only the file of acquisition 8 may arrive; an entry for 7 would mean that the whole study
    // was fetched.
    EXPECT_EQ(target.files(), (Files{{"8/image", "old"}}));
    EXPECT_THAT(organs, IsEmpty());
}

TEST_F(SelectionDialog, OkWithoutAnAcquisitionOnlyWarns)
{
    const std::string warning = "warning [Invalid selection] You must select an acquisition.";
    EXPECT_FALSE(run([&](Driver& user) {
        // The first Ok has no selection at all. The second follows a move from acquisition 8 up to
        // its study, which must drop the acquisition again.
        user.click(Driver::Ok);
        prepare(user);
        user.select({0, 0});
        user.click(Driver::Ok);
        EXPECT_THAT(takeBoxes(), ElementsAre(warning, warning));
        EXPECT_TRUE(user.dialog().IsModal());
    }));
    EXPECT_THAT(service.takeCalls(), IsEmpty());
    // The organ put there by prepare survives, so a refused Ok must return before the dictionary
    // is emptied.
    EXPECT_THAT(organs, SizeIs(1));
}

TEST_F(SelectionDialog, AFailedLoadIsShownReadablyAndCanBeTriedAgain)
{
    // The fault hits the first load only, so the second Ok in the same dialog succeeds and the run
    // returns a patient.
    service.inject({"GetAcquisitionFromDB", 1, sulvar::FaultRule::Fault, latin1("déjà occupé")});
    const std::string message = "dbkro getAcquisition : erreur SOAP : déjà occupé";
    EXPECT_TRUE(run([&](Driver& user) {
        prepare(user);
        const Outcome outcome = observe([&] { user.click(Driver::Ok); });
        EXPECT_THAT(takeBoxes(), ElementsAre("error [Error] " + message));
        // The same message takes two forms: readable text in the box, but the original Latin-1
        // bytes in the log.
        EXPECT_THAT(outcome.err, AllOf(StartsWith(logPrefix), testing::EndsWith(latin1(message) + '\n')));
        EXPECT_TRUE(user.dialog().IsModal());
        EXPECT_FALSE(wxIsBusy());
        EXPECT_THAT(organs, IsEmpty());
        user.click(Driver::Ok);
    }));
}

TEST_F(SelectionDialog, AFileSystemErrorIsReportedLikeTheClientsOwn)
{
    // A plain file named "8" occupies the path of the acquisition's folder, so creating that
    // folder fails in the file system and not in the service.
    target.write("8", "a file where the folder must go");
    EXPECT_FALSE(run([&](Driver& user) {
        prepare(user);
        const Outcome outcome = observe([&] { user.click(Driver::Ok); });
        EXPECT_THAT(takeBoxes(), ElementsAre(AllOf(StartsWith("error [Error] boost::filesystem"),
                                                   HasSubstr(target / "8"))));
        EXPECT_THAT(outcome.err, AllOf(StartsWith(logPrefix), HasSubstr(target / "8")));
        EXPECT_TRUE(user.dialog().IsModal());
    }));
}

TEST_F(SelectionDialog, AnAcquisitionDeletedSinceTheSearchIsLoggedAndLeavesItOpen)
{
    EXPECT_FALSE(run([&](Driver& user) {
        prepare(user);
        // The tree still shows the patient after this deletion, so Ok asks for something that no
        // longer exists. No box is taken here, and the fixture fails on one left over, so the log
        // line must be the only report.
        client.deletePatient(stored.get());
        EXPECT_EQ(observe([&] { user.click(Driver::Ok); }).err,
                  logPrefix +
                      "1190: DialogPatientSelector::onOk : Impossible to load the patient from database\n");
        EXPECT_TRUE(user.dialog().IsModal());
    }));
}

TEST_F(SelectionDialog, CancelLoadsNothing)
{
    int returnCode = 0;
    Patient loaded;
    // The observation encloses the whole run because the expected line is logged when the dialog
    // is destroyed, after the script has ended.
    const Outcome outcome = observe([&] {
        loaded = run([&](Driver& user) {
            prepare(user);
            user.click(Driver::Cancel);
            returnCode = user.dialog().GetReturnCode();
        });
    });
    EXPECT_EQ(returnCode, wxID_CANCEL);
    EXPECT_FALSE(loaded);
    EXPECT_THAT(service.takeCalls(), IsEmpty());
    EXPECT_THAT(outcome.err, HasSubstr(logPrefix + "1159: ~DialogPatientSelector => ToDo\n"));
}

TEST_F(SelectionDialog, CannotBeMadeSoSmallThatATextOrThePatientListIsCut)
{
    run([&](Driver& user) {
        prepare(user);
        wxDialog& dialog = user.dialog();
        EXPECT_EQ(dialog.GetSize(), wxSize(1000, 700));
        dialog.SetSize(320, 240);
        user.settle();
        // Asking for 320 x 240 must end exactly at the minimum size, and the next check shows that
        // this minimum really is the limit in width.
        EXPECT_EQ(dialog.GetSize(), dialog.GetMinSize());
        EXPECT_GT(dialog.GetMinSize().x, 320);

        for (const Driver::Id id : {Driver::PatientList, Driver::StudyList, Driver::AcquisitionList}) {
            const auto& list = user.control<wxListCtrl>(id);
            // Stops here for an empty list, whose last row would otherwise be asked for with index
            // -1.
            ASSERT_GT(list.GetItemCount(), 0) << id;
            wxRect last;
            list.GetItemRect(list.GetItemCount() - 1, last);
            EXPECT_LE(last.GetBottom(), list.GetClientSize().y) << id;
            EXPECT_LE(list.GetColumnWidth(0) + list.GetColumnWidth(1), list.GetClientSize().x) << id;
        }
        const wxWindow& tree = user.control(Driver::Tree);
        EXPECT_GE(tree.GetClientSize().x, 200);
        EXPECT_GE(tree.GetClientSize().y, 10 * tree.GetCharHeight());
        const wxWindow& search = user.control(Driver::Search);
        EXPECT_TRUE(search.GetParent()->GetClientRect().Contains(search.GetRect()));
    });
}

} // namespace
