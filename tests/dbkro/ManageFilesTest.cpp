/*
 * Checks where ManageFiles puts the file of a stored path, which files it asks the service for and
 * in what order, and which paths it refuses. The fixture's service answers a DownloadFile with an
 * end marker and no content, so a finished transfer leaves an empty local file and a recorded
 * request. Tests compare the path read back from that request with the files in a temporary
 * folder.
 */
#include "ClientFixture.hpp"
#include "ScriptedService.hpp"

#include <dbkro/ManageFiles.hpp>

namespace {

using dbkro::ManageFiles;
using testing::HasSubstr;

/// Downloads from a service that has every file.
class Walk : public testing::Test {
protected:
    /// The paths that the service was asked for.
    Texts asked() const
    {
        const std::string tag = "sRelativeFilePath>";
        Texts paths;
        for (const std::string& request : service.requests()) {
            // Each request must carry the tag: without it, find gives npos, adding 18 wraps to 17,
            // and the text cut out there means nothing.
            const std::size_t begin = request.find(tag) + tag.size();
            paths.push_back(request.substr(begin, request.find('<', begin) - begin));
        }
        return paths;
    }

    static kro::Image* image(const char* path)
    {
        auto* result = new kro::Image;
        result->path = path;
        return result;
    }

    ScriptedService service{ScriptedService::Script{{"DownloadFile", "<bEnd>true</bEnd>"}}};
    dbkro::dbkro client;
    support::TempFolder folder;
    Patient patient = makePatient("Dupont", {7, 8});
    // Points into `patient`, which must therefore be declared first and keeps the ownership.
    kro::CAcquisition* acquisition = firstAcquisition(patient);
};

TEST_F(Walk, JoinsPathsBelowTheRootAndRefusesOthers)
{
    const char* const refused = nullptr;
    // A null third entry marks a path to refuse. Only a whole ".." component counts: "a..b/..c"
    // passes, "0/../../a" does not. A leading slash is dropped below a named root but refused with
    // an empty one, where the result would be absolute. The explicit length 4 keeps the zero byte
    // and the x after it, which a plain literal would lose.
    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"/data/p", "0/a", "/data/p/0/a"},
        {"/data/p/", "0/a", "/data/p/0/a"},
        {"", "0/a", "0/a"},
        {"/data/p", "/0/a", "/data/p/0/a"},
        {"/data/p", "", "/data/p"},
        {"/data/p", "a..b/..c", "/data/p/a..b/..c"},
        {"", "/etc/a", refused},
        {"/data/p", "..", refused},
        {"/data/p", "0/../../a", refused},
        {"/data/p", "/../a", refused},
        {"/data/p", std::string("..\0x", 4), refused},
    };
    for (const auto& [root, stored, local] : cases) {
        const ManageFiles files(&client, root, ManageFiles::DOWNLOAD);
        if (local)
            EXPECT_EQ(files.build_file_path(stored), local);
        else
            EXPECT_THROW(files.build_file_path(stored), dbkro::dbkroException) << stored;
    }
}

TEST_F(Walk, RelocatesAReconstructionsImageButAsksForItsStoredPath)
{
    struct Relocation {
        const char* stored;
        const char* organ;
        const char* local;
    };
    // What follows two numbers gives way to the organ and image.inr.gz: "abc/7/8/z" becomes
    // "abc/7/8/Liver/image.inr.gz". The two digits of "10/" are enough, the single one of "5/" is
    // not. Separators come from the stored path, hence "0/0Liverimage.inr.gz". A path that already
    // holds the organ's name in the same case stays as it is. An & or \1 in the organ is taken
    // literally.
    constexpr Relocation relocations[] = {
        {"0/0/reconstruction.inr.gz", "Liver", "0/0/Liver/image.inr.gz"},
        {"12/3/x/y.inr.gz", "Liver", "12/3/Liver/image.inr.gz"},
        {"abc/7/8/z", "Liver", "abc/7/8/Liver/image.inr.gz"},
        {"1/2/3/liver.inr.gz", "Liver", "1/2/Liver/image.inr.gz"},
        {"10/image", "Liver", "10/Liver/image.inr.gz"},
        {"0/0", "Liver", "0/0Liverimage.inr.gz"},
        {"5/image.inr.gz", "Liver", "5/image.inr.gz"},
        {"0/0/Liver/x.inr.gz", "Liver", "0/0/Liver/x.inr.gz"},
        {"0/0/x", "", "0/0/x"},
        {"0/0/x", "A&B", "0/0/A&B/image.inr.gz"},
        {"0/0/x", "A\\1", "0/0/A\\1/image.inr.gz"},
        {"0/0/x", "../../..", nullptr},
    };
    for (const Relocation& row : relocations) {
        // A new folder for each row, so that files() shows this row's file alone. The service is
        // shared and keeps earlier requests, hence asked().back().
        const support::TempFolder outside;
        auto* reconstruction = addReconstructionTo(acquisition, row.organ, "", row.stored);
        reconstruction->generated3D = false;
        const Outcome outcome = observe([&] {
            ManageFiles(&client, outside / "root", ManageFiles::DOWNLOAD)
                .manage_all_reconstruction_files(reconstruction, 7);
        });
        if (row.local) {
            EXPECT_EQ(outside.files(), (Files{{std::string("root/") + row.local, ""}}));
            EXPECT_EQ(asked().back(), row.stored);
        } else {
            // root/0/0/../../../image.inr.gz would lie beside the root, so nothing may be written
            // at all.
            EXPECT_THAT(outcome.message, HasSubstr("il sort du dossier racine"));
            EXPECT_EQ(outside.files(), Files());
        }
    }
}

TEST_F(Walk, NeverTransfersThroughALinkThatLeavesTheRoot)
{
    namespace fs = boost::filesystem;
    // Takes the client's calls in place of the fixture's service, so it must exist before
    // openSession. It sends three bytes, which tells a written file from an untouched one.
    const ScriptedService accepting(ScriptedService::Script{
        {"GetSession", "<GetSessionResult>s</GetSessionResult><iTransfertSize>100</iTransfertSize>"},
        {"DownloadFile",
         "<DownloadFileResult>bmV3</DownloadFileResult><iTotalSize>3</iTotalSize><bEnd>true</bEnd>"}});
    client.openSession(false);
    folder.write("outside/secret", "outside");
    folder.write("root/inside/kept", "inside");
    // Beside the root, and named as if it were below it when paths are compared as texts.
    folder.write("rootX/secret", "beside");
    fs::create_directory_symlink(folder / "outside", folder / "root/out");
    fs::create_directory_symlink(folder / "rootX", folder / "root/beside");
    fs::create_directory_symlink(folder / "root/inside", folder / "root/in");
    fs::create_symlink(folder / "outside/secret", folder / "root/file");
    fs::create_directory_symlink(folder / "root", folder / "linkedRoot");

    const auto down = ManageFiles::DOWNLOAD;
    const auto up = ManageFiles::UPLOAD;
    // Order matters for "file": its upload must be refused while it is still a link to
    // outside/secret. The later download is allowed because it replaces the link by a plain file
    // and leaves the link's target alone. A link that stays below the root is followed, and the
    // root itself may be a link.
    const std::tuple<ManageFiles::EDIRECTION, const char*, const char*, bool> cases[] = {
        {down, "root", "out/f", false},
        {down, "root", "out/new/f", false},
        {down, "root", "out/secret", false},
        {up, "root", "out/secret", false},
        {up, "root", "file", false},
        {down, "root", "beside/f", false},
        {up, "root", "beside/secret", false},
        {down, "root", "in/f", true},
        {down, "linkedRoot", "in/g", true},
        {up, "root", "in/kept", true},
        {up, "linkedRoot", "inside/kept", true},
        {down, "root", "file", true},
        {down, "new/", "0/f", true}, // A root that does not exist yet, given with a final separator.
    };
    for (const auto& [direction, root, stored, isDone] : cases) {
        // An allowed transfer adds exactly one request and a refused one adds none, so the refusal
        // has to come before the service is called.
        const std::size_t asked = accepting.requests().size();
        const Outcome outcome = observe([&, root = root, stored = stored, direction = direction] {
            const std::unique_ptr<kro::Image> file(image(stored));
            ManageFiles(&client, folder / root, direction).manage_all_image_files(file.get(), 7);
        });
        if (isDone) {
            EXPECT_EQ(outcome.message, "") << stored;
            EXPECT_EQ(accepting.requests().size(), asked + 1) << stored;
        } else {
            EXPECT_EQ(outcome.message,
                      latin1("dbkro : chemin refusé, car il sort du dossier racine : ") + stored);
            EXPECT_EQ(accepting.requests().size(), asked) << stored;
        }
    }
    EXPECT_EQ(folder.files(), (Files{{"outside/secret", "outside"},
                                     {"rootX/secret", "beside"},
                                     {"root/inside/kept", "inside"},
                                     {"root/inside/f", "new"},
                                     {"root/inside/g", "new"},
                                     {"root/file", "new"},
                                     {"new/0/f", "new"}}));
    // files() does not show an empty folder, so one made through the link for out/new/f needs a
    // check of its own.
    EXPECT_FALSE(fs::exists(folder / "outside/new"));
}

TEST_F(Walk, ChecksThe3DPathOnlyWhenThereIsA3DFile)
{
    auto* reconstruction = addReconstructionTo(acquisition, "Liver", "../../mesh", "0/Liver/x");
    const auto walk = [&] {
        ManageFiles(&client, folder / "", ManageFiles::DOWNLOAD)
            .manage_all_reconstruction_files(reconstruction, 7);
    };
    reconstruction->generated3D = false;
    EXPECT_EQ(observe(walk).message, "");
    EXPECT_EQ(asked(), Texts{"0/Liver/x"});
    reconstruction->generated3D = true;
    EXPECT_THAT(observe(walk).message, HasSubstr("il sort du dossier racine : ../../mesh"));
    // The mesh is handled before the mask, so its refusal stops the walk before 0/Liver/x is asked
    // for a second time.
    EXPECT_EQ(asked(), Texts{"0/Liver/x"});
}

TEST_F(Walk, AnEmptyStoredPathNeverMakesAFileOfTheRoot)
{
    // Joined to the root, an empty path gives the root itself, as the table of joined paths shows.
    // That root does not exist yet, so a download could create a file in its place.
    acquisition->image->path.clear();
    ManageFiles files(&client, folder / "new", ManageFiles::DOWNLOAD);
    EXPECT_THROW(files.manage_all_image_files(acquisition->image, 7), dbkro::dbkroException);
    EXPECT_EQ(folder.files(), Files());
}

TEST_F(Walk, VisitsEveryFileInOrderAndSkipsNullEntries)
{
    patient->studies.insert(patient->studies.begin(), nullptr);
    acquisition->reconstructions.push_back(nullptr);
    addReconstructionTo(acquisition, "Liver", "mesh", "mask");
    auto* bare = addReconstructionTo(acquisition, "Spleen", "unsent", "");
    bare->generated3D = false;
    kro::replace<kro::Image>(bare->image, nullptr);
    acquisition->structAnat = image("anatomy");
    auto* op = new kro::ProcessObject;
    op->outputImages = {image("port0"), nullptr, image("port2")};
    // More ports than the three entries: the walk asks for port0 and port2 and stops at the end of
    // outputImages.
    op->outputPortsNumber = 5;
    op->roiImage = image("operatorRegion");
    auto* nested = new kro::Pipeline;
    nested->operators = {nullptr, op};
    nested->setOutputPortsNumber(1);
    nested->roiImage = image("nestedRegion");
    acquisition->pipeline = new kro::Pipeline;
    acquisition->pipeline->operators = {nested};
    acquisition->pipeline->roiImage = image("region");

    const Outcome outcome = observe(
        [&] { ManageFiles(&client, folder / "", ManageFiles::DOWNLOAD).manage_all_files(patient.get()); });
    // The region of a pipeline comes after the files of its operators, so the innermost operator
    // is finished first and "region" is last for acquisition 7.
    EXPECT_EQ(joined(asked()),
              "mesh, mask, 7/image, anatomy, port0, port2, operatorRegion, nestedRegion, region, 8/image");
    EXPECT_THAT(service.requests().back(), HasSubstr("ui32UID>8<"));
    // Written once for each reconstruction that is not null, so twice here.
    const std::string hack =
        "[fatal] src/dbkro/ManageFiles:157: HACK for bug correction !!! the function "
        "manage_all_reconstruction_files are some problem with organ image reconstruction.\n";
    EXPECT_EQ(
        outcome.err,
        hack + hack +
            "[fatal] src/dbkro/ManageFiles:210: _pRecons->GetImage() cannot be null, there is a problem.\n");
}

} // namespace
