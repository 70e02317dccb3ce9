/*
 * Links data to the operator that makes it: without a generator data counts as up to date, so
 * update() does not follow the null pointer.
 */
#include <suvo/DataObject.hpp>

#include <suvo/ProcessObject.hpp>

#include <iostream>

namespace suvo {

void DataObject::update()
{
    if (!isUptodate())
        m_generator->update();
}

bool DataObject::isUptodate()
{
    return !m_generator || !m_generator->isInvalidated();
}

void DataObject::setGenerator(ProcessObject* generator)
{
    m_generator = generator;
    m_generatorWatch.follow();
}

void DataObject::print() const
{
    std::cout << "\n  Generator = " << m_generator << std::endl;
}

} // namespace suvo
