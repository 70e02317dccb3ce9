/*
 * Drives the result side of the dialog: the patient tree, the three property lists and their
 * layout. The fixture stores one patient with known values before the dialog opens; each script
 * then searches, which fills the tree, selects a node by its path of indexes and reads the lists
 * back as text. Expected rows therefore depend directly on the values set in the constructor.
 */
#include <ioKro/selector/SelectorFixture.hpp>

#include <wx/listctrl.h>
#include <wx/splitter.h>

#include <array>

namespace {

using testing::Contains;
using testing::ElementsAre;

class AcquisitionPanel : public SelectorFixture {
protected:
    /// One patient whose texts are Latin-1, with one study of two acquisitions.
    AcquisitionPanel()
    {
        // The index 4000000000 exceeds 2147483647, the largest signed 32-bit value, so a narrowing
        // on the way to the "Labo Id" row would show up as another number.
        const Patient patient = makePatient(latin1("Noël"), {4'000'000'000, 8});
        patient->idDicom = "1.2.840.10008.5.1.4.1.1.2";
        kro::CStudy& study = *patient->studies[0];
        study.hospital = latin1("Hôpital des Érables");
        study.uid = "1.2";
        kro::CAcquisition& first = *study.acquisitions[0];
        first.uid = "1.2.3";
        first.acquisitionIndex = 7;
        first.time = "093000";
        first.sliceThickness = 2.5;
        // Three frames are what the "Frame Number: 3" row counts; each is handed to the
        // acquisition's list with that acquisition as its parent.
        for (const char* path : {"a", "b", "c"})
            kro::adopt(first.frames, new kro::CFrame(true, path, &first));
        first.image->pixelType = "short int";
        // The three spacings differ, as do the buffer sizes below, so a swapped axis changes the
        // expected text. The temporary array lives until the end of the statement, long enough for
        // the copy.
        std::copy_n(std::array{0.5F, 0.75F, 1.25F}.begin(), 3, first.image->spacing);
        std::copy_n(std::array{512, 256, 40}.begin(), 3, first.image->bufferSize);
        // An empty uid leaves the tree label "Acquisition " with its trailing space, and "char"
        // must read as 8 bits where the first acquisition's "short int" reads as 16.
        study.acquisitions[1]->uid = "";
        study.acquisitions[1]->image->pixelType = "char";
        store(patient);
    }

    // Joins the two columns of each row as "name: value", so one matcher checks both the order of
    // the rows and their content.
    static Texts rows(const Driver& user, Driver::Id id)
    {
        const auto& list = user.control<wxListCtrl>(id);
        Texts texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back((list.GetItemText(row) + ": " + list.GetItemText(row, 1)).utf8_string());
        return texts;
    }

    // The counts run from patient to acquisition; {3, 4, 0} thus means that a study is selected
    // but no acquisition.
    static std::vector<std::size_t> rowCounts(const Driver& user)
    {
        return {rows(user, Driver::PatientList).size(), rows(user, Driver::StudyList).size(),
                rows(user, Driver::AcquisitionList).size()};
    }
};

TEST_F(AcquisitionPanel, LabelsItsNodesAndCountsThePatients)
{
    store(makePatient("Jean"));
    const Patient withoutFirstname = makePatient("Zoé");
    // Without a first name the label keeps its separator, hence "Zoé " below, and a false sex must
    // be listed as "F".
    withoutFirstname->firstname = "";
    withoutFirstname->sex = false;
    store(withoutFirstname);
    run([&](Driver& user) {
        // The count is 0 although three patients are stored, because nothing is fetched until
        // Search is clicked. The two captions also differ in the case of "List", so they must be
        // matched exactly.
        EXPECT_TRUE(shows(user, "Patient list (0)"));
        user.click(Driver::Search);
        EXPECT_TRUE(shows(user, "Patient List (3)"));
        EXPECT_THAT(tree(user), ElementsAre("Noël Jean", ">Study 1.2", ">>Acquisition 1.2.3",
                                            ">>Acquisition ", "Jean", "Zoé "));
        user.select({2});
        EXPECT_THAT(rows(user, Driver::PatientList), Contains("Sex: F"));
    });
}

TEST_F(AcquisitionPanel, ListsThePropertiesOfTheSelectedNodeAndItsAncestors)
{
    run([&](Driver& user) {
        user.click(Driver::Search);
        user.select({0, 0, 0});
        EXPECT_THAT(rows(user, Driver::PatientList),
                    ElementsAre("IDDicom: 1.2.840.10008.5.1.4.1.1.2", "Sex: M", "Birth Date: 19700131"));
        EXPECT_THAT(
            rows(user, Driver::StudyList),
            ElementsAre("Hospital: Hôpital des Érables", "Modality: CT", "Zone: abdomen", "RISID: ris"));
        EXPECT_THAT(rows(user, Driver::AcquisitionList),
                    ElementsAre("Index: 7", "Date: 20240115", "Time: 093000", "Axe: 4",
                                "Slice Thickness: 2.500000", "Voxel Size: 0.500000 x 0.750000 x 1.250000",
                                "Frame Number: 3", "Image Type: type", "Image Format: format",
                                "Image Width: 512", "Image Height: 256", "Bits Per Pixel: 16",
                                "Labo Id: 4000000000"));

        user.select({0, 0, 1});
        EXPECT_THAT(rows(user, Driver::AcquisitionList), Contains("Bits Per Pixel: 8"));
        // Moving up the tree must empty the lists below the selected level: 13 acquisition rows
        // vanish at the study, and the 4 study rows at the patient.
        EXPECT_THAT(rowCounts(user), ElementsAre(3, 4, 13));
        user.select({0, 0});
        EXPECT_THAT(rowCounts(user), ElementsAre(3, 4, 0));
        user.select({0});
        EXPECT_THAT(rowCounts(user), ElementsAre(3, 0, 0));
    });
}

TEST_F(AcquisitionPanel, ANewSearchDropsTheSelection)
{
    run([&](Driver& user) {
        user.click(Driver::Search);
        user.select({0, 0, 0});
        user.settle();
        user.click(Driver::Search);
        user.settle();
        EXPECT_THAT(rowCounts(user), ElementsAre(0, 0, 0));
        // Empty lists alone would not prove that the selection is gone; Ok must also refuse to
        // load the acquisition chosen before the second search.
        user.click(Driver::Ok);
        EXPECT_THAT(takeBoxes(), ElementsAre(testing::HasSubstr("[Invalid selection]")));

        user.select({0, 0, 0});
        EXPECT_THAT(rowCounts(user), ElementsAre(3, 4, 13));
    });
}

TEST_F(AcquisitionPanel, NoControlAndNoValueIsCutOffAndThePropertyPaneKeepsItsShare)
{
    // Both rectangles use the parent's client coordinates, so they can be compared directly.
    const auto inside = [](const wxWindow& window) {
        return window.GetParent()->GetClientRect().Contains(window.GetRect());
    };
    run([&](Driver& user) {
        user.click(Driver::Search);
        user.select({0, 0, 0});
        user.settle();
        // The splitter is reached as the tree's grandparent. Casting to a reference makes a
        // changed window hierarchy throw instead of going on with a wrong window.
        auto& splitter = dynamic_cast<wxSplitterWindow&>(
            *wxWindow::FindWindowById(Driver::Tree, &user.dialog())->GetGrandParent());
        const wxWindow& pane = *splitter.GetWindow2();
        // The conversion to double is needed, since the pane is narrower than the splitter and an
        // integer division would give 0.
        const auto paneShare = [&] { return double(pane.GetSize().x) / splitter.GetClientSize().x; };
        EXPECT_NEAR(pane.GetSize().x, 350, 5) << "At the first size";
        const double share = paneShare();

        // Too small for every row and value, but not for the share and the headings.
        const std::pair<wxSize, bool> sizes[] = {
            {{1000, 700}, true}, {{760, 520}, false}, {{1400, 900}, true}, {{1000, 700}, true}};
        for (const auto& [size, roomForAll] : sizes) {
            user.dialog().SetSize(size);
            user.settle();
            EXPECT_NEAR(paneShare(), share, 0.01) << size.x;
            for (const wxWindow* child : pane.GetChildren())
                EXPECT_TRUE(inside(*child)) << size.x << ": " << child->GetLabel();
            if (!roomForAll)
                continue;
            for (const Driver::Id id :
                 {Driver::Search, Driver::FirstText, Driver::DateChoice, Driver::EndDate})
                EXPECT_TRUE(inside(user.control(id))) << id;
            for (const Driver::Id id : {Driver::PatientList, Driver::StudyList, Driver::AcquisitionList}) {
                const auto& list = user.control<wxListCtrl>(id);
                // The page count covers only rows that fit, so reaching the item count means that
                // the list need not scroll.
                EXPECT_GE(list.GetCountPerPage(), list.GetItemCount()) << id;
                EXPECT_LE(list.GetColumnWidth(0) + list.GetColumnWidth(1), list.GetClientSize().x) << id;
                for (int row = 0; row < list.GetItemCount(); ++row)
                    EXPECT_LT(list.GetTextExtent(list.GetItemText(row, 1)).x, list.GetColumnWidth(1)) << id;
            }
        }
        // Moved by the user, the sash keeps its new share.
        splitter.SetSashPosition(splitter.GetClientSize().x / 2);
        // Setting the sash from code sends no such event, so the test sends the one that a drag by
        // the user would cause; the dialog can then learn the new share.
        wxSplitterEvent moved(wxEVT_SPLITTER_SASH_POS_CHANGED, &splitter);
        moved.SetSashPosition(splitter.GetSashPosition());
        splitter.ProcessWindowEvent(moved);
        const double moveShare = paneShare();
        user.dialog().SetSize(1400, 900);
        user.settle();
        EXPECT_NEAR(paneShare(), moveShare, 0.01);
    });
}

} // namespace
