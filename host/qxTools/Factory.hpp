#pragma once

#include <qxTools/Failed.hpp>

#include <boost/core/demangle.hpp>
#include <boost/make_shared.hpp>

#include <typeinfo>

namespace qxTools {

struct Factory {
    /// A new default object. Throws Failed when it cannot be built.
    template <class T>
    static boost::shared_ptr<T> New()
    {
        try {
            return boost::make_shared<T>();
        } catch (const std::exception& error) {
            throw Failed("Cannot build a " + boost::core::demangle(typeid(T).name()) + ": " + error.what());
        }
    }
};

} // namespace qxTools
