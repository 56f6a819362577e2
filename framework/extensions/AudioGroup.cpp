/*
 * Holds a node group's connections and nodes together and restores them from XML. One list owns
 * the connections, and a typed array mirrors it, rebuilt whenever the list reports a change. The
 * node array gathers the nodes of the group's own list and of both transport lists, which lets
 * stored port ids be looked up in one place. Reading clears the old connections, restores the
 * nodes, joins their ports and then rebuilds the render order.
 */
#include "AudioGroup.h"
#include "AudioConnection.h"
#include "AudioRoutingWeb.h"
#include "MorvHistory.h"

AudioGroup::AudioGroup()
{
    connectionList.addListener (this);
}

AudioGroup::~AudioGroup()
{
    // Listening ends first, so that no rebuild of the array runs while the list is being emptied.
    connectionList.removeListener (this);

    // Connections go before the nodes whose ports they join.
    connectionList.deleteAllItemsSilently();
    // The array held plain pointers to the connections just deleted.
    connections.clear();
}

void AudioGroup::collectConnections()
{
    connections.clearQuick();

    // Rebuilding from the list keeps the array in list order, which is also the order written to
    // XML.
    for (int i = 0; i < connectionList.getNumItems(); ++i)
        if (auto* c = dynamic_cast<AudioConnection*> (connectionList.getItem (i)))
            connections.add (c);
}

RoutingConnection* AudioGroup::createConnection (NodePort* source, NodePort* target, int)
{
    auto* s = dynamic_cast<AudioPort*> (source);
    auto* t = dynamic_cast<AudioPort*> (target);

    if (s == nullptr || t == nullptr || s->isInput() || ! s->canConnectTo (t))
        return nullptr;

    auto* c = new AudioConnection (s, t);
    // Both group pointers are set before the connection enters the list, because entering it
    // connects it and notifies the listener. The list owns the connection from then on, so callers
    // must not delete it.
    c->setGroup (this);
    c->setAudioGroup (this);
    c->setOwnerList (&connectionList, -1, nullptr);
    return c;
}

NodePort* AudioGroup::findPortById (const juce::Uuid& portId)
{
    for (int i = nodes.size(); --i >= 0;)
        if (auto* port = nodes.getUnchecked (i)->findPortById (portId))
            return port;

    return nullptr;
}

void AudioGroup::addNode (RoutingNode* node)
{
    if (node != nullptr)
        node->setOwnerList (this, -1, nullptr);
}

void AudioGroup::transportNodeAdded (AudioTransportNode* node, bool)
{
    // Without this entry findPortById could not find the ports of transport nodes, and their
    // stored connections would not come back.
    nodes.addIfNotAlreadyThere (node);
}

void AudioGroup::transportNodeRemoved (AudioTransportNode* node, bool)
{
    nodes.removeAllInstancesOf (node);
}

void AudioGroup::insertItem (ListItem* item, int index)
{
    RoutingNodeGroup::insertItem (item, index);

    if (auto* node = dynamic_cast<RoutingNode*> (item))
        nodes.addIfNotAlreadyThere (node);
}

void AudioGroup::removeItem (ListItem* item)
{
    RoutingNodeGroup::removeItem (item);
    nodes.removeAllInstancesOf (dynamic_cast<RoutingNode*> (item));
}

//==============================================================================
void AudioGroup::addToParentXml (juce::XmlElement& parent, int mode)
{
    // The qualified call goes straight to XmlAble, past any override in the classes between.
    XmlAble::addToParentXml (parent, mode);
}

void AudioGroup::restoreFromParentXml (const juce::XmlElement& parent, int mode, juce::UndoManager* history)
{
    XmlAble::restoreFromParentXml (parent, mode, history);
}

void AudioGroup::writeXml (juce::XmlElement& element, int mode)
{
    firstNodes.addToParentXml (element, mode);
    secondNodes.addToParentXml (element, mode);

    auto* list = element.createNewChildElement ("audioconnections");

    for (auto* c : connections)
        list->addChildElement (c->createXml().release());
}

void AudioGroup::removeAllConnections (juce::UndoManager* history)
{
    auto* morvHistory = dynamic_cast<MorvHistory*> (history);

    // Runs backwards, since each removal shortens the list.
    for (int i = connectionList.getNumItems(); --i >= 0;)
    {
        auto* c = connectionList.getItem (i);

        if (c == nullptr)
            continue;

        if (morvHistory != nullptr)
        {
            c->moveToTrash (morvHistory);
        }
        else
        {
            c->setOwnerList (nullptr, -1, nullptr);   // disconnects it

            // Deleted only once it has really left the list, which would otherwise keep a dangling
            // pointer.
            if (c->getOwnerList() == nullptr)
                delete c;
        }
    }
}

void AudioGroup::readXml (const juce::XmlElement& element, int mode, juce::UndoManager* history)
{
    // What is read replaces the connections there are: a group read again in place (a
    // restore, an undo, a preset) ends with exactly the connections of the element, and
    // none of the old ones is left on ports that go away with their nodes.
    removeAllConnections (history);

    if (restoreNodesOnly)
    {
        firstNodes.restoreNodes (element);
        secondNodes.restoreNodes (element);
    }
    else
    {
        firstNodes.restoreFromParentXml (element, mode, history);
        secondNodes.restoreFromParentXml (element, mode, history);
    }

    if (auto* list = element.getChildByName ("audioconnections"))
    {
        for (auto* child : list->getChildIterator())
        {
            auto portFor = [this, child] (const char* attribute) -> NodePort*
            {
                // Ids are accepted with or without dashes; what remains must be exactly 32 hex
                // digits. Other text yields no port.
                const auto digits = child->getStringAttribute (attribute).removeCharacters ("-");

                if (digits.length() != 32 || ! digits.containsOnly ("0123456789abcdefABCDEF"))
                    return nullptr;

                return findPortById (juce::Uuid (digits));
            };

            // An entry with an unknown port gives nullptr and is skipped, while the rest are still
            // read. The content is read after connecting, when the ports can give the grid its
            // size.
            if (auto* c = createConnection (portFor ("sourceid"), portFor ("targetid"), 0))
                c->readXml (*child);
        }
    }

    // Done once after all connections are in place; without a web there is no order to rebuild.
    if (auto* web = getRenderWeb())
        web->rebuildRenderOrder();
}
