#pragma once

#include <JuceHeader.h>
#include "ResourceManager.h"
#include "Object.h"

/** A shared object that is expensive to make, such as audio data loaded into memory or a
    peak overview. Every resource holds the pool; it lives until its owner deletes it or,
    once pooled, until a purge finds it idle.

    Deleting a resource detaches its clients (last first, each told with acceptResource
    (nullptr)) and takes it out of the pool's lists.
*/
class Resource : public juce::Timer
{
public:
    Resource();
    ~Resource() override;

    /** Does nothing; nothing starts the timer. */
    void timerCallback() override {}

    /** True when the kept flag can be set. */
    virtual bool canBeKept()                             { return false; }

    /** A new element holding the resource's data, or nullptr. */
    virtual std::unique_ptr<juce::XmlElement> createXml() { return {}; }

    /** True when a purge must leave the resource alone. */
    virtual bool isKept()                                { return false; }

    /** Sets the kept flag. */
    virtual void setKept (bool)                          {}

    /** The text shown for the resource in the pool's table. */
    virtual juce::String getResourceTypeName() = 0;

    /** Makes the resource again from its origin. */
    virtual void reload()                                {}

    /** Draws a small preview into the area. */
    virtual void drawPreview (juce::Graphics&, juce::Rectangle<int>) {}

    /** The object behind the resource's link, or nullptr. */
    virtual Object* getLinked()                          { return nullptr; }

    /** The loading progress, 0 to 1. */
    virtual double getLoadProgress()                     { return 1.0; }

    /** The clients that use this resource. */
    int getNumClients() const noexcept                   { return clients.size(); }
    ResourceClient* getClient (int index) const noexcept { return clients[index]; }

    /** The pool this resource holds. */
    ResourceManager* getManager() const noexcept         { return manager.get(); }

private:
    friend class ResourceClient;
    friend class ResourceManager;

    ResourceManager::Ptr manager;
    juce::Array<ResourceClient*> clients;

    JUCE_DECLARE_NON_COPYABLE (Resource)
};

/** Maker of resources. */
class ResourceFactory
{
public:
    /** A new resource for the caller, or nullptr. The pool takes it over unless the resource
        has entered the pool by itself. */
    virtual Resource* createResource() = 0;

    virtual ~ResourceFactory() = default;
};

/** Something that needs a resource and can make one through its factory side. It enters the
    pool's client list while it lives. */
class ResourceClient : public ResourceFactory
{
public:
    ResourceClient();
    ~ResourceClient() override;

    /** Asked whether the client takes the resource; nullptr tells it that it has none. */
    virtual bool acceptResource (Resource* resource) = 0;

    /** Asks the pool for a resource (ResourceManager::assignResource with this client). */
    void requestResource();

    /** Changes the current resource: leaves the old one's client list and enters the new
        one's. With nullptr the client is told through acceptResource (nullptr). */
    void setResource (Resource* newResource);

    /** The current resource, or nullptr. */
    Resource* getResource() const noexcept               { return resource; }

    /** The pool this client holds. */
    ResourceManager* getManager() const noexcept         { return manager.get(); }

private:
    friend class Resource;

    void resourceIsBeingDeleted (Resource*);

    ResourceManager::Ptr manager;
    Resource* resource = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ResourceClient)
};
