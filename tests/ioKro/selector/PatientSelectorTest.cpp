/*
 * Exercises the search panel, from the choice of criteria to the query that the service receives
 * and the tree that results. Scripts set the choices and values, search, then compare the recorded
 * call, the message boxes and the state of the controls. Criteria travel as triples of field,
 * operator and value, and a search without usable criteria asks for all patients. Failures,
 * observers and translated labels are checked along the same path.
 */
#include <ioKro/selector/PatientSelector.hpp>
#include <ioKro/selector/SelectorFixture.hpp>
#include <soap/envelopes.hpp>
#include <support/RawResponder.hpp>
#include <support/Translated.hpp>

#include <wx/choice.h>
#include <wx/textctrl.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const wxDateTime newYear(1, wxDateTime::Jan, 2024);
const wxDateTime endOfJanuary(31, wxDateTime::Jan, 2024);
const std::string notFound = "warning [Patients not found] You must process another query.";

// Adds readers to the fixture that turn a recorded query and the state of the controls into plain
// text, so one comparison covers several controls.
class SearchPanel : public SelectorFixture {
protected:
    /// The operation and arguments of the one query that the service has received since the last call.
    Texts takeQuery()
    {
        // A search makes three calls: it opens a session, sends the query and closes the session,
        // so the query is at index 1. A wrong count does not stop the test, but at() throws if the
        // query is absent.
        std::vector<sulvar::Call> calls = service.takeCalls();
        EXPECT_EQ(calls.size(), 3u);
        Texts query = calls.at(1).arguments;
        query.insert(query.begin(), calls.at(1).operation);
        return query;
    }

    static Texts entries(const Driver& user, Driver::Id choice)
    {
        Texts texts;
        for (const wxString& entry : user.control<wxChoice>(choice).GetStrings())
            texts.push_back(entry.utf8_string());
        return texts;
    }

    /// The three choices, each followed by its value controls: a field's text in brackets, a picker as
    /// "date", and "-" for a disabled control that shows no text.
    static std::string state(const Driver& user)
    {
        const auto choice = [&](Driver::Id id) { return user.control<wxChoice>(id).GetStringSelection(); };
        const auto field = [&](Driver::Id id) {
            const auto& text = user.control<wxTextCtrl>(id);
            // A disabled field still prints its text after the dash, so a leftover such as "Dup"
            // would appear as "-Dup" and break the comparison.
            return text.IsEnabled() ? " [" + text.GetValue() + "], " : " -" + text.GetValue() + ", ";
        };
        const auto picker = [&](Driver::Id id) { return user.control(id).IsEnabled() ? " date" : " -"; };
        return (choice(Driver::FirstChoice) + field(Driver::FirstText) + choice(Driver::SecondChoice) +
                field(Driver::SecondText) + choice(Driver::DateChoice) + picker(Driver::StartDate) +
                picker(Driver::EndDate))
            .utf8_string();
    }
};

TEST_F(SearchPanel, CriteriaReachTheServiceAsTriples)
{
    // An empty initializer means the choice "None" with nothing typed. A null value differs from
    // "", which is really typed into the field.
    struct Text {
        const char* label = "None";
        const char* value = nullptr;
    };
    struct Case {
        Text first;
        Text second;
        const char* dateLabel;
        std::vector<wxDateTime> dates;
        Texts triples;
    };
    // Texts are matched by prefix, so "Dup" becomes like "Dup%", while "Labo Id" is compared with
    // "=". Two spaces count as a text, but an empty one drops its criterion. Special characters
    // must arrive unchanged, and a period may start and end on the same day.
    const Case cases[] = {
        {{"Name", "Dup"}, {}, "None", {}, {"Name", "like", "Dup%"}},
        {{"Labo Id", "12"}, {}, "None", {}, {"LaboID", "=", "12"}},
        {{}, {"Firstname", "Zoé Ж"}, "None", {}, {"Firstname", "like", "Zoé Ж%"}},
        {{"Dicom Id", "  "},
         {"Acq. zone", "%a'<&_"},
         "None",
         {},
         {"IDDicom", "like", "  %", "Acquisition_Zo", "like", "%a'<&_%"}},
        {{"Name", ""}, {"Modality", "CT"}, "None", {}, {"Modality", "like", "CT%"}},
        {{}, {}, "Acq. date", {newYear}, {"Date", "=", "20240101"}},
        {{},
         {},
         "Acq. period date",
         {newYear, endOfJanuary},
         {"Date", ">=", "20240101", "Date", "<=", "20240131"}},
        {{},
         {},
         "Birthday period",
         {newYear, newYear},
         {"Birthday", ">=", "20240101", "Birthday", "<=", "20240101"}},
        {{"Hospital", "North"},
         {"Modality", "CT"},
         "Birthday",
         {wxDateTime(31, wxDateTime::Jan, 1948)},
         {"Hopital", "like", "North%", "Modality", "like", "CT%", "Birthday", "=", "19480131"}},
    };
    run([&](Driver& user) {
        for (const Case& row : cases) {
            // Frees the second choice before the first one changes; otherwise a row whose first
            // criterion equals the previous row's second would be refused as a duplicate.
            user.choose(Driver::SecondChoice, "None");
            user.choose(Driver::FirstChoice, row.first.label);
            if (row.first.value)
                user.type(Driver::FirstText, wxString::FromUTF8(row.first.value));
            user.choose(Driver::SecondChoice, row.second.label);
            if (row.second.value)
                user.type(Driver::SecondText, wxString::FromUTF8(row.second.value));
            user.choose(Driver::DateChoice, row.dateLabel);
            // The first date goes to the start picker and a second one to the end picker; a row
            // without dates touches neither.
            for (std::size_t i = 0; i < row.dates.size(); ++i)
                user.pick(i == 0 ? Driver::StartDate : Driver::EndDate, row.dates[i]);
            user.click(Driver::Search);

            Texts expected = row.triples;
            expected.insert(expected.begin(), "GetSelectedPatients");
            EXPECT_EQ(takeQuery(), expected);
            // The service holds no patients, so each of these queries also warns; the box must be
            // taken in every round or it would count in the next.
            EXPECT_THAT(takeBoxes(), ElementsAre(notFound));
        }
    });
}

TEST_F(SearchPanel, ValueControlsFollowTheirChoices)
{
    run([&](Driver& user) {
        const Texts textEntries = {"None",     "Acq. zone", "Dicom Id", "Firstname",
                                   "Hospital", "Labo Id",   "Modality", "Name"};
        EXPECT_EQ(entries(user, Driver::FirstChoice), textEntries);
        EXPECT_EQ(entries(user, Driver::SecondChoice), textEntries);
        EXPECT_THAT(entries(user, Driver::DateChoice),
                    ElementsAre("None", "Acq. date", "Acq. period date", "Birthday", "Birthday period"));
        EXPECT_EQ(state(user), "None -, None -, None - -");

        user.choose(Driver::FirstChoice, "Name");
        user.type(Driver::FirstText, "Dup");
        user.choose(Driver::DateChoice, "Birthday period");
        // A period enables both pickers, while the single "Birthday" below leaves only the start
        // enabled. The typed text survives the change from "Name" to "Firstname" and is cleared
        // only by "None".
        EXPECT_EQ(state(user), "Name [Dup], None -, Birthday period date date");
        user.choose(Driver::FirstChoice, "Firstname");
        user.choose(Driver::DateChoice, "Birthday");
        EXPECT_EQ(state(user), "Firstname [Dup], None -, Birthday date -");
        user.choose(Driver::FirstChoice, "None");
        user.choose(Driver::DateChoice, "None");
        EXPECT_EQ(state(user), "None -, None -, None - -");
    });
}

TEST_F(SearchPanel, RefusesTheSameCriterionTwice)
{
    const std::string twice = "You cannot select twice the same query. Name is already selected in the ";
    run([&](Driver& user) {
        user.choose(Driver::FirstChoice, "Name");
        user.type(Driver::FirstText, "Dup");
        user.choose(Driver::SecondChoice, "Hospital");
        user.type(Driver::SecondText, "North");
        // The refused choice falls back to "None" and loses its text "North", while the first
        // criterion keeps "Dup".
        user.choose(Driver::SecondChoice, "Name");
        EXPECT_THAT(takeBoxes(), ElementsAre("warning [Second query not avaible] " + twice + "first query."));
        EXPECT_EQ(state(user), "Name [Dup], None -, None - -");

        // "Name" has to be released by the first choice before the second can take it; choosing it
        // again in the first then gives the mirrored refusal.
        user.choose(Driver::FirstChoice, "Modality");
        user.choose(Driver::SecondChoice, "Name");
        user.choose(Driver::FirstChoice, "Name");
        EXPECT_THAT(takeBoxes(), ElementsAre("warning [First query not avaible] " + twice + "second query."));
        EXPECT_EQ(state(user), "None -, Name [], None - -");
    });
}

TEST_F(SearchPanel, DropsAnEmptyTextAndAReversedPeriodAndThenAsksForAllPatients)
{
    run([&](Driver& user) {
        user.choose(Driver::FirstChoice, "Name");
        user.choose(Driver::DateChoice, "Acq. period date");
        // The period runs from 31 January back to 1 January, so it is dropped with a warning. The
        // name has no text and is dropped silently, which leaves no criterion.
        user.pick(Driver::StartDate, endOfJanuary);
        user.pick(Driver::EndDate, newYear);
        user.click(Driver::Search);
        EXPECT_THAT(takeBoxes(),
                    ElementsAre("warning [Third query not avaible] Your period research is not avaible (End "
                                "period < Start period). The research process does not use this criteria."));
        // The query without criteria takes no arguments, and its empty result brings no "not
        // found" box: the single box above is about the period.
        EXPECT_THAT(takeQuery(), ElementsAre("GetAllPatients"));
        EXPECT_EQ(state(user), "None [], None -, None - -");
        EXPECT_TRUE(shows(user, "Patient List (0)"));
    });
}

TEST_F(SearchPanel, EnterInEitherFieldSearchesAndFindsAnAccentedName)
{
    store(makePatient("Lefèvre"));
    store(makePatient("Dupont"));
    run([&](Driver& user) {
        user.choose(Driver::FirstChoice, "Name");
        // The wide literal keeps the accent independent of how narrow strings are converted.
        user.type(Driver::FirstText, L"Lefè");
        user.pressEnter(Driver::FirstText);
        EXPECT_THAT(tree(user), ElementsAre("Lefèvre Jean"));

        // The name criterion stays set, so both must match. The stored first name is "Jean", hence
        // "Paul" finds nobody and the former result must leave the tree.
        user.choose(Driver::SecondChoice, "Firstname");
        user.type(Driver::SecondText, "Paul");
        user.pressEnter(Driver::SecondText);
        EXPECT_THAT(takeBoxes(), ElementsAre(notFound));
        EXPECT_THAT(tree(user), IsEmpty());
    });
}

TEST_F(SearchPanel, AFailedSearchIsShownLoggedAndEmptiesTheTree)
{
    store(makePatient("Dupont"));
    // Only the second call fails. The first search fills the tree, so finding it empty after the
    // second proves that it was cleared, and the third shows that the panel still works.
    service.inject({"GetAllPatients", 2, sulvar::FaultRule::Fault, latin1("accès refusé")});
    const std::string message =
        "dbkro::getAllPatients : impossible d'obtenir la liste des patients. Cause : accès refusé";
    run([&](Driver& user) {
        user.click(Driver::Search);
        const Outcome outcome = observe([&] { user.click(Driver::Search); });
        EXPECT_THAT(takeBoxes(), ElementsAre("error [Error] " + message));
        EXPECT_EQ(outcome.err, "[error] src/ioKro/PatientSelector:310: " + latin1(message) + '\n');
        EXPECT_THAT(tree(user), IsEmpty());
        EXPECT_FALSE(wxIsBusy());

        user.click(Driver::Search);
        EXPECT_THAT(tree(user), ElementsAre("Dupont Jean"));
    });
}

TEST_F(SearchPanel, AnErrorThatIsNotTheClientsOwnIsReportedAlike)
{
    // A link to an operator that its pipeline lacks gives std::out_of_range.
    std::string patients = element("ContainerIndex", "5");
    for (const char* parent : {"ProcessObjectIn", "WSLink", "Links", "Pipeline", "WSAcquisition",
                               "Acquisitions", "WSStudy", "Studies", "WSPatient"})
        patients = element(parent, patients);
    // Answers by the operation named in the request and treats anything else as the closing of the
    // session. The text is captured by reference, so it is declared before the responder and
    // outlives it.
    const RawResponder peer([&](const std::string& request) {
        const auto asks = [&](const char* operation) { return request.find(operation) != std::string::npos; };
        return RawResponder::http(asks("GetSession")       ? resultOf("GetSession", "1")
                                  : asks("GetAllPatients") ? resultOf("GetAllPatients", patients)
                                                           : envelope("<CloseSessionResponse/>"));
    });
    // Must be set before the run, so that the dialog contacts this responder instead of the
    // fixture's service.
    setenv("DBKRO_ENDPOINT", peer.endpoint().c_str(), 1);
    run([&](Driver& user) {
        const Outcome outcome = observe([&] { user.click(Driver::Search); });
        // "vector::" is how the standard library in use starts the message of a failed range
        // check, so the expectation is tied to that library's wording.
        EXPECT_THAT(takeBoxes(), ElementsAre(testing::StartsWith("error [Error] vector::")));
        EXPECT_THAT(outcome.err, testing::StartsWith("[error] src/ioKro/PatientSelector:310: vector::"));
        EXPECT_TRUE(shows(user, "Patient List (0)"));
    });
}

TEST_F(SearchPanel, ObserversAreCalledInOrderWhileTheFormerListStillLives)
{
    // Keeps a bare pointer to the first patient of the last event and owns nothing.
    struct Observer : ioKro::PatientSelectorObserver {
        Observer(std::string name, Texts& calls) : name(std::move(name)), calls(calls) {}
        void process(ioKro::PatientSelectorEvent& event) override
        {
            // Reads the former patient before replacing the pointer. This is valid only if the
            // panel keeps the old list alive until its observers have been called; at(0) below
            // also needs a list that is not empty.
            calls.push_back(name + (shown ? " leaves " + shown->name : ""));
            shown = event.m_vectPatients->at(0);
        }
        std::string name;
        Texts& calls;
        const kro::CPatient* shown = nullptr;
    };
    store(makePatient("Dupont"));
    // Declared before the observers, which refer to it. The observers in turn are registered by
    // reference and so are declared outside the run, to outlive the dialog.
    Texts calls;
    Observer first("first", calls);
    Observer second("second", calls);
    run([&](Driver& user) {
        auto& panel = dynamic_cast<ioKro::PatientSelector&>(*user.control(Driver::Search).GetParent());
        panel.registerObserver(first);
        panel.registerObserver(second);
        user.click(Driver::Search);
        user.click(Driver::Search);
    });
    // In each search the first observer comes before the second, and both can still name "Dupont"
    // from the former list in the second search.
    EXPECT_THAT(calls, ElementsAre("first", "second", "first leaves Dupont", "second leaves Dupont"));
}

TEST_F(SearchPanel, TranslationChangesLabelsAndTheirOrderButNotTheQueryOrTheTitle)
{
    // Created before the run, so the translations are in force while the dialog is built.
    const support::Translated french(
        {{"None", "Aucun"}, {"Name", "Nom"}, {"Firstname", "Prenom"}, {"Acquisition Selection", "Choix"}});
    run([&](Driver& user) {
        EXPECT_EQ(user.dialog().GetTitle(), "Acquisition Selection");
        // The entries are sorted by their translated text, which moves "Prenom" to the end, while
        // the entry for no criterion stays in front.
        EXPECT_THAT(entries(user, Driver::FirstChoice),
                    ElementsAre("Aucun", "Acq. zone", "Dicom Id", "Hospital", "Labo Id", "Modality", "Nom",
                                "Prenom"));
        user.choose(Driver::FirstChoice, "Prenom");
        user.type(Driver::FirstText, "Jo");
        user.click(Driver::Search);
        // The query still names the field "Firstname", so the chosen entry must be mapped to its
        // field and not sent by its label or its untranslated position.
        EXPECT_THAT(takeQuery(), ElementsAre("GetSelectedPatients", "Firstname", "like", "Jo%"));
        EXPECT_THAT(takeBoxes(), ElementsAre(notFound));
    });
}

} // namespace
