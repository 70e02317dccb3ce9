#pragma once

namespace suvo {

/// The process-wide switch, on at first, that lets invalidation spread and updates pull; see
/// ProcessObject. Not synchronised.
class Repercussion {
public:
    virtual ~Repercussion() = default;

    static bool isEnable() { return m_isEnable; }
    /// Returns the former value.
    static bool setEnable(bool enable);

private:
    static bool m_isEnable;
};

} // namespace suvo
