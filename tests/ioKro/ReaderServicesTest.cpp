/*
 * Drives the patient reader and the database reader as a host would, by configuring, starting and
 * updating them, and checks what reaches the objects, the attached editors and the message boxes.
 * Both target objects begin with the name "former", so a test can tell a delivery from a load that
 * changed nothing. The fixture saves a readable folder first, which single tests then overwrite or
 * damage. A replacement for gzopen lets a test raise an exception in the middle of reading an
 * image.
 */
#include <ioKro/KroPatientDBReaderService.hpp>
#include <ioKro/KroPatientReaderService.hpp>
#include <ioKro/ServiceFixture.hpp>
#include <qxComEd/PatientDBMsg.hpp>
#include <qxComEd/PatientMsg.hpp>
#include <qxServices/IEditionService.hpp>
#include <qxServices/attachment.hpp>
#include <support/Translated.hpp>

#include <boost/algorithm/string/replace.hpp>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/progdlg.h>

#include <dlfcn.h>

namespace {

// Not derived from std::exception, so a handler for that type does not catch it.
struct NoStandardException {};
/// While set, the image reader's opening of a file throws what is no standard exception.
bool failToOpenImages = false;

} // namespace

// In place of zlib's: the executable's definition comes first for every library.
extern "C" void* gzopen(const char* path, const char* mode)
{
    if (failToOpenImages)
        throw NoStandardException();
    using Open = void* (*)(const char*, const char*);
    // RTLD_NEXT finds the next definition after this one, which is zlib's; calling gzopen by name
    // would come back here without end. The static keeps the result of the first lookup.
    static const auto open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "gzopen"));
    return open(path, mode);
}

namespace {

using namespace support;
using testing::ElementsAre;

// The texts are compared exactly, including the blank before the first full stop.
constexpr const char* noStudies =
    "No studies in file or file format unknown . Retry with another file reader.";
constexpr const char* unknownFormat = "File format unknown. Retry with another file reader.";

struct Editor : qxServices::IEditionService {
    void notify(boost::shared_ptr<const qxServices::ObjectMsg> message) override
    {
        // The message has to arrive while the busy cursor is still on, so the service may end it
        // only after notifying.
        EXPECT_TRUE(wxIsBusy());
        messages.push_back(message);
    }

    /// Checks that exactly one message came, with one empty information of the kind 0.
    template <class Message>
    void expectMessage(bool allModified) const
    {
        // ASSERT leaves this function on a mismatch, so messages[0] is not read from an empty
        // list.
        ASSERT_EQ(messages.size(), 1U);
        // A message of another class makes the cast throw, which fails the test.
        const auto& message = dynamic_cast<const Message&>(*messages[0]);
        EXPECT_EQ(message.getSubject(), getObject().get());
        EXPECT_EQ(message.isAllModified(), allModified);
        EXPECT_THAT(message.getMessageInformation(), ElementsAre(testing::Pair(0, testing::NotNull())));
    }

    std::vector<boost::shared_ptr<const qxServices::ObjectMsg>> messages;
};

struct Readers : ServiceFixture {
    Readers()
    {
        // The database gets a patient object of its own, separate from the member patient that the
        // other reader fills.
        database->addPatient(patientWith("former", {}));
        qxServices::attach(patient, patientEditor);
        qxServices::attach(database, databaseEditor);
        save(patientWith("Lef\xE8vre", {image}));
    }

    // Each call sets a whole new configuration with a single entry, so a key from an earlier call
    // is no longer in it.
    void configure(const std::string& key, const std::string& value) const
    {
        const auto configuration = boost::make_shared<runtime::ConfigurationElement>("service");
        configuration->addConfigurationElement(boost::make_shared<runtime::ConfigurationElement>(key, value));
        patientReader->setConfiguration(configuration);
        patientReader->configuring();
    }

    data::Patient& inDatabase() const
    {
        // One patient is expected before and after a load, so a delivery has to replace the former
        // patient and not add a second one.
        EXPECT_EQ(database->getPatientSize(), 1U);
        return childAt<data::Patient>(database->getPatients());
    }

    void expectNothingDelivered() const
    {
        EXPECT_EQ(patient->getCRefName(), "former");
        EXPECT_EQ(inDatabase().getCRefName(), "former");
        EXPECT_EQ(patientEditor->messages.size() + databaseEditor->messages.size(), 0U);
    }

    // The host's only window: the parent expected for the folder dialogs, and the one window
    // counted beside a message box.
    std::unique_ptr<wxFrame> topWindow = std::make_unique<wxFrame>(nullptr, wxID_ANY, "host");
    boost::shared_ptr<data::Image> image = noiseImage();
    boost::shared_ptr<data::Patient> patient = patientWith("former", {});
    boost::shared_ptr<data::PatientDB> database = boost::make_shared<data::PatientDB>();
    boost::shared_ptr<Editor> patientEditor = boost::make_shared<Editor>();
    boost::shared_ptr<Editor> databaseEditor = boost::make_shared<Editor>();
    boost::shared_ptr<io::IReader> patientReader = qxServices::add<io::IReader>(patient);
    boost::shared_ptr<io::IReader> databaseReader = qxServices::add<io::IReader>(database);
};

TEST_F(Readers, PatientReaderDeliversTheConfiguredFolderAndNotifies)
{
    // The folder has to outlast all that follows: a configuration without a filename, a cancelled
    // dialog, and a stop and restart.
    configure("filename", folder.path().string());
    configure("other", "elsewhere");
    choose(*patientReader, "");
    patientReader->stopping();
    patientReader->starting();
    patientReader->updating();

    EXPECT_EQ(patient->getCRefName(), "Lef\xE8vre");
    EXPECT_EQ(patient->getStudySize(), 1U);
    EXPECT_EQ(pixelsOf(*acquisitionAt(*patient).getImage()), pixelsOf(*image));
    patientEditor->expectMessage<qxComEd::PatientMsg>(true);
}

TEST_F(Readers, DatabaseReaderDeliversTheChosenFolderAndNotifies)
{
    databaseReader->starting();
    // The second, cancelled dialog must leave the folder from the first in place.
    choose(*databaseReader, folder.path());
    choose(*databaseReader, "");
    databaseReader->updating();

    EXPECT_EQ(pixelsOf(*acquisitionAt(inDatabase()).getImage()), pixelsOf(*image));
    databaseEditor->expectMessage<qxComEd::PatientDBMsg>(false);
}

TEST_F(Readers, DoNothingWithoutAFolder)
{
    // The path is good but stands under a key other than "filename", so it must not be used.
    configure("other", folder.path().string());
    choose(*patientReader, "");
    patientReader->updating();

    // The first update has no folder yet. The second has none either, because starting this reader
    // forgets the folder chosen before; that is why the delivery test starts it first and chooses
    // afterwards.
    databaseReader->updating();
    choose(*databaseReader, folder.path());
    databaseReader->starting();
    databaseReader->updating();
    expectNothingDelivered();
}

TEST_F(Readers, EachClassRemembersItsOwnLastFolder)
{
    choose(*patientReader, "/patient");
    choose(*databaseReader, "/database");
    choose(*patientReader, "");

    // These services are new, so a remembered folder can only come from something the objects of
    // one class share. The cancelled dialog above must not have cleared it.
    ioKro::KroPatientReaderService otherPatientReader;
    ioKro::KroPatientDBReaderService otherDatabaseReader;
    const char* message = "Choose a directory with Kro data";
    EXPECT_THAT(choose(otherPatientReader, ""),
                testing::FieldsAre(message, "/patient", 0x20001840, topWindow.get()));
    EXPECT_THAT(choose(otherDatabaseReader, ""),
                testing::FieldsAre(message, "/database", 0x20001840, topWindow.get()));
}

TEST_F(Readers, OnlyTheDatabaseAcceptsAPatientWithoutStudy)
{
    save(boost::make_shared<data::Patient>());
    choose(*patientReader, folder.path());
    patientReader->updating();
    EXPECT_THAT(boxes.take(), ElementsAre(warning("Image Reader", noStudies)));
    expectNothingDelivered();

    choose(*databaseReader, folder.path());
    // No box is taken after this update, so the fixture fails the test if the database reader
    // complains.
    databaseReader->updating();
    EXPECT_EQ(inDatabase().getStudySize(), 0U);
}

TEST_F(Readers, ADamagedFolderGivesTwoBoxesAndChangesNothing)
{
    const auto whole = folder.files();
    const auto edited = [&](const char* from, const char* to) {
        return boost::replace_all_copy(whole.at("patient.xml"), from, to);
    };
    // Each row replaces the whole content of one file, built from the saved listing. In the third
    // row the bytes E9 in the Latin-1 file have to appear as é in the box, and the last row cuts
    // the compressed image off after 200 bytes.
    const struct {
        std::string file, bytes, cause;
    } damages[] = {
        {"patient.xml", "<Patient><Name>", "malformed XML"},
        {"patient.xml", edited("<BufferSizeX>5", "<BufferSizeX>6"), "do not match"},
        {"patient.xml", edited("0/0/", "../\xE9t\xE9/"), "../été/patientImage.inr.gz leaves the folder"},
        {imageFile, whole.at(imageFile).substr(0, 200), "truncated"},
    };
    for (const auto& [file, bytes, cause] : damages) {
        folder.write(file, bytes);
        for (const auto& [reader, emptyResult] :
             {std::pair(patientReader, noStudies), {databaseReader, unknownFormat}}) {
            choose(*reader, folder.path());
            reader->updating();
            const auto shown = boxes.take();
            // The first box comes from the failed load and the second from the empty result it
            // leaves, whose text differs between the two readers.
            ASSERT_THAT(shown, ElementsAre(failure("Warning during loading : ", cause),
                                           warning("Image Reader", emptyResult)));
            EXPECT_EQ(shown[0].otherWindows, 1U) << "The progress dialog was still open";
        }
        // Restores the file, so that the next row meets a single damage.
        folder.write(file, whole.at(file));
    }
    expectNothingDelivered();
}

TEST_F(Readers, TranslateTheWarningTitleOnlyForAStandardException)
{
    // Only the word "Warning" has a translation, so the title of the box shows which path the
    // error took: it stays "Warning" for the foreign exception and becomes "Attention" for a
    // standard one.
    const Translated french(std::map<std::string, std::string>{{"Warning", "Attention"}});
    failToOpenImages = true;
    for (const auto& reader : {patientReader, databaseReader}) {
        choose(*reader, folder.path());
        reader->updating();
    }
    // The flag is global and would make image reading fail in later tests too.
    failToOpenImages = false;
    EXPECT_THAT(boxes.take(), ElementsAre(warning("Warning", "Warning during loading : "),
                                          warning("Image Reader", noStudies),
                                          warning("Warning", "Warning during loading : "),
                                          warning("Image Reader", unknownFormat)));

    // The unclosed tag fails as a standard exception, which adds its cause after the prefix; the
    // foreign one above had no text to add.
    folder.write("patient.xml", "<Patient>");
    patientReader->updating();
    EXPECT_THAT(boxes.take(),
                ElementsAre(warning("Attention", testing::StartsWith("Warning during loading : ")),
                            warning("Image Reader", noStudies)));
    expectNothingDelivered();
}

TEST_F(Readers, ShowTheProgressDialogWhileReading)
{
    struct Watcher : wxEventFilter {
        int FilterEvent(wxEvent& event) override
        {
            const auto* dialog = dynamic_cast<wxGenericProgressDialog*>(event.GetEventObject());
            // wxEVT_SHOW is sent both when a window appears and when it is hidden, so one dialog
            // gives two entries: its first message and its last.
            if (dialog && event.GetEventType() == wxEVT_SHOW)
                seen.emplace_back(dialog->GetTitle(), dialog->GetMessage());
            return Event_Skip;
        }
        std::vector<std::pair<wxString, wxString>> seen;
    } watcher;
    wxEvtHandler::AddFilter(&watcher);
    ioKro::KroPatientReaderService().createPatient(folder.path());
    // wxWidgets keeps a pointer to the filter, so it has to be removed before watcher goes out of
    // scope.
    wxEvtHandler::RemoveFilter(&watcher);

    EXPECT_THAT(watcher.seen, ElementsAre(testing::Pair("Loading Patient ", wxString(' ', 86)),
                                          testing::Pair("Loading Patient ", "Done")));
    // Only the host's window is left, so the progress dialog is gone.
    EXPECT_EQ(wxTopLevelWindows.size(), 1U);
}

TEST_F(Readers, AFailedNotificationReachesTheHostAndEndsTheBusyCursor)
{
    // With the editors released, the load succeeds but the notification fails. That error has to
    // reach the caller of updating, with no box shown and the busy cursor ended.
    patientEditor.reset();
    databaseEditor.reset();
    for (const auto& reader : {patientReader, databaseReader}) {
        choose(*reader, folder.path());
        EXPECT_THROW(reader->updating(), qxTools::Failed);
        EXPECT_FALSE(wxIsBusy());
    }
}

} // namespace
