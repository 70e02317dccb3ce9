#pragma once

#include <suvo/Box.hpp>
#include <suvo/Object.hpp>
#include <suvo/OperatorWatch.hpp>
#include <suvo/PixelType.hpp>
#include <suvo/RoiObject.hpp>

#include <boost/shared_ptr.hpp>

#include <string>

namespace suvo {

class ProcessObject;

/// What operators exchange through their ports. It may outlive its generator, and then has none.
class DataObject : public Object {
public:
    DataObject() = default;
    explicit DataObject(ProcessObject* generator) : m_generator(generator) {}

    /// Updates the generator when that is invalidated.
    void update() override;
    bool isUptodate();

    void setGenerator(ProcessObject* generator);
    ProcessObject* getGenerator() const { return m_generator; }

    /// Has a body, which prints the generator.
    virtual void print() const = 0;
    virtual PixelType::Type getPointType() const = 0;
    virtual const Box& getBufferedRegion() const = 0;

    /// The region that the generator worked with.
    boost::shared_ptr<const RoiObject> roiInUse;
    /// The region that the enclosing pipeline asks for.
    boost::shared_ptr<const RoiObject> roiFromPipeline;
    /// The type name, which a port's must equal.
    std::string m_dataObjectName;
    /// Not owned. An operator may write it directly on its own outputs; elsewhere use setGenerator(),
    /// or the pointer is not cleared when the generator is destroyed.
    ProcessObject* m_generator = nullptr;

private:
    OperatorWatch m_generatorWatch{m_generator};
};

} // namespace suvo
