#pragma once

#include <string>

namespace suvo {

/// A named text parameter of an operator.
class Parameter {
public:
    /// What an operator answers for a parameter that it does not have.
    static const std::string NoValueForIDName;

    Parameter() = default;
    explicit Parameter(const std::string& idName) : m_idName(idName) {}
    Parameter(const std::string& idName, const std::string& value) : m_idName(idName), m_value(value) {}
    virtual ~Parameter() = default;

    const std::string& getIDName() const { return m_idName; }
    void setIDName(const std::string& idName) { m_idName = idName; }
    bool sameIDName(const std::string& idName) const { return m_idName == idName; }

    const std::string& getValue() const { return m_value; }
    /// Invalidates nothing, unlike ProcessObject::setParameterValue().
    void setValue(const std::string& value) { m_value = value; }

    void print() const;

private:
    std::string m_idName = "ID_NONAME";
    std::string m_value = "VALUE_UNDEFINED";
};

} // namespace suvo
