#pragma once

#include <JuceHeader.h>

class ModulationConnection;
class ModulationConnectionSource;
class ModulationSourceProvider;

/** The column of link rows of one object, top to bottom in the object's order. The rows are
    made again only when the object's list of links changes; changes inside a link reach its
    row through the row itself. The column sizes its height to its rows. */
class ContextModulationConnectionsListGUI : public juce::Component,
                                            public juce::ChangeListener
{
public:
    explicit ContextModulationConnectionsListGUI (ModulationConnectionSource* source);
    ~ContextModulationConnectionsListGUI() override;

    /** Rebuilds the rows when the object's links differ from those shown. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Stacks the rows from the top at full width and their own heights. */
    void resized() override;

    /** The row components, the last one shown at the top. */
    const juce::OwnedArray<juce::Component>& getRows() const noexcept  { return rows; }

    /** The links the rows were made for. */
    const juce::Array<ModulationConnection*>& getShownConnections() const noexcept  { return shownConnections; }

private:
    ModulationConnectionSource* getSource() const;

    juce::WeakReference<ModulationSourceProvider> connectionSource;
    juce::OwnedArray<juce::Component> rows;
    juce::Array<ModulationConnection*> shownConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContextModulationConnectionsListGUI)
};
