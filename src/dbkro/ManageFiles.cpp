#include <dbkro/ManageFiles.hpp>
#include <dbkro/dbkro.hpp>
#include <zopLog/ZopLoggerManager.hpp>

#include <boost/filesystem/operations.hpp>
#include <boost/regex.hpp>

#include <algorithm>

namespace dbkro {
namespace {

/// `line` is a fixed part of the message, not the line of the call.
void logFatal(const char* text, int line)
{
    zopLog::ZopLoggerManager::getZopLoggerManager().getMainZopLogger().fatal(text, "src/dbkro/ManageFiles",
                                                                             line);
}

/// Its real path; the part that does not exist yet is taken as written.
boost::filesystem::path realPath(const boost::filesystem::path& path)
{
    boost::filesystem::path real =
        boost::filesystem::weakly_canonical(boost::filesystem::absolute(path.empty() ? "." : path))
            .lexically_normal();
    // A root given with a final separator ends in ".", which no path below it holds.
    return real.filename() == "." ? real.parent_path() : real;
}

bool isWithin(const boost::filesystem::path& inner, const boost::filesystem::path& outer)
{
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

[[noreturn]] void refuse(const std::string& relativePath)
{
    throw dbkroException("dbkro : chemin refus\351, car il sort du dossier racine : " + relativePath);
}

std::string relocated(const std::string& storedPath, const std::string& organName)
{
    static const boost::regex numberedFolders(R"(([0-9]+)([\/])?([0-9]+)([\/])?(.*))");
    boost::smatch match;
    if (storedPath.find(organName) != std::string::npos ||
        !boost::regex_search(storedPath, match, numberedFolders))
        return storedPath;
    // The name stays out of the formats, where an ampersand or a backslash in it would have a meaning.
    return match.prefix().str() + match.format(R"(\1\2\3\4)", boost::format_sed) + organName +
           match.format(R"(\4image.inr.gz)", boost::format_sed);
}

} // namespace

ManageFiles::ManageFiles(dbkro* client, const std::string& root, EDIRECTION direction)
    : m_db(client), m_root(root), m_direction(direction)
{
}

std::string ManageFiles::build_file_path(const std::string& relativePath) const
{
    const bool isAbsolute = !relativePath.empty() && relativePath.front() == '/';
    const bool climbs = ('/' + relativePath + '/').find("/../") != std::string::npos;
    // The system would end the path at a null byte, and so open another one than was checked.
    const bool isCutShort = relativePath.find('\0') != std::string::npos;
    if (climbs || isCutShort || (isAbsolute && m_root.empty()))
        refuse(relativePath);

    const bool needsSeparator =
        !m_root.empty() && m_root.back() != '/' && !relativePath.empty() && !isAbsolute;
    return m_root + (needsSeparator ? "/" : "") + relativePath;
}

void ManageFiles::manage_all_files(kro::CPatient* patient)
{
    if (!patient)
        return;
    for (kro::CStudy* study : patient->studies)
        if (study)
            for (kro::CAcquisition* acquisition : study->acquisitions)
                manage_all_acquisition_files(acquisition);
}

void ManageFiles::manage_all_acquisition_files(kro::CAcquisition* acquisition)
{
    if (!acquisition)
        return;
    for (kro::CReconstruction* reconstruction : acquisition->reconstructions)
        manage_all_reconstruction_files(reconstruction, acquisition->laboID);
    manage_all_image_files(acquisition->image, acquisition->laboID);
    manage_all_image_files(acquisition->structAnat, acquisition->laboID);
    manage_all_pipeline_files(acquisition->pipeline, acquisition->laboID);
}

void ManageFiles::manage_all_reconstruction_files(kro::CReconstruction* reconstruction, unsigned int laboID)
{
    if (!reconstruction)
        return;
    if (reconstruction->generated3D)
        transfer(reconstruction->path, build_file_path(reconstruction->path), laboID);

    logFatal("HACK for bug correction !!! the function manage_all_reconstruction_files are some problem with "
             "organ image reconstruction.",
             157);
    if (const kro::Image* image = reconstruction->image)
        transfer(image->path, build_file_path(relocated(image->path, reconstruction->organName)), laboID);
    else
        logFatal("_pRecons->GetImage() cannot be null, there is a problem.", 210);
}

void ManageFiles::manage_all_image_files(kro::Image* image, unsigned int laboID)
{
    if (image)
        transfer(image->path, build_file_path(image->path), laboID);
}

void ManageFiles::manage_all_processobject_files(kro::ProcessObject* op, unsigned int laboID)
{
    if (!op)
        return;
    for (std::size_t port = 0; port < std::min<std::size_t>(op->outputPortsNumber, op->outputImages.size());
         ++port)
        manage_all_image_files(op->outputImages[port], laboID);
    manage_all_image_files(op->roiImage, laboID);
}

void ManageFiles::manage_all_pipeline_files(kro::Pipeline* pipeline, unsigned int laboID)
{
    if (!pipeline)
        return;
    for (kro::ProcessObject* op : pipeline->operators) {
        if (auto* nested = dynamic_cast<kro::Pipeline*>(op))
            manage_all_pipeline_files(nested, laboID);
        else
            manage_all_processobject_files(op, laboID);
    }
    manage_all_image_files(pipeline->roiImage, laboID);
}

void ManageFiles::create_dir(const std::string& filePath)
{
    const boost::filesystem::path folder = boost::filesystem::path(filePath).parent_path();
    if (!folder.empty() && !boost::filesystem::is_directory(folder))
        boost::filesystem::create_directories(folder);
}

void ManageFiles::transfer(const std::string& storedPath, const std::string& localPath, unsigned int laboID)
{
    const bool isDownload = m_direction == DOWNLOAD;
    // An empty path names the root, which is a folder even before it exists.
    const std::string local = isDownload && storedPath.empty() ? localPath + '/' : localPath;
    // A link below the root may lead out of it. A download writes in the file's folder and replaces a
    // link in the file's place; an upload reads through it.
    const boost::filesystem::path touched = isDownload ? boost::filesystem::path(local).parent_path() : local;
    if (!isWithin(realPath(touched), realPath(m_root)))
        refuse(storedPath);

    if (isDownload)
        m_db->download(storedPath, local, laboID);
    else
        m_db->upload(storedPath, local, laboID);
}

} // namespace dbkro
