#pragma once

#include "AudioItemComp.h"

class ModulationSource;
class IconButton;
class NamableObjectLabel;

/** The row of one modulation source: its icon button, its name, mute and solo buttons and a
    delete button. Sources are dragged from here onto parameters; hovering the row lights up
    every link of the source, a right click offers "remove" (as does the delete button: the
    source's links go with it, in one step), and the icon brings the source's context editor
    forward.

    The row holds the source weakly and does nothing once it is gone.
*/
class ModulationSourceGUI : public AudioItemComp
{
public:
    explicit ModulationSourceGUI (ModulationSource* source);
    ~ModulationSourceGUI() override;

    /** The source shown, or nullptr once it is gone. */
    ModulationSource* getSource() const;

    IconButton& getIconButton() noexcept                 { return *iconButton; }
    NamableObjectLabel& getNameLabel() noexcept          { return getLabel(); }

    //==============================================================================
    /** Light up (or dim) the source's links. */
    void handleMouseEnter (const juce::MouseEvent& event);
    void handleMouseExit (const juce::MouseEvent& event);

    /** Starts a drag of the source once the mouse has moved, unless it started on a slider. */
    void handleMouseDrag (const juce::MouseEvent& event);

    /** A right click that did not move, on the row or its name: the "remove" menu. */
    void handleMouseUp (const juce::MouseEvent& event);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

private:
    /** Hands the events of the row and of everything inside it to the row, once each. */
    struct RowMouse : juce::MouseListener
    {
        explicit RowMouse (ModulationSourceGUI& r) : row (r) {}
        void mouseEnter (const juce::MouseEvent& e) override  { row.handleMouseEnter (e); }
        void mouseExit (const juce::MouseEvent& e) override   { row.handleMouseExit (e); }
        void mouseDrag (const juce::MouseEvent& e) override   { row.handleMouseDrag (e); }
        void mouseUp (const juce::MouseEvent& e) override     { row.handleMouseUp (e); }
        ModulationSourceGUI& row;
    };

    /** The source's links leave for the trash, then the source, in one transaction. */
    void removeSource();

    std::unique_ptr<IconButton> iconButton;
    juce::WeakReference<ModulationSource> source;
    RowMouse rowMouse { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSourceGUI)
};
