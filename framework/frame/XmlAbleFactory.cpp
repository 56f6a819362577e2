/*
 * Ties made objects to their factory by a weak reference, so a product may outlive its factory and
 * then falls back to the default icon.
 */
#include "XmlAbleFactory.h"

XmlAbleFactoryProduct::~XmlAbleFactoryProduct() = default;

juce::String XmlAbleFactoryProduct::getIconName()
{
    if (auto* f = factory.get())
        return f->getIconName();

    return "star";
}

XmlAbleFactory* XmlAbleFactoryProduct::getFactory() const
{
    return factory.get();
}

void XmlAbleFactoryProduct::setFactory (XmlAbleFactory* madeBy)
{
    factory = madeBy;
}

//==============================================================================
XmlAbleFactory::~XmlAbleFactory()
{
    masterReference.clear();
}

XmlAbleFactoryProduct* XmlAbleFactory::create (const juce::XmlElement* element)
{
    auto* product = createObject();

    if (product == nullptr)
        return nullptr;

    product->setFactory (this);

    // A product made for an element keeps its name, even an empty one; a product that is no
    // NamableObject is left as it is.
    if (element == nullptr)
        if (auto* named = dynamic_cast<NamableObject*> (product))
            if (named->getName().isEmpty())
                named->setName (getFactoryName());

    return product;
}
