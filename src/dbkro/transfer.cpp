#include <dbkro/ManageFiles.hpp>
#include <dbkro/dbkro.hpp>
#include <dbkro/soap/TransientStorage.hpp>
#include <staging/StagedFile.hpp>

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <vector>

namespace dbkro {
namespace {

void reportChunk(const std::string& relativePath, int offset)
{
    std::cout << "Transfering file " << relativePath << " offset " << std::to_string(offset)
              << " .......Succeeded" << std::endl;
}

/// Sizes and offsets travel as 32-bit signed integers.
int sizeToUpload(const std::string& localPath)
{
    std::uintmax_t size = 0;
    try {
        size = boost::filesystem::file_size(localPath);
    } catch (const boost::filesystem::filesystem_error& error) {
        throw dbkroException("dbkro upload : impossible d'obtenir la taille de " + localPath +
                             ". Cause : " + error.what());
    }
    if (size > INT_MAX)
        throw dbkroException("dbkro upload : le fichier " + localPath +
                             " est trop volumineux (2 Gio ou plus)");
    return static_cast<int>(size);
}

/// The folders that a download is to create above its file, which go again if it fails while they are
/// empty. Those that were there before are no part of it.
class MadeFolders {
public:
    explicit MadeFolders(const std::string& filePath)
    {
        namespace fs = boost::filesystem;
        boost::system::error_code ignored;
        for (fs::path folder = fs::path(filePath).parent_path();
             !folder.empty() && fs::symlink_status(folder, ignored).type() == fs::file_not_found;
             folder = folder.parent_path())
            m_folders.push_back(folder);
    }
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;

    ~MadeFolders()
    {
        // Deepest first. A folder that holds anything, or that is no folder, stays.
        for (const boost::filesystem::path& folder : m_folders) {
            boost::system::error_code ignored;
            if (boost::filesystem::symlink_status(folder, ignored).type() ==
                boost::filesystem::directory_file)
                boost::filesystem::remove(folder, ignored);
        }
    }

    void keep() { m_folders.clear(); }

private:
    std::vector<boost::filesystem::path> m_folders;
};

} // namespace

void dbkro::upload(std::string relativePath, std::string localPath, unsigned int laboID)
{
    const int total = sizeToUpload(localPath);
    std::ifstream file(localPath, std::ios::binary);
    if (!file)
        throw dbkroException("dbkro upload : impossible d'ouvrir le fichier " + localPath);

    std::vector<unsigned char> buffer;
    try {
        // The service chooses the chunk size, up to 2 GiB.
        buffer.resize(std::clamp(m_transferSize, 0, total));
    } catch (const std::bad_alloc&) {
        throw dbkroException("dbkro upload : m\351moire insuffisante pour un bloc de " +
                             std::to_string(m_transferSize) + " octets du fichier " + localPath);
    }
    xsd__base64Binary chunk;
    chunk.__ptr = buffer.data();
    _ns1__UploadFile request;
    request.sSessionId = &m_sessionId;
    request.ui32UID = laboID;
    request.sRelativeFilePath = &relativePath;
    request.arData = &chunk;
    request.iTotalFileSize = total;

    for (int offset = 0; offset < total; offset += chunk.__size) {
        chunk.__size = std::min(total - offset, m_transferSize);
        if (chunk.__size <= 0 || !file.read(reinterpret_cast<char*>(buffer.data()), chunk.__size))
            throw dbkroException("dbkro upload : impossible de lire le fichier " + localPath);
        request.bEnd = offset + chunk.__size == total;

        std::optional<TransientStorage> storage(std::in_place, m_soap);
        _ns1__UploadFileResponse response;
        if (soap_call___ns2__UploadFile(&m_soap, nullptr, nullptr, &request, &response) != SOAP_OK) {
            storage.reset();
            throw dbkroException("dbkro upload : erreur de transfert du fichier " + relativePath +
                                 ". Cause : " + get_soap_error());
        }
        reportChunk(relativePath, offset);
    }
}

void dbkro::download(std::string relativePath, std::string localPath, unsigned int laboID)
{
    const auto failedCall = [&](const std::string& cause) {
        return dbkroException("dbkro download : erreur de r\351cup\351ration du fichier " + relativePath +
                              ". Cause : " + cause);
    };
    const auto wrongSize = [&] {
        return dbkroException("dbkro download : la taille du fichier r\351cup\351r\351 " + relativePath +
                              " ne correspond pas");
    };

    MadeFolders made(localPath);
    ManageFiles::create_dir(localPath);
    const staging::StagedFile staged(localPath);
    std::ofstream file;
    if (!boost::filesystem::is_directory(localPath))
        file.open(staged.path().string(), std::ios::binary);
    if (!file.is_open())
        throw dbkroException("dbkro download : erreur d'ouverture du fichier " + relativePath);

    _ns1__DownloadFile request;
    request.sSessionId = &m_sessionId;
    request.ui32UID = laboID;
    request.sRelativeFilePath = &relativePath;
    _ns1__DownloadFileResponse response;
    do {
        std::optional<TransientStorage> storage(std::in_place, m_soap);
        if (soap_call___ns2__DownloadFile(&m_soap, nullptr, nullptr, &request, &response) != SOAP_OK) {
            // Freed first: the chunk may be what took the memory that the message needs.
            storage.reset();
            throw failedCall(get_soap_error());
        }
        reportChunk(relativePath, request.iCurIndex);

        const xsd__base64Binary* chunk = response.DownloadFileResult;
        const int size = chunk && chunk->__ptr ? chunk->__size : 0;
        if (size <= 0 && !response.bEnd)
            throw failedCall("le service a envoy\351 un bloc vide avant la fin du fichier");
        if (std::int64_t{request.iCurIndex} + size > response.iTotalSize)
            throw wrongSize();
        if (size > 0 && !file.write(reinterpret_cast<const char*>(chunk->__ptr), size))
            throw wrongSize();
        request.iCurIndex += size;
    } while (!response.bEnd);

    file.close();
    if (!file || request.iCurIndex != response.iTotalSize)
        throw wrongSize();
    staged.commit();
    made.keep();
}

} // namespace dbkro
