#pragma once

#include <boost/make_shared.hpp>

namespace qxTools {

class IClassFactory {
public:
    virtual ~IClassFactory() = default;
};

/// Creates objects of some class derived from Base. It refers to its key, which must outlive its use.
template <class Base, class Key>
class KeyedFactory : public IClassFactory {
public:
    explicit KeyedFactory(const Key& key) : m_key(key) {}
    explicit KeyedFactory(const Key&&) = delete;

    const Key& key() const { return m_key; }
    virtual boost::shared_ptr<Base> create() const = 0;

private:
    const Key& m_key;
};

template <class Base, class Impl, class Key>
class ClassFactory : public KeyedFactory<Base, Key> {
public:
    using KeyedFactory<Base, Key>::KeyedFactory;

    boost::shared_ptr<Base> create() const override { return boost::make_shared<Impl>(); }
};

} // namespace qxTools
