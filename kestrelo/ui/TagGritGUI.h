#pragma once

#include <JuceHeader.h>

class TagGrit;
class TagListGUI;

/** The tag grid: one TagListGUI per column of the grid model, side by side in equal integer
    widths, as high as the "rows" value in units. It is rebuilt whole whenever the model
    remakes its columns. */
class TagGritGUI : public juce::Component,
                   public juce::ChangeListener
{
public:
    explicit TagGritGUI (TagGrit* grid);
    ~TagGritGUI() override;

    /** Makes one column component per column of the model and lays them out. */
    void rebuildColumns();

    /** The column components, in column order. */
    const juce::OwnedArray<TagListGUI>& getColumns() const noexcept  { return columns; }

    void changeListenerCallback (juce::ChangeBroadcaster*) override  { rebuildColumns(); }
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    juce::WeakReference<TagGrit> tagGrit;
    juce::OwnedArray<TagListGUI> columns;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TagGritGUI)
};
