#pragma once

#include <qxData/Object.hpp>

#include <boost/date_time/posix_time/ptime.hpp>

#include <string>

namespace data {

/// A patient and its studies. A copy shares the studies.
class Patient : public Object {
public:
    const std::string& getCRefName() const { return m_name; }
    void setCRefName(const std::string& value) { m_name = value; }
    const std::string& getCRefFirstname() const { return m_firstname; }
    void setCRefFirstname(const std::string& value) { m_firstname = value; }
    const std::string& getCRefIDDicom() const { return m_idDicom; }
    void setCRefIDDicom(const std::string& value) { m_idDicom = value; }
    const boost::posix_time::ptime& getCRefBirthdate() const { return m_birthdate; }
    void setCRefBirthdate(const boost::posix_time::ptime& value) { m_birthdate = value; }
    bool getIsMale() const { return m_isMale; }
    void setIsMale(bool value) { m_isMale = value; }
    int getDbID() const { return m_dbID; }
    void setDbID(int value) { m_dbID = value; }

    qxTools::ObjectRange getStudies() const { return {m_studies.begin(), m_studies.end()}; }
    std::size_t getStudySize() const { return m_studies.size(); }
    void addStudy(boost::shared_ptr<qxTools::Object> child) { m_studies.push_back(std::move(child)); }

private:
    std::string m_name;
    std::string m_firstname;
    std::string m_idDicom;
    boost::posix_time::ptime m_birthdate;
    bool m_isMale = false;
    int m_dbID = -1;
    qxTools::ObjectList m_studies;
};

} // namespace data
