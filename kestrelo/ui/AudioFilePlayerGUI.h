#pragma once

#include <JuceHeader.h>
#include <memory>

class AudioFilePlayer;
class BevelOverlayComp;
class IconButton;
class ToolbarSlider;

/** The preview panel of the tag browser: a play button, the preview volume and tuning, and
    the waveform overview of the player's current file with the play position.

    A press on the play button stops a sounding preview or plays the file from its start.
    On the waveform a left click plays from the start, a right click from the clicked point,
    anything else (a drag, a middle click) stops; a drag from the waveform or the play button
    drags the current file out of the panel, like a result row (one from the waveform stops the
    preview as soon as it starts).

    The panel does not own the player, which outlives it. Message thread only.
*/
class AudioFilePlayerGUI : public juce::FilePreviewComponent,
                           public juce::Button::Listener,
                           private juce::Timer
{
public:
    //==============================================================================
    /** The waveform overview of the player's current file: one strip per channel, drawn from
        the peak cache into an image of the component's size, and a line at the play position
        while the preview sounds. It follows the player's change messages and redraws every
        100 ms until the peaks are complete and the preview has ended. */
    class Overview : public juce::ChangeListener,
                     private juce::Timer,
                     public juce::Component
    {
    public:
        /** Keeps the player (not owned) and listens to it. */
        explicit Overview (AudioFilePlayer* player);

        /** Stops listening to the player and drops the image. */
        ~Overview() override;

        /** The player changed its file: points the overview image at it and redraws. */
        void changeListenerCallback (juce::ChangeBroadcaster* source) override;

        void paint (juce::Graphics& g) override;
        void paintOverChildren (juce::Graphics&) override  {}
        void resized() override;

        /** Draws the peaks into a new image of the component's size (nothing without a
            source or a size). */
        void redrawImage();

        /** The drawn waveform (invalid until first drawn). */
        juce::Image getImage() const;

        /** True while the 100 ms redraw timer runs. */
        bool isRedrawing() const                           { return isTimerRunning(); }

        /** The redraw tick (the timer's callback). */
        void tick()                                        { timerCallback(); }

        /** True when the player's file cannot be read (no audio format opens it): the view
            says so instead of showing an empty strip. */
        bool showsUnreadableFile() const noexcept          { return unreadable; }

    private:
        void timerCallback() override;
        void followPlayer();

        AudioFilePlayer* player;
        bool unreadable = false;
        juce::Image image;
        juce::CriticalSection lock;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Overview)
    };

    //==============================================================================
    /** The panel on the player (not owned); starts the 100 ms button timer. */
    explicit AudioFilePlayerGUI (AudioFilePlayer* player);
    ~AudioFilePlayerGUI() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    /** Makes the file the player's current file and plays it from the start. */
    void selectedFileChanged (const juce::File& newSelectedFile) override;

    /** Not registered with the play button (it acts through mouseDown); nothing. */
    void buttonClicked (juce::Button*) override        {}

    //==============================================================================
    Overview& getOverview() noexcept                     { return *overview; }
    IconButton& getPlayButton() noexcept                 { return *playButton; }
    ToolbarSlider& getVolumeSlider() noexcept            { return *volumeSlider; }
    ToolbarSlider& getTuneSlider() noexcept              { return *tuneSlider; }

    /** The button tick (the timer's callback): the play button shows whether the player
        plays. */
    void tick()                                          { timerCallback(); }

private:
    void timerCallback() override;
    bool isFromPlayButton (const juce::MouseEvent& e) const;

    AudioFilePlayer* player;
    std::unique_ptr<Overview> overview;
    std::unique_ptr<IconButton> playButton;
    std::unique_ptr<ToolbarSlider> volumeSlider, tuneSlider;
    std::unique_ptr<BevelOverlayComp> bevel;
    bool dragStarted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioFilePlayerGUI)
};
