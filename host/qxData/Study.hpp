#pragma once

#include <qxData/Object.hpp>

#include <string>

namespace data {

class Study : public Object {
public:
    const std::string& getCRefHospital() const { return m_hospital; }
    void setCRefHospital(const std::string& value) { m_hospital = value; }
    const std::string& getCRefModality() const { return m_modality; }
    void setCRefModality(const std::string& value) { m_modality = value; }
    const std::string& getCRefAcquisitionZone() const { return m_acquisitionZone; }
    void setCRefAcquisitionZone(const std::string& value) { m_acquisitionZone = value; }
    const std::string& getCRefRISId() const { return m_risId; }
    void setCRefRISId(const std::string& value) { m_risId = value; }
    const std::string& getCRefUID() const { return m_uid; }
    void setCRefUID(const std::string& value) { m_uid = value; }
    int getDbID() const { return m_dbID; }
    void setDbID(int value) { m_dbID = value; }

    qxTools::ObjectRange getAcquisitions() const { return {m_acquisitions.begin(), m_acquisitions.end()}; }
    void addAcquisition(boost::shared_ptr<qxTools::Object> child)
    {
        m_acquisitions.push_back(std::move(child));
    }

private:
    std::string m_hospital;
    std::string m_modality;
    std::string m_acquisitionZone;
    std::string m_risId;
    std::string m_uid;
    int m_dbID = -1;
    qxTools::ObjectList m_acquisitions;
};

} // namespace data
