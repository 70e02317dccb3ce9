#include "ClientFixture.hpp"
#include "ScriptedService.hpp"

#include <dbkro/MtomClass.hpp>
#include <support/FullDisk.hpp>

#include <sys/resource.h>

namespace {

using testing::HasSubstr;
using testing::StartsWith;
using Script = ScriptedService::Script;

/// While it lives, the process cannot open anything, even as root.
class NoFreeDescriptor {
public:
    NoFreeDescriptor()
    {
        getrlimit(RLIMIT_NOFILE, &m_former);
        const rlimit none{0, m_former.rlim_max};
        setrlimit(RLIMIT_NOFILE, &none);
    }
    ~NoFreeDescriptor() { setrlimit(RLIMIT_NOFILE, &m_former); }

private:
    rlimit m_former{};
};

/// An open transaction on a stored acquisition 7, with chunks of 100 bytes up and 60 down.
class Transfer : public ClientFixture {
protected:
    Transfer()
    {
        store(makePatient("Dupont", {7}));
        reopen(100);
    }

    ~Transfer() override
    {
        setenv("DBKRO_ENDPOINT", service.endpoint().c_str(), 1);
        client.closeAllSessions();
    }

    void reopen(int uploadSize)
    {
        client.closeAllSessions();
        service.setChunkSizes({uploadSize, 60});
        client.openSession(true);
        service.takeCalls();
    }

    Outcome upload(const std::string& bytes)
    {
        source.write("f", bytes);
        return upload();
    }
    Outcome upload()
    {
        return observe([&] { client.upload("r", source / "f", 7); });
    }
    Outcome download(const std::string& file = "f")
    {
        return observe([&] { client.download("r", target / file, 7); });
    }

    static std::string lines(std::initializer_list<int> offsets)
    {
        std::string text;
        for (const int offset : offsets)
            text += "Transfering file r offset " + std::to_string(offset) + " .......Succeeded\n";
        return text;
    }
};

TEST_F(Transfer, FilesSurviveEveryChunkBoundary)
{
    const std::pair<std::size_t, const char*> cases[] = {
        {1, "UploadFile 7 r 1 1 true"},
        {60, "UploadFile 7 r 60 60 true"},
        {100, "UploadFile 7 r 100 100 true"},
        {101, "UploadFile 7 r 100 101 false, UploadFile 7 r 1 101 true"},
        {200, "UploadFile 7 r 100 200 false, UploadFile 7 r 100 200 true"},
        {61, "UploadFile 7 r 61 61 true"},
    };
    for (const auto& [size, calls] : cases) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 + size);
        service.takeCalls();
        upload(bytes);
        EXPECT_EQ(joined(service.takeCallLines()), calls);
        download("new/folder/f");
        EXPECT_EQ(target.files(), (Files{{"new/folder/f", bytes}}));
    }

    EXPECT_EQ(upload(std::string(150, 'x')).out, lines({0, 100}));
    EXPECT_EQ(download().out, lines({0, 60, 120}));
    service.takeCalls();
    EXPECT_EQ(upload("").message, "");
    EXPECT_EQ(service.takeCallLines(), Texts());
}

TEST_F(Transfer, EachFailedUploadHasItsMessage)
{
    const std::string file = source / "f";
    EXPECT_THAT(upload().message, StartsWith("dbkro upload : impossible d'obtenir la taille de " + file +
                                             ". Cause : boost::filesystem"));

    source.write("f", "");
    boost::filesystem::resize_file(file, std::uintmax_t{1} << 31);
    EXPECT_EQ(upload().message, "dbkro upload : le fichier " + file + " est trop volumineux (2 Gio ou plus)");

    source.write("f", std::string(150, 'x'));
    const auto uploadWithoutDescriptor = [&] {
        const NoFreeDescriptor exhausted;
        client.upload("r", file, 7);
    };
    EXPECT_EQ(observe(uploadWithoutDescriptor).message,
              "dbkro upload : impossible d'ouvrir le fichier " + file);
    EXPECT_EQ(service.takeCallLines(), Texts());

    service.inject({"UploadFile", 2});
    EXPECT_EQ(upload().message, "dbkro upload : erreur de transfert du fichier r. Cause : injected fault");

    for (const int size : {0, -5}) {
        reopen(size);
        EXPECT_EQ(upload().message, "dbkro upload : impossible de lire le fichier " + file);
    }
}

TEST_F(Transfer, AFailedDownloadLeavesTheFormerFileAndNothingElse)
{
    upload(std::string(150, 'x'));
    target.write("f", "former");
    const auto expectFailure = [&](const Outcome& outcome, const std::string& message) {
        EXPECT_EQ(outcome.message, latin1("dbkro download : " + message));
        EXPECT_EQ(target.files(), (Files{{"f", "former"}}));
    };
    const std::string failedCall = "erreur de récupération du fichier r. Cause : ";
    const std::string wrongSize = "la taille du fichier récupéré r ne correspond pas";

    service.inject({"DownloadFile", 2});
    expectFailure(download(), failedCall + "injected fault");
    boost::filesystem::create_directory(target / "folder");
    expectFailure(download("folder"), "erreur d'ouverture du fichier r");
    EXPECT_TRUE(boost::filesystem::is_directory(target / "folder"));

    const std::string emptyChunk = failedCall + "le service a envoyé un bloc vide avant la fin du fichier";
    const std::pair<std::string, std::string> answers[] = {
        {"<DownloadFileResult>YWJj</DownloadFileResult><iTotalSize>4</iTotalSize><bEnd>true</bEnd>",
         wrongSize},
        {"<DownloadFileResult>YWJj</DownloadFileResult><iTotalSize>7</iTotalSize>", wrongSize},
        {"<DownloadFileResult/><iTotalSize>7</iTotalSize>", emptyChunk},
        {"<iTotalSize>7</iTotalSize>", emptyChunk},
    };
    for (const auto& [answer, message] : answers) {
        const ScriptedService scripted(Script{{"DownloadFile", answer}});
        expectFailure(download(), message);
    }

    const ScriptedService scripted(
        Script{{"DownloadFile", "<DownloadFileResult>" + std::string(4000, 'A') +
                                    "</DownloadFileResult><iTotalSize>3000</iTotalSize><bEnd>true</bEnd>"}});
    const auto downloadToFullDisk = [&] {
        const support::FullDisk full(1000);
        client.download("r", target / "f", 7);
    };
    expectFailure(observe(downloadToFullDisk), wrongSize);
}

TEST_F(Transfer, AFailedDownloadRemovesTheFoldersThatItMadeAndThatAreStillEmpty)
{
    upload(std::string(150, 'x'));
    boost::filesystem::create_directories(target / "kept/empty");
    target.write("full/f", "former");
    const auto folders = [&] {
        Texts found;
        for (const auto& entry : boost::filesystem::recursive_directory_iterator(target.path()))
            if (boost::filesystem::is_directory(entry.symlink_status()))
                found.push_back(entry.path().lexically_relative(target.path()).string());
        std::sort(found.begin(), found.end());
        return found;
    };
    const Texts before = {"full", "kept", "kept/empty"};
    ASSERT_EQ(folders(), before);

    for (const std::string file : {"new/f", "new/deeper/f", "kept/new/f", "kept/empty/new/f", "full/f"}) {
        service.inject({"DownloadFile", 1});
        EXPECT_THAT(download(file).message, HasSubstr("injected fault")) << file;
        EXPECT_EQ(folders(), before) << file;
    }
    // Before its first chunk, the file's own place may be what fails.
    EXPECT_THAT(download("new/deeper/").message, HasSubstr("erreur d'ouverture du fichier r"));
    EXPECT_EQ(folders(), before);
    EXPECT_EQ(target.files(), (Files{{"full/f", "former"}}));

    {
        // What another writer put into a folder meanwhile keeps it.
        const ScriptedService scripted([&](const std::string&) {
            target.write("new/other", "other");
            return RawResponder::http("<html/>", 404);
        });
        EXPECT_THAT(download("new/deeper/f").message, HasSubstr("404"));
    }
    EXPECT_EQ(folders(), (Texts{"full", "kept", "kept/empty", "new"}));
    setenv("DBKRO_ENDPOINT", service.endpoint().c_str(), 1);
    EXPECT_EQ(download("new/deeper/f").message, "");
    EXPECT_EQ(folders(), (Texts{"full", "kept", "kept/empty", "new", "new/deeper"}));
}

TEST_F(Transfer, TheNextDownloadReplacesWhatAKilledOneLeftBeside)
{
    upload(std::string(150, 'x'));
    const support::TempFolder outside;
    outside.write("kept", "outside");
    const std::string longName(250, 'n');
    target.write(".f.part", "left by a killed download");
    boost::filesystem::create_symlink(outside / "kept", target / ".g.part");
    // A link that leads nowhere yet would create its file outside.
    boost::filesystem::create_symlink(outside / "created", target / ".h.part");
    for (const std::string& file : {std::string("f"), std::string("g"), std::string("h"), longName})
        EXPECT_EQ(download(file).message, "");
    const std::string bytes(150, 'x');
    EXPECT_EQ(target.files(), (Files{{"f", bytes}, {"g", bytes}, {"h", bytes}, {longName, bytes}}));
    EXPECT_EQ(outside.files(), (Files{{"kept", "outside"}}));
}

TEST_F(Transfer, AnEmptyLastChunkEndsTheFile)
{
    target.write("f", "former");
    const ScriptedService scripted(Script{{"DownloadFile", "<bEnd>true</bEnd>"}});
    download();
    EXPECT_EQ(target.files(), (Files{{"f", ""}}));
}

TEST_F(Transfer, RecordsReadEarlierOutliveTheChunks)
{
    ns1__WSPatient* record = nullptr;
    ASSERT_EQ(client.CallWSGetPatientFromDB("Dupont", "Jean", "19700131", &record), SOAP_OK);
    upload(std::string(150, 'x'));
    download();
    EXPECT_EQ(*record->Studies->items.at(0)->Hopital, "North");
}

TEST_F(Transfer, MtomClassCopiesTheFirstChunkWithoutSession)
{
    std::string from = "a";
    std::string to = "c";
    std::unique_ptr<xsd__base64Binary> data;
    const auto copy = [&] { data.reset(dbkro::MtomClass::Download(&from, nullptr, &to, nullptr)); };

    Outcome outcome = observe(copy);
    EXPECT_EQ(outcome.out, "Transfering Data.......Failed \n");
    EXPECT_THAT(outcome.err, HasSubstr("unknown session"));
    EXPECT_EQ(data->__size, 0);
    EXPECT_EQ(joined(service.takeCallLines()), "DownloadFile 0 a 0");
    EXPECT_EQ(observe([&] { dbkro::MtomClass::Upload(data.get(), &to, nullptr, nullptr); }).out,
              "Copying file.......Failed \n");

    const ScriptedService scripted(Script{{"DownloadFile", "<DownloadFileResult>YWJj</DownloadFileResult>"}});
    EXPECT_EQ(observe(copy).out, "transfering file.......Succeeded \nCopying file.......Succeeded \n");
    EXPECT_EQ(std::string(data->__ptr, data->__ptr + data->__size), "abc");
    EXPECT_THAT(scripted.requests().at(1),
                HasSubstr("<ns1:UploadFile><ns1:ui32UID>0</ns1:ui32UID><ns1:sRelativeFilePath>c</"
                          "ns1:sRelativeFilePath><ns1:arData>YWJj<"));
}

} // namespace
