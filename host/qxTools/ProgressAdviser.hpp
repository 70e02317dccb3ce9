#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qxTools {

/// Base of a long operation that tells how far it is.
class ProgressAdviser {
public:
    /// Takes the fraction done, from 0 to 1, and a text.
    using ProgressHandler = std::function<void(float, const std::string&)>;

    void addHandler(ProgressHandler handler) { m_handlers.push_back(std::move(handler)); }

protected:
    void notifyProgress(float fraction, const std::string& text) const
    {
        for (const ProgressHandler& handler : m_handlers)
            handler(fraction, text);
    }

private:
    std::vector<ProgressHandler> m_handlers;
};

} // namespace qxTools
