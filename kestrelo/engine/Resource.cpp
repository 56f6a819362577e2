/*
 * Links clients and resources both ways: a client points to its current resource, whose list holds
 * the client. Both sides are updated here, so that either can be deleted first.
 */
#include "Resource.h"

Resource::Resource() : manager (ResourceManager::getInstance())
{
}

Resource::~Resource()
{
    // A client told here may delete other clients, which shrinks the list, so the index is checked
    // again.
    for (int i = clients.size(); --i >= 0;)
        if (i < clients.size())
            clients.getUnchecked (i)->resourceIsBeingDeleted (this);

    clients.clear();
    manager->resourceDeleted (this);
}

//==============================================================================
ResourceClient::ResourceClient() : manager (ResourceManager::getInstance())
{
    manager->clientAdded (this);
}

ResourceClient::~ResourceClient()
{
    if (auto* r = resource)
    {
        resource = nullptr;
        // The client leaves the list first, because the pool releases the resource only at a
        // client count of zero.
        r->clients.removeFirstMatchingValue (this);
        manager->resourceLeftByClient (r);
    }

    manager->clientRemoved (this);
}

void ResourceClient::requestResource()
{
    manager->assignResource (this);
}

void ResourceClient::setResource (Resource* newResource)
{
    if (newResource != resource)
    {
        if (resource != nullptr)
            resource->clients.removeFirstMatchingValue (this);

        resource = newResource;

        if (resource != nullptr)
            resource->clients.addIfNotAlreadyThere (this);
    }

    if (newResource == nullptr)
        acceptResource (nullptr);
}

void ResourceClient::resourceIsBeingDeleted (Resource* dying)
{
    if (resource == dying)
        resource = nullptr;

    acceptResource (nullptr);
}
