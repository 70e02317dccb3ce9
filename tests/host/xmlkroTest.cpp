/*
 * Writes patients into a temporary folder and reads them back, checking that the text, dates,
 * numbers and pixels survive and that damaged or misplaced data is refused. The fixture's describe
 * writes only patient.xml, save adds the image file of one acquisition, and read loads the folder
 * into the shared result. Since reader and result live as long as the test, a test can read
 * repeatedly and see what a former or failed read left behind. The failure tests edit the saved
 * text, put a link in place of a folder or limit the size of files, and then look for a piece of
 * the error message.
 */
#include <kro/convertToKro.hpp>
#include <ravIO/ImageWriter.hpp>
#include <support/FullDisk.hpp>
#include <support/TempFolder.hpp>
#include <support/hostPatients.hpp>
#include <xmlkro/CXmlKro.hpp>
#include <xmlkro/KroPatientReader.hpp>

#include <boost/algorithm/string/replace.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <gmock/gmock.h>

namespace {

using namespace support;
using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = boost::filesystem;

// Matches a callable, not a value: the lambda under test is run by the matcher, which passes only
// if it throws qxTools::Failed with the cause somewhere in its what() text.
auto failsWith(const std::string& cause)
{
    return testing::ThrowsMessage<qxTools::Failed>(HasSubstr(cause));
}

struct PatientFolder : testing::Test {
    void describe(const boost::shared_ptr<data::Patient>& patient) const
    {
        // The converted tree is owned here and freed after the write; WritePatient gets only a
        // plain pointer to it.
        const std::unique_ptr<kro::CPatient> tree(kro::convertToKroPatient(patient));
        xmlkro::CXmlKro::WritePatient(folder.path().string(), tree.get(), "");
    }

    // However many acquisitions the patient has, only the one that acquisitionAt picks by default
    // gets an image file.
    void save(const boost::shared_ptr<data::Patient>& patient) const
    {
        describe(patient);
        imageIO<ravIO::ImageWriter>(acquisitionAt(*patient).getImage(), folder / "0/0/patientImage.inr.gz")
            .write();
    }

    void read()
    {
        // The same result is handed over on every call, so a second read in one test starts from
        // what the first one left.
        reader.setObject(result);
        data::location::getLocation<data::location::Folder>(reader)->setFolder(folder.path());
        reader.read();
    }

    TempFolder folder;
    xmlkro::KroPatientReader reader;
    boost::shared_ptr<data::Patient> result = boost::make_shared<data::Patient>();
};

// The tuple copies the values, so one EXPECT_EQ compares the whole object. Of the studies only the
// count is in it; their own fields need the overload for data::Study.
auto fieldsOf(const data::Patient& p)
{
    return std::tuple(p.getCRefName(), p.getCRefFirstname(), p.getCRefIDDicom(), p.getCRefBirthdate(),
                      p.getIsMale(), p.getDbID(), p.getStudySize());
}

auto fieldsOf(const data::Study& s)
{
    return std::tuple(s.getCRefHospital(), s.getCRefModality(), s.getCRefAcquisitionZone(), s.getCRefRISId(),
                      s.getCRefUID(), s.getDbID());
}

// The acquisition's image and its structAnat are not in the tuple, so a test has to compare them
// separately.
auto fieldsOf(const data::Acquisition& a)
{
    return std::tuple(
        a.getBitsPerPixel(), a.getSliceThickness(), a.getAxe(), a.getUnsignedFlag(), a.getAcquisitionIndex(),
        a.getCRefImageType(), a.getCRefImageFormat(), a.getCRefCreationDate(), a.getIsMain(),
        a.getIsNormalDir(), a.getCRefUID(), a.getDbID(), a.getLaboID(), a.getNetID(),
        a.getCRefDateSendToLaboAt(), a.getCRefDateReceiveFromLaboAt(), a.getCRefDateSendToBDDAt(),
        a.getCRefDateDisponibilityAt(), a.getPatientSize(), a.getPatientWeight(), a.getRadiations(),
        a.getCRefMedicalPrinter(), a.getCRefMedicalPrinterCorp(), a.getCRefPatientPosition());
}

auto fieldsOf(const data::Image& i)
{
    return std::tuple(i.getCRefSize(), i.getCRefSpacing(), i.getCRefOrigin(), i.getPixelType().string(),
                      i.getWindowCenter(), i.getWindowWidth(), i.getRescaleIntercept(), pixelsOf(i));
}

TEST_F(PatientFolder, ReadsBackEveryField)
{
    // The dates differ only in the day, so two swapped date fields would show up as unequal. For
    // example, day(2) is 2004-02-02 07:05:09.
    const auto day = [](unsigned short number) {
        return boost::posix_time::ptime({2004, 2, number}, {7, 5, 9});
    };
    const auto image = noiseImage({5, 4, 3}, "unsigned short");
    image->setCRefSpacing({0.5, 0.75, 2.5});
    image->setCRefOrigin({-1.5, 2.25, 3});
    image->setWindowCenter(40.1);
    image->setWindowWidth(400.2);
    image->setRescaleIntercept(-1024);
    // The escape ends before the v, which is no hex digit, so the name holds the single byte E8.
    // The check of patient.xml below expects that same byte under the ISO-8859-1 declaration.
    const auto patient = patientWith("Lef\xE8vre", {image});
    patient->setCRefFirstname("Zoé");
    patient->setCRefIDDicom("id");
    patient->setCRefBirthdate(boost::posix_time::ptime({1961, 12, 31}));
    patient->setIsMale(true);
    patient->setDbID(11);
    // An empty second study raises the study size to 2, and the patient's tuple shows whether both
    // came back.
    patient->addStudy(boost::make_shared<data::Study>());
    auto& study = childAt<data::Study>(patient->getStudies());
    study.setCRefHospital("hospital");
    study.setCRefModality("CT");
    study.setCRefAcquisitionZone("zone");
    study.setCRefRISId("ris");
    study.setCRefUID("1.2");
    study.setDbID(12);
    data::Acquisition& acquisition = acquisitionAt(*patient);
    acquisition.setBitsPerPixel(16);
    acquisition.setSliceThickness(0.7F);
    acquisition.setAxe(200);
    acquisition.setUnsignedFlag(true);
    acquisition.setAcquisitionIndex(3);
    acquisition.setCRefImageType("type");
    acquisition.setCRefImageFormat("format");
    acquisition.setCRefCreationDate(day(1));
    acquisition.setCRefUID("1.2.3");
    acquisition.setDbID(13);
    // Above 2147483647, so it would not survive a trip through a signed 32-bit integer.
    acquisition.setLaboID(4000000000);
    acquisition.setNetID(14);
    acquisition.setCRefDateSendToLaboAt(day(2));
    acquisition.setCRefDateReceiveFromLaboAt(day(3));
    acquisition.setCRefDateSendToBDDAt(day(4));
    acquisition.setCRefDateDisponibilityAt(day(5));
    acquisition.setPatientSize(1.71);
    // 66.666... has no finite binary or decimal form, so the exact comparison fails if the text
    // keeps too few digits.
    acquisition.setPatientWeight(200.0 / 3);
    acquisition.setRadiations(1e-9);
    acquisition.setCRefMedicalPrinter("printer");
    acquisition.setCRefMedicalPrinterCorp("corp");
    acquisition.setCRefPatientPosition("HFS");
    acquisition.setStructAnat(noiseImage({7, 8, 9}));

    save(patient);
    std::vector<float> progress;
    reader.addHandler([&](float fraction, const std::string&) { progress.push_back(fraction); });
    read();

    EXPECT_EQ(fieldsOf(*result), fieldsOf(*patient));
    EXPECT_EQ(fieldsOf(childAt<data::Study>(result->getStudies())), fieldsOf(study));
    EXPECT_EQ(fieldsOf(acquisitionAt(*result)), fieldsOf(acquisition));
    EXPECT_EQ(fieldsOf(*acquisitionAt(*result).getImage()), fieldsOf(*image));
    // Only the size is compared, as save writes no pixels for this second image.
    EXPECT_THAT(acquisitionAt(*result).getStructAnat()->getCRefSize(), ElementsAre(7, 8, 9));
    EXPECT_THAT(folder.read("patient.xml"),
                testing::AllOf(HasSubstr("encoding=\"ISO-8859-1\""), HasSubstr("<Name>Lef\xE8vre</Name>")));
    // Three reports are expected: exactly 0 first, exactly 1 last, and one between them whose
    // value is left open.
    EXPECT_THAT(progress, ElementsAre(0, testing::_, 1));
}

TEST_F(PatientFolder, KeepsEveryByteOfAText)
{
    std::string allBytes(256, 0);
    // Byte n gets the value n, so the text contains the NUL, the control characters and every byte
    // above 127.
    std::iota(allBytes.begin(), allBytes.end(), 0);
    // substr(32) leaves the 224 bytes from the space upwards. The others are texts that XML
    // handling easily changes: blanks alone, a carriage return that parsers turn into a line feed,
    // and "&amp;", which must not come back as a bare "&". The last name is empty.
    for (const std::string& name :
         {allBytes, allBytes.substr(32), {" "}, {" a  b "}, {"a\r\n"}, {"]]>&amp;"}, {}}) {
        describe(patientWith(name, {}));
        read();
        EXPECT_EQ(result->getCRefName(), name);
    }
}

TEST_F(PatientFolder, GivesPixelsOnlyToTheImageThatWasSaved)
{
    const auto flat = noiseImage({5, 4}, "signed char");
    flat->setCRefFilename("/elsewhere/scan.inr.gz");
    // This image names the very path where save puts the pixels of the other one. The name alone
    // must not earn it those pixels.
    const auto namesake = noiseImage();
    namesake->setCRefFilename("0/0/patientImage.inr.gz");
    save(patientWith("A", {flat, namesake}));
    read();
    EXPECT_EQ(pixelsOf(*acquisitionAt(*result, 0).getImage()), pixelsOf(*flat));
    EXPECT_EQ(pixelsOf(*acquisitionAt(*result, 1).getImage()), "");

    // The file of the former patient is still there.
    namesake->setBuffer(nullptr);
    // Only the description is written anew, and B's image has no buffer, so the pixels of A must
    // not turn up in B.
    describe(patientWith("B", {namesake}));
    read();
    EXPECT_EQ(pixelsOf(*acquisitionAt(*result).getImage()), "");
}

TEST_F(PatientFolder, RefusesADamagedDescriptionAndLeavesThePatient)
{
    save(patientWith("A", {noiseImage()}));
    const std::string whole = folder.read("patient.xml");
    // For a folder named abc this gives "../abc/0/0/", which leads back to the right file and is
    // still refused, because the path steps out of the folder on its way.
    const std::string self = "../" + folder.path().filename().string() + "/0/0/";
    // Each row replaces all occurrences of from in the undamaged text. "Patient>" thus changes the
    // opening and the closing tag together, and the XML stays well formed but has another root.
    // 256 is one more than eight bits hold, and &#x416; is a character that ISO-8859-1 lacks.
    const struct {
        std::string from, to, cause;
    } damages[] = {
        {"</Patient>", "", "malformed XML"},
        {whole, "", "malformed XML"},
        {"Patient>", "Other>", "/Patient is missing"},
        {"<Sex>false</Sex>", "", "/Patient/Sex is missing"},
        {"<Sex>false", "<Sex>no", "/Patient/Sex has an invalid value"},
        {"<Name>A", "<Name>&#x416;", "/Name has an invalid value"},
        {"<Name>A", "<Name encoding='hex'>A", "/Name has an invalid value"},
        {"<Axe>0", "<Axe>256", "/Axe has an invalid value"},
        {"short int", "long", "/PixelType has an invalid value"},
        {"short int", "unsigned short", "do not match"},
        {"<BufferSizeX>5", "<BufferSizeX>50", "do not match"},
        {"<BufferSizeX>5", "<BufferSizeX>4294967295", "overflow"},
        {"0/0/", "0/1/", "no such file"},
        {"0/0/", self, "leaves the folder"},
        {"0/0/", folder / "0/0/", "leaves the folder"},
    };
    result->setCRefName("former");
    // Every round starts from whole, so damages do not add up. All of them fail on the same
    // result, whose former name and empty study list are checked once at the end.
    for (const auto& [from, to, cause] : damages) {
        folder.write("patient.xml", boost::replace_all_copy(whole, from, to));
        EXPECT_THAT([&] { read(); }, failsWith(cause)) << to;
    }
    EXPECT_EQ(result->getCRefName(), "former");
    EXPECT_EQ(result->getStudySize(), 0U);
}

TEST_F(PatientFolder, FollowsNoLinkOutOfTheFolder)
{
    const auto patient = patientWith("A", {noiseImage()});
    save(patient);
    const TempFolder outside;
    fs::rename(folder / "0", outside / "0");
    // The path in patient.xml still looks like one inside the folder; only following the link
    // shows that it leads outside. Both reading and writing have to notice this.
    fs::create_directory_symlink(outside / "0", folder / "0");
    EXPECT_THAT([&] { read(); }, failsWith("leaves the folder"));
    EXPECT_THAT([&] { describe(patient); }, failsWith("leaves the folder"));
}

TEST_F(PatientFolder, AFailedWriteLeavesTheFormerDescription)
{
    describe(patientWith("A", {}));
    // The listing holds contents as well as names, so the comparison also finds a changed
    // patient.xml or a leftover partial file.
    const auto before = folder.files();
    {
        // The inner scope lifts the limit of 100 bytes before the folder is listed again.
        const FullDisk full(100);
        EXPECT_THAT([&] { describe(patientWith("B", {})); }, failsWith("patient.xml: File too large"));
    }
    EXPECT_EQ(folder.files(), before);
}

} // namespace
