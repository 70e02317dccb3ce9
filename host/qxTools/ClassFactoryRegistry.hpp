#pragma once

#include <qxTools/ClassFactory.hpp>

#include <vector>

namespace qxTools {

/// The class factories of the process, which any thread may use. None is ever removed. A key may be
/// registered again; its first factory counts.
class ClassFactoryRegistry {
public:
    static void addFactory(boost::shared_ptr<IClassFactory> factory);

    /// In the order of registration.
    static std::vector<boost::shared_ptr<IClassFactory>> getFactories();

    /// A new object, or null when no factory has that key.
    template <class Base, class Key>
    static boost::shared_ptr<Base> create(const Key& key)
    {
        for (const auto& candidate : getFactories()) {
            const auto* factory = dynamic_cast<const KeyedFactory<Base, Key>*>(candidate.get());
            if (factory && factory->key() == key)
                return factory->create();
        }
        return nullptr;
    }
};

} // namespace qxTools
