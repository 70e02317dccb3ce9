#pragma once

namespace qxServices {

/// Tells the host that an object was modified.
class ObjectMsg {
public:
    virtual ~ObjectMsg() = default;

    /// Marks every part of the object as modified.
    void setAllModified() { m_allModified = true; }
    bool isAllModified() const { return m_allModified; }

private:
    bool m_allModified = false;
};

} // namespace qxServices
