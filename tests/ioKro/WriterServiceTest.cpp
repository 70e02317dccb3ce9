/*
 * Saves patients through the writer service and checks the files left in the chosen folder: the
 * copied resources, patient.xml and the image of the first acquisition. A save goes through these
 * in that order, and a failure ends it with one message box. The resources come from a path
 * relative to the working directory, which the fixture sets to its home folder, so tests change
 * what is copied by editing files there. Most of the failure tests compare listings from before
 * and after, to show that nothing was lost or half written.
 */
#include <ioKro/KroPatientReaderService.hpp>
#include <ioKro/ServiceFixture.hpp>
#include <qxServices/attachment.hpp>
#include <support/FullDisk.hpp>

namespace {

using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;
namespace fs = boost::filesystem;

struct Writer : ServiceFixture {
    boost::shared_ptr<data::Patient> readBack() const
    {
        return ioKro::KroPatientReaderService().createPatient(folder.path());
    }

    void expectFailure(const std::string& cause)
    {
        // Takes the boxes shown so far and expects exactly one, so it has to be called after each
        // failing save before the next one starts.
        EXPECT_THAT(boxes.take(), ElementsAre(failure("Warning during saving : ", cause)));
    }

    boost::shared_ptr<data::Image> image = noiseImage();
    // Two acquisitions have images, but only the first one's gets a file.
    boost::shared_ptr<data::Patient> patient = patientWith("A", {image, noiseImage({2, 2, 2})});
    boost::shared_ptr<io::IWriter> writer = qxServices::add<io::IWriter>(patient);
};

TEST_F(Writer, SavesIntoTheChosenFolderAndReplacesOnTheSecondSave)
{
    choose(*writer, folder.path());
    // This dialog is cancelled, so the folder from the line above stays chosen. Unlike the
    // readers, the writer does not offer it as the initial folder.
    EXPECT_THAT(choose(*writer, ""), testing::FieldsAre("Choose a directory", "", 2, nullptr));
    writer->updating();
    EXPECT_THAT(folder.files(),
                ElementsAre(Key(imageFile), Key("one.txt"), Key("patient.xml"), Key("two.txt")));
    EXPECT_EQ(pixelsOf(*acquisitionAt(*readBack()).getImage()), pixelsOf(*image));
    EXPECT_EQ(pixelsOf(*image), pixelsOf(*noiseImage())) << "The host's pixels must outlive the save";

    home.write(resources + "one.txt", "new");
    fs::remove(folder / "two.txt");
    // An empty folder now stands where a resource belongs; the second save has to put the file in
    // its place.
    fs::create_directory(folder / "two.txt");
    folder.write("mine.txt", "kept");
    patient->setCRefName("B");
    // The assignment inside the call keeps the new image in the member too, for the comparison at
    // the end.
    acquisitionAt(*patient).setImage(image = noiseImage({3, 3, 3}, "float", 2));
    writer->updating();
    // The four files of a save and mine.txt, which no save may touch.
    EXPECT_EQ(folder.files().size(), 5U);
    EXPECT_EQ(folder.read("one.txt") + ", " + folder.read("two.txt"), "new, second resource");
    EXPECT_EQ(readBack()->getCRefName(), "B");
    EXPECT_EQ(pixelsOf(*acquisitionAt(*readBack()).getImage()), pixelsOf(*image));
}

TEST_F(Writer, SavesOntoAnotherFileSystem)
{
    if (!fs::is_directory("/dev/shm"))
        GTEST_SKIP() << "No /dev/shm";
    // On another file system than the home folder, a file cannot be brought in by a plain rename.
    const support::TempFolder target("/dev/shm");
    choose(*writer, target.path());
    writer->updating();
    EXPECT_TRUE(fs::exists(target.path() / "one.txt"));
}

TEST_F(Writer, OnlyTracesUntilAFolderIsChosen)
{
    const auto before = home.files();
    choose(*writer, "");
    // Catches what is printed to standard output, which has to be this one line and nothing else.
    testing::internal::CaptureStdout();
    writer->updating();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "KroPatientWriterService::updating()\n");
    EXPECT_EQ(home.files(), before);
}

TEST_F(Writer, GivesItsNames)
{
    EXPECT_EQ(writer->getPersistanceId(), "ioKro::KroPatientWriterService");
    EXPECT_EQ(writer->getLeafClassname(), "KroPatientWriterService");
    EXPECT_EQ(writer->getRootedNamespace(), "::ioKro::KroPatientWriterService");
}

TEST_F(Writer, WritesTheRestOfAPatientWithoutImage)
{
    // With an empty resource folder, patient.xml is the only file to expect.
    fs::remove_all(home / resources);
    fs::create_directory(home / resources);
    const auto withoutStudy = boost::make_shared<data::Patient>();
    withoutStudy->setCRefName("no study");
    for (const auto& partial :
         {withoutStudy, patientWith("no acquisition", {}), patientWith("no image", {nullptr}),
          patientWith("no pixels", {boost::make_shared<data::Image>()})}) {
        // The boxes of all four saves pile up and are taken once after the loop, so exactly one of
        // these patients may cause a complaint.
        save(partial);
        EXPECT_THAT(folder.files(), ElementsAre(Key("patient.xml")));
        EXPECT_EQ(readBack()->getCRefName(), partial->getCRefName());
    }
    // The image writer's refusal, which is no save without an image.
    expectFailure("the image has no pixels");
}

TEST_F(Writer, WritesNothingWithoutAPatientOrItsResources)
{
    save(nullptr);
    expectFailure("no patient");

    const auto malformed = patientWith("A", {});
    // The list of studies accepts any object, so the wrong type is found only when the patient is
    // saved.
    malformed->addStudy(boost::make_shared<data::Image>());
    save(malformed);
    expectFailure("is not a data::Study");

    // The writer does not create a missing target folder.
    choose(*writer, folder / "absent");
    writer->updating();
    expectFailure("No such file or directory");

    fs::remove_all(home / resources);
    save(patient);
    expectFailure("Bundles/io_0-0/kroRc");
    // None of the failed saves, the one without resources included, may have left a file behind.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(Writer, AFailedCopyLeavesTheFormerCopyAndEndsTheSave)
{
    save(patient);
    const auto before = folder.files();
    patient->setCRefName("B");

    // The new resource is twice as large as the limit set below, so its copy breaks off partway.
    // The former one.txt has to remain whole, and patient.xml must still describe A.
    home.write(resources + "one.txt", std::string(100000, 'x'));
    {
        const FullDisk full(50000);
        save(patient);
    }
    expectFailure("one.txt");
    EXPECT_EQ(folder.files(), before);

    // A folder among the resources, as a former save into them left, ends the save before any copy,
    // wherever the listing puts it.
    home.write(resources + "0/0/patientImage.inr.gz", "another patient's image");
    save(patient);
    expectFailure("kroRc/0 is no file");
    EXPECT_EQ(folder.files(), before);
}

TEST_F(Writer, RefusesToSaveIntoTheResourceFolderAndSavesElsewhereAfterwards)
{
    const fs::path resourceFolder = home / "Bundles/io_0-0/kroRc";
    fs::create_directory_symlink(resourceFolder, home / "link");
    const auto shipped = home.files();
    // The same folder written in several ways: absolute, relative to the working directory, as a
    // subfolder that does not exist, through "x/..", and through a link. Comparing the plain path
    // texts would miss most of them.
    const fs::path targets[] = {resourceFolder, resources, resourceFolder / "0/0",
                                home / "Bundles/io_0-0/x/../kroRc/", home / "link/sub"};
    for (const fs::path& target : targets) {
        choose(*writer, target);
        writer->updating();
        // The message names the target as it was given, but the resource folder by its absolute
        // path.
        expectFailure(target.string() + " is in the resource folder " + resourceFolder.string());
        EXPECT_EQ(home.files(), shipped) << target;
    }

    // A refusal must not stick: the same writer saves normally once another folder is chosen.
    choose(*writer, folder.path());
    writer->updating();
    EXPECT_THAT(folder.files(),
                ElementsAre(Key(imageFile), Key("one.txt"), Key("patient.xml"), Key("two.txt")));
    EXPECT_EQ(readBack()->getCRefName(), "A");
    EXPECT_THAT(boxes.take(), IsEmpty());
}

TEST_F(Writer, EachFailedStepSkipsTheLaterOnes)
{
    // Each row names the file whose step is blocked and the files that the earlier steps have
    // written by then.
    const std::pair<std::string, std::vector<std::string>> steps[] = {
        {"one.txt", {}},
        {"patient.xml", {"one.txt"}},
        {imageFile, {"one.txt", "patient.xml"}},
    };
    // With one resource left, the result does not depend on the order in which resources are
    // copied.
    fs::remove(home / (resources + "two.txt"));
    for (const auto& [blocked, written] : steps) {
        const TempFolder target;
        // The file inside keeps the blocking folder from being empty; an empty one would simply be
        // replaced.
        target.write(blocked + "/inside", "a folder stands where the file should go");
        choose(*writer, target.path());
        writer->updating();
        expectFailure(blocked);

        auto files = target.files();
        // Each erase checks that a file is there and takes it off the listing. Whatever remains at
        // the end was written by a step that should have been skipped.
        EXPECT_EQ(files.erase(blocked + "/inside"), 1U);
        for (const std::string& file : written)
            EXPECT_EQ(files.erase(file), 1U) << file;
        EXPECT_THAT(files, IsEmpty());
    }
}

} // namespace
