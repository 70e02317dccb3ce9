#pragma once

#include <kro/CPatient.hpp>

#include <string>

namespace dbkro {

class dbkro;

/// Transfers, inside the caller's session, every file that a part of a patient tree refers to.
///
/// The service knows a file by its stored path and its acquisition's laboratory identifier; locally it
/// lies at that path below the root. The exception is a reconstruction's image whose stored path does not
/// name the organ: the local copy of "0/0/mask.inr.gz" is "0/0/<organ>/image.inr.gz".
///
/// A stored path that leads outside the root, by ".." or through a link below the root, is refused with a
/// dbkroException. A null pointer means nothing to transfer. The first failure ends the walk with its
/// exception.
class ManageFiles {
public:
    enum EDIRECTION { DOWNLOAD = 1, UPLOAD = 2 };

    /// `client` must outlive this object.
    ManageFiles(dbkro* client, const std::string& root, EDIRECTION direction);

    /// The local path of a stored path. Throws dbkroException when it would lead outside the root.
    std::string build_file_path(const std::string& relativePath) const;

    void manage_all_files(kro::CPatient* patient);
    /// The reconstructions, the main image, the structural-anatomy image, then the pipeline.
    void manage_all_acquisition_files(kro::CAcquisition* acquisition);
    void manage_all_reconstruction_files(kro::CReconstruction* reconstruction, unsigned int laboID);
    void manage_all_image_files(kro::Image* image, unsigned int laboID);
    void manage_all_processobject_files(kro::ProcessObject* op, unsigned int laboID);
    /// Its operators' files, then its region of interest; a pipeline's own output images have no files.
    void manage_all_pipeline_files(kro::Pipeline* pipeline, unsigned int laboID);

    /// Creates the missing folders above a file. Throws the file system's error.
    static void create_dir(const std::string& filePath);

private:
    void transfer(const std::string& storedPath, const std::string& localPath, unsigned int laboID);

    dbkro* m_db;
    std::string m_root;
    EDIRECTION m_direction;
};

} // namespace dbkro
