#pragma once

#include "XmlAbleFactory.h"
#include <functional>

/** A registry of XmlAbleFactory objects, grouped into named categories, that makes objects
    for stored elements and offers a menu of the types it can make.

    Every registered factory has an index in registration order; in the type menu its item
    id is that index + 2 (0 means dismissed, 1 nothing). Lookups for a stored element ask
    the factories from the last registered to the first, so a later factory wins over an
    earlier one that accepts the same element.

    The categories own their factories. Message thread only.

    @code
    auto& registry = *MultiFXChainElemtentManager::getInstance();
    registry.registerFactory (new StereoAmp::Factory(), "dynamics");
    std::unique_ptr<XmlAbleFactoryProduct> made (registry.createFrom (storedElement));
    @endcode
*/
class XmlAbleFactoryManager : public juce::DeletedAtShutdown
{
public:
    /** A named group of factories: one sub-menu of the type menu. */
    struct Category
    {
        juce::String name;
        juce::OwnedArray<XmlAbleFactory> factories;
    };

    XmlAbleFactoryManager();
    ~XmlAbleFactoryManager() override;

    //==============================================================================
    /** Registers a factory (owned from then on) in the named category, which is made when
        missing. A factory registered before is not added again. Answers the factory. */
    XmlAbleFactory* registerFactory (XmlAbleFactory* factory, const juce::String& categoryName);

    /** The first factory, from the last registered to the first, that can create from xml;
        nullptr when none can. */
    XmlAbleFactory* findFactoryFor (const juce::XmlElement& xml);

    /** The object made by findFactoryFor (xml) for xml, owned by the caller; nullptr
        without a factory. */
    XmlAbleFactoryProduct* createFrom (const juce::XmlElement& xml);

    /** A fresh object of the factory with the one-based id, owned by the caller; nullptr
        when there is no such factory. */
    XmlAbleFactoryProduct* createByIndex (int id);

    /** Fills menu with the factories available for context: flat (registration order) with
        one category, else one sub-menu per category, the last category first, each only when
        it holds an item. Item ids are factory index + 2. */
    void fillTypeMenu (juce::PopupMenu& menu, int context);

    /** A fresh object for a result of the type menu, owned by the caller: the factory at
        result - 2; nullptr for 0, 1 and ids of no factory. */
    XmlAbleFactoryProduct* createFromMenuResult (int result);

    /** Shows the type menu for context through the dialog service and hands the object made
        for the choice (owned by the receiver; nullptr when dismissed) to onMade. */
    void createFromTypeMenu (int context, std::function<void (XmlAbleFactoryProduct*)> onMade);

    //==============================================================================
    /** Every registered factory in registration order. */
    const juce::Array<XmlAbleFactory*>& getFactories() const noexcept   { return factories; }

    /** The categories in the order they were made. */
    const juce::OwnedArray<Category>& getCategories() const noexcept    { return categories; }

    /** Removes and deletes every factory and category. */
    void clear();

private:
    void addMenuItem (juce::PopupMenu& menu, XmlAbleFactory& factory, int id);

    juce::OwnedArray<Category> categories;
    juce::Array<XmlAbleFactory*> factories;

    JUCE_DECLARE_WEAK_REFERENCEABLE (XmlAbleFactoryManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlAbleFactoryManager)
};

//==============================================================================
/** The registry typed for objects of class T: lookups that answer a T. */
template <class T>
class XmlAbleFactoryManagerT : public XmlAbleFactoryManager
{
public:
    /** createFrom (xml) as a T, owned by the caller; nullptr (nothing kept) when the object
        made is no T. */
    T* createTypedFrom (const juce::XmlElement& xml)
    {
        return castOrDelete (createFrom (xml));
    }

    /** createByIndex (id) as a T. */
    T* createTypedByIndex (int id)
    {
        return castOrDelete (createByIndex (id));
    }

    /** Deletes made unless it is a T, which is answered. */
    static T* castOrDelete (XmlAbleFactoryProduct* made)
    {
        std::unique_ptr<XmlAbleFactoryProduct> owned (made);

        if (auto* typed = dynamic_cast<T*> (owned.get()))
        {
            owned.release();
            return typed;
        }

        return nullptr;
    }
};
