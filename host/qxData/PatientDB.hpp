#pragma once

#include <qxData/Object.hpp>

namespace data {

/// A list of patients. A copy shares them.
class PatientDB : public Object {
public:
    qxTools::ObjectRange getPatients() const { return {m_patients.begin(), m_patients.end()}; }
    std::size_t getPatientSize() const { return m_patients.size(); }
    void addPatient(boost::shared_ptr<qxTools::Object> child) { m_patients.push_back(std::move(child)); }

private:
    qxTools::ObjectList m_patients;
};

} // namespace data
