#pragma once

#include <JuceHeader.h>

class NodePort;
class RoutingNode;

/** The edge between two node ports, as the graph code sees it: a source (output) port and a
    target (input) port. Concrete connections carry the data (AudioConnection). */
class NodeConnection
{
public:
    virtual ~NodeConnection() = default;

    /** The output port the connection starts at. */
    virtual NodePort* getSourcePort() const = 0;

    /** The input port the connection ends at. */
    virtual NodePort* getTargetPort() const = 0;

    /** The port at the other end as seen from port: the source, or the target when the
        source is port itself. */
    NodePort* getOtherEnd (const NodePort* port) const
    {
        auto* source = getSourcePort();
        return source == port ? getTargetPort() : source;
    }

    /** Brings the connection up to date (called from AudioNode::refreshConnections). */
    virtual void refresh()                               {}

    /** Called by a port that is going away while the connection still names it. */
    virtual void forgetPort (NodePort*)                  {}
};
