#pragma once

#include "NamedObject.h"
#include "XmlAble.h"

class XmlAbleFactory;

/** An object made by an XmlAbleFactory: it remembers its factory weakly and, by default,
    takes its icon name from it. */
class XmlAbleFactoryProduct
{
public:
    virtual ~XmlAbleFactoryProduct();

    /** The factory's icon name, or "star" when the product has no (live) factory. */
    virtual juce::String getIconName();

    /** The factory that made the product, or nullptr. */
    XmlAbleFactory* getFactory() const;

    /** Remembers the factory that made the product (weakly). */
    void setFactory (XmlAbleFactory* madeBy);

private:
    juce::WeakReference<XmlAbleFactory> factory;
};

//==============================================================================
/** Makes objects of one persisted type, fresh or for an XML element. */
class XmlAbleFactory : public virtual NamedObject,
                       public virtual juce::ChangeBroadcaster
{
public:
    XmlAbleFactory() = default;
    ~XmlAbleFactory() override;

    /** True when the element's tag is the factory's type. */
    virtual bool canCreateFrom (const juce::XmlElement& element) = 0;

    /** The factory's name (its NamedObject name). */
    virtual juce::String getFactoryName()                { return getName(); }

    /** True: the factory serves every context. */
    virtual bool isAvailableFor (int context)            { juce::ignoreUnused (context); return true; }

    /** A new object of the factory's type, owned by the caller, or nullptr. */
    virtual XmlAbleFactoryProduct* createObject() = 0;

    /** createObject, then links the product to this factory; a product made without an
        element whose name is empty is named after the factory. The caller owns the result. */
    virtual XmlAbleFactoryProduct* create (const juce::XmlElement* element);

    /** "star". */
    virtual juce::String getIconName()                   { return "star"; }

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (XmlAbleFactory)
};

//==============================================================================
/** A factory of one persisted class T: it adds, after the operations of XmlAbleFactory, a
    create that answers the new object as a T.

    @code
    class MyNode::Factory : public RoutingNodeFactory   // XmlAbleFactoryT<RoutingNode>
    {
        bool canCreateFrom (const juce::XmlElement& e) override  { return e.getTagName() == "routingnode"; }
        juce::String getFactoryName() override                   { return "Mine"; }
        XmlAbleFactoryProduct* createObject() override           { return new MyNode(); }
    };
    @endcode
*/
template <class T>
class XmlAbleFactoryT : public XmlAbleFactory
{
public:
    /** create (element) as a T, owned by the caller; nullptr (and nothing made) when the
        factory makes no T. */
    virtual T* createTyped (const juce::XmlElement* element)
    {
        std::unique_ptr<XmlAbleFactoryProduct> made (create (element));

        if (auto* typed = dynamic_cast<T*> (made.get()))
        {
            made.release();
            return typed;
        }

        return nullptr;
    }
};
