#pragma once

#include <JuceHeader.h>

class Resource;
class ResourceClient;

/** The pool of shared resources: it hands an existing resource to a client that accepts it,
    has the client's factory make a new one otherwise, and deletes resources nobody uses.

    There is one pool per process. It is reference-counted: every Resource and every
    ResourceClient holds a ResourceManager::Ptr, the pool is created with the first of them
    and deleted with the last, and a later one creates a new pool.

    The pool's lists have no lock; they are used on the message thread. As a table model
    it lists the pooled resources (name, clients, kept switch, preview).
*/
class ResourceManager : public juce::ReferenceCountedObject,
                        public juce::TableListBoxModel,
                        public juce::ChangeBroadcaster
{
public:
    /** A counted reference to the pool. Taking and dropping a reference is serialised with
        the creation of the pool, so a pool that is being deleted is never handed out. */
    class Ptr
    {
    public:
        Ptr() noexcept = default;
        explicit Ptr (ResourceManager* pool) noexcept;
        Ptr (const Ptr& other) noexcept;
        Ptr& operator= (const Ptr& other) noexcept;
        ~Ptr();

        ResourceManager* get() const noexcept            { return pool; }
        ResourceManager* operator->() const noexcept     { return pool; }
        explicit operator bool() const noexcept          { return pool != nullptr; }

    private:
        ResourceManager* pool = nullptr;
    };

    ~ResourceManager() override;

    /** The pool, created on first use (also from another thread). */
    static Ptr getInstance();

    /** The pool if it exists, without creating or holding it. */
    static ResourceManager* getInstanceWithoutCreating();

    /** Gives the client a resource: each pooled resource it accepts (last to first) becomes
        its current one, so the accepted resource with the lowest index wins. When it accepts
        none, its factory makes a new resource, which is reloaded, offered to the client and
        added to the pool. */
    void assignResource (ResourceClient* client);

    /** Deletes every pooled resource that has no clients and is not kept, then every
        released resource. */
    void purgeResources();

    /** Takes over a resource into the pool (nothing when it is pooled already). */
    void addResource (Resource* resource);

    int getNumResources() const noexcept                 { return resources.size(); }
    Resource* getResource (int index) const noexcept     { return resources[index]; }
    int getNumReleased() const noexcept                  { return released.size(); }
    int getNumClients() const noexcept                   { return clients.size(); }

    //==============================================================================
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int column, int width, int height, bool selected) override;
    void cellClicked (int row, int column, const juce::MouseEvent&) override;
    void backgroundClicked (const juce::MouseEvent&) override;

    /** The table's columns. */
    enum Columns { nameColumn = 1, clientsColumn = 2, keptColumn = 3, previewColumn = 4 };

private:
    friend class Resource;
    friend class ResourceClient;

    ResourceManager() = default;

    static void retain (ResourceManager*) noexcept;
    static void release (ResourceManager*) noexcept;

    void showPurgeMenu();
    void clientAdded (ResourceClient*);
    void clientRemoved (ResourceClient*);
    void resourceLeftByClient (Resource*);
    void resourceDeleted (Resource*);

    juce::Array<ResourceClient*> clients;
    juce::OwnedArray<Resource> released;
    juce::OwnedArray<Resource> resources;

    static ResourceManager* instance;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResourceManager)
};
