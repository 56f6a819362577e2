/*
 * Turns mouse gestures into calls on one shared audio player and shows that player's state back,
 * keeping no playing state of its own. Events from the play button and the waveform reach the
 * panel's mouse handlers through mouse listeners; the handlers then call play or stop, or start a
 * file drag. State returns by two routes: a change message makes the waveform view follow the
 * player's file and start its timer, while the panel's own timer copies isPlaying into the play
 * button. The view draws the peaks into a cached image first, and paint then puts that image and
 * the position line on screen.
 */
#include "AudioFilePlayerGUI.h"
#include "AudioFilePlayer.h"
#include "BevelOverlayComp.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "IconButton.h"
#include "TarrowLook.h"
#include "ToolbarSlider.h"

namespace
{
    // Both timers use this period, so the button and the position line normally trail the player
    // by up to a tenth of a second.
    constexpr int refreshIntervalMs = 100;

    // The component itself counts as well as its descendants, since an event may come from a child
    // of the button or the waveform. A null on either side gives false.
    bool isInside (const juce::Component* c, const juce::Component* ancestor)
    {
        return c != nullptr && ancestor != nullptr && (c == ancestor || ancestor->isParentOf (c));
    }

    /** True when the pointer has moved at least a pixel (rounded) since the press. */
    bool hasMoved (const juce::MouseEvent& e)
    {
        // The distance runs from the press to the current position. A move of (0.3, 0.3) is about
        // 0.42 away, rounds to 0 and is still a click; (0.6, 0.6) is about 0.85 away, rounds to 1
        // and is a drag.
        return e.getDistanceFromDragStart() >= 1;
    }
}

//==============================================================================
AudioFilePlayerGUI::Overview::Overview (AudioFilePlayer* p)
    : player (p)
{
    setComponentID ("WaveView");
    setOpaque (false);

    if (player != nullptr)
    {
        player->addChangeListener (this);

        // A panel made for a file that is already current shows it without waiting for the
        // player's next change.
        if (player->getFile() != juce::File())
            followPlayer();
    }
}

AudioFilePlayerGUI::Overview::~Overview()
{
    stopTimer();

    // The raw pointer is used here, so the player has to outlive this view.
    if (player != nullptr)
        player->removeChangeListener (this);

    const juce::ScopedLock sl (lock);
    image = {};
}

void AudioFilePlayerGUI::Overview::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (player != nullptr && source == static_cast<juce::ChangeBroadcaster*> (player))
        followPlayer();
}

// Needs a non-null player, which both callers check. Peaks that are already complete are drawn at
// once; otherwise the timer draws them as they arrive.
void AudioFilePlayerGUI::Overview::followPlayer()
{
    auto& overview = player->getOverviewImage();
    overview.setSource (player->getFile(), nullptr);

    // A file that no format reads leaves the image without a source.
    const auto file = player->getFile();
    // An empty path means that no file is chosen, which is not an error, so the flag stays false
    // and no message is painted.
    unreadable = file.getFullPathName().isNotEmpty() && overview.getSourceFile() != file;

    if (unreadable)
        repaint();

    if (overview.isComplete())
    {
        redrawImage();
        repaint();
    }

    // Started even when the peaks are complete, because a sounding preview needs ticks to move its
    // line; timerCallback stops the timer once neither reason holds.
    startTimer (refreshIntervalMs);
}

void AudioFilePlayerGUI::Overview::timerCallback()
{
    redrawImage();
    repaint();

    // Peaks may still arrive while nothing plays, and the line still moves after they are
    // complete, so both must be over. Testing after the repaint request lets the last tick remove
    // the line of an ended preview.
    if (player == nullptr || (player->getOverviewImage().isComplete() && ! player->isPlaying()))
        stopTimer();
}

void AudioFilePlayerGUI::Overview::resized()
{
    if (getWidth() > 0 && getHeight() > 0)
        redrawImage();
}

void AudioFilePlayerGUI::Overview::redrawImage()
{
    if (player == nullptr)
        return;

    auto& overview = player->getOverviewImage();
    const int numChannels = overview.getNumChannels();
    const int w = getWidth(), h = getHeight();

    // The same lock guards getImage, so a reader gets either the old image or the finished new
    // one.
    const juce::ScopedLock sl (lock);

    if (numChannels < 1 || overview.getLengthInSamples() <= 0)
    {
        image = {};     // no source: nothing of an earlier file stays on show
        return;
    }

    // A view without a size keeps its last image, as juce::Image needs at least one pixel each
    // way.
    if (w < 1 || h < 1)
        return;

    // Drawn into a separate, transparent image: copies handed out by getImage share their pixels
    // with the old one and must not change under a reader.
    juce::Image fresh (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (fresh);
        // Integer division: a height of 101 with 2 channels gives strips of 50 at 0 and 50, and
        // the last pixel row stays transparent.
        const int strip = h / numChannels;

        for (int channel = 0; channel < numChannels; ++channel)
            overview.drawChannel (g, channel * strip, w, strip, 0.0, 1.0, channel);
    }

    image = fresh;
}

juce::Image AudioFilePlayerGUI::Overview::getImage() const
{
    const juce::ScopedLock sl (lock);
    // juce::Image is a reference-counted handle, so the lock is held only for a cheap copy and the
    // caller draws without it.
    return image;
}

void AudioFilePlayerGUI::Overview::paint (juce::Graphics& g)
{
    if (player == nullptr)
        return;

    // The overview knows the length of the file it shows; the player would open the file.
    auto& overview = player->getOverviewImage();
    const auto length = overview.getSourceFile() == player->getFile() ? overview.getLengthInSamples()
                                                                       : player->getLengthInSamples();
    const auto shown = getImage();
    auto* look = TarrowLook::getInstance();

    // Tested before the length and image check, which would return without the message when the
    // file gives no image.
    if (unreadable)
    {
        look->fillRoundedBox (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(), look->darkColour, 5.0f);
        look->drawFittedText (g, player->getFile().getFileName() + " cannot be read",
                              getLocalBounds().toFloat().withSizeKeepingCentre ((float) getWidth(), (float) juce::jmin (getHeight(), look->unitSize)),
                              juce::Justification::centred, 0.0f);
        return;
    }

    // This also keeps the division for the position line away from a zero length.
    if (length <= 0 || ! shown.isValid())
        return;

    const auto bounds = getLocalBounds().toFloat();
    look->fillRoundedBox (g, 0.0f, 0.0f, bounds.getWidth(), bounds.getHeight(), look->darkColour, 5.0f);
    look->drawPanel (g, bounds, -10.0f, -1.0f, look->darkColour);
    g.drawImage (shown, bounds);

    if (player->isPlaying() && getHeight() > 0)
    {
        const auto position = player->getPosition();

        if (position >= 0)
        {
            // Doubles keep the fraction: position 44100 of 176400 samples in a view 600 wide gives
            // 0.25 * 600 = 150.
            const int x = (int) ((double) position / (double) length * (double) getWidth());
            g.setColour (look->accentColour);
            g.fillRect (x, 0, 1, getHeight());
        }
    }
}

//==============================================================================
AudioFilePlayerGUI::AudioFilePlayerGUI (AudioFilePlayer* p)
    : player (p)
{
    // Fires in debug builds only. With a null player the panel is still built, and its mouse
    // handlers, selectedFileChanged and timerCallback return early.
    jassert (player != nullptr);

    overview = std::make_unique<Overview> (player);
    playButton = std::make_unique<IconButton> ("play");
    volumeSlider = std::make_unique<ToolbarSlider> (player != nullptr ? &player->getVolume() : nullptr, juce::String());
    tuneSlider = std::make_unique<ToolbarSlider> (player != nullptr ? &player->getTuning() : nullptr, juce::String());
    bevel = std::make_unique<BevelOverlayComp>();

    addAndMakeVisible (*volumeSlider);
    addAndMakeVisible (*tuneSlider);
    addAndMakeVisible (*bevel);
    addAndMakeVisible (*overview);
    addAndMakeVisible (*playButton);

    // The panel's handlers thus get events from the waveform, the play button and the panel
    // itself, which is why they test originalComponent.
    overview->addMouseListener (this, true);
    volumeSlider->setComponentID ("Volume");
    tuneSlider->setComponentID ("Tune");
    playButton->setComponentID ("Play");
    overview->setComponentID ("WaveView");

    playButton->addMouseListener (this, true);
    startTimer (refreshIntervalMs);
}

AudioFilePlayerGUI::~AudioFilePlayerGUI()
{
    stopTimer();
    overview->removeMouseListener (this);
    playButton->removeMouseListener (this);
}

bool AudioFilePlayerGUI::isFromPlayButton (const juce::MouseEvent& e) const
{
    return isInside (e.originalComponent, playButton.get());
}

void AudioFilePlayerGUI::mouseDown (const juce::MouseEvent& e)
{
    dragStarted = false;

    if (player == nullptr || ! isFromPlayButton (e))
        return;

    // The toggle state is what timerCallback copies from the player, so a press acts on what the
    // button shows.
    if (playButton->getToggleState())
        player->stop();
    else
        player->play (0, 1.0f);
}

void AudioFilePlayerGUI::mouseDrag (const juce::MouseEvent& e)
{
    // Drag events keep coming while the pointer moves; dragStarted lets one press start a single
    // file drag.
    if (player == nullptr || dragStarted || ! e.mods.isLeftButtonDown() || ! hasMoved (e))
        return;

    if (! isFromPlayButton (e) && ! isInside (e.originalComponent, overview.get()))
        return;

    dragStarted = true;
    const auto file = player->getFile();

    // A drag on the waveform ends the preview as it begins, not at the release, which a drag
    // handed to another program never brings to the panel.
    if (! isFromPlayButton (e))
        player->stop();

    // The lambda holds file by reference, so it must run before this method returns. An empty path
    // or a file that has vanished adds nothing to the payload.
    GrandelTreeItemDragAndDropComponent::getInstance()->startDragFrom (this, e.mods, [&file] (auto& payload)
    {
        if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
            payload.addFilePath (file.getFullPathName());
    });
}

void AudioFilePlayerGUI::mouseUp (const juce::MouseEvent& e)
{
    dragStarted = false;

    // The play button has already acted on the press, so its release does nothing.
    if (player == nullptr || isFromPlayButton (e) || ! isInside (e.originalComponent, overview.get()))
        return;

    const bool moved = hasMoved (e);

    // In a mouseUp event JUCE's modifiers still include the button being released.
    if (e.mods.isRightButtonDown() && ! moved)
    {
        const int width = overview->getWidth();

        if (width <= 0)
            return;

        // Converted to the waveform's coordinates so that 0 is its left edge, whichever component
        // the event came from.
        const float x = e.getEventRelativeTo (overview.get()).position.x;
        // With x 150, width 600 and 176400 samples the start is 0.25 * 176400 = 44100. A release
        // slightly left of the edge gives a negative start, which is raised to 0.
        const auto start = (juce::int64) (x / (float) width * (float) player->getLengthInSamples());
        player->play (juce::jmax ((juce::int64) 0, start), 1.0f);
    }
    else if (e.mods.isLeftButtonDown() && ! moved)
    {
        player->play (0, 1.0f);
    }
    else
    {
        player->stop();
    }
}

void AudioFilePlayerGUI::resized()
{
    const int u = TarrowLook::getInstance()->unitSize;
    const int w = getWidth(), h = getHeight();
    const int b = w / 3;

    playButton->setBounds (0, 0, b, u);
    volumeSlider->setBounds (b, 0, b, u);
    // The last control takes the division's remainder: a width of 301 gives 100, 100 and 101.
    tuneSlider->setBounds (2 * b, 0, w - 2 * b, u);
    overview->setBounds (0, u, w, juce::jmax (0, h - u));
    bevel->setBounds (overview->getBounds());
}

void AudioFilePlayerGUI::paint (juce::Graphics& g)
{
    g.fillAll (TarrowLook::getInstance()->darkColour);
}

void AudioFilePlayerGUI::selectedFileChanged (const juce::File& newSelectedFile)
{
    if (player == nullptr)
        return;

    // The file is set first so that play starts the new one.
    player->setFile (newSelectedFile);
    player->play (0, 1.0f);
}

void AudioFilePlayerGUI::timerCallback()
{
    if (player == nullptr)
        return;

    // Sends no notification, because this only mirrors the player and must not act as a click.
    playButton->setToggleState (player->isPlaying(), juce::dontSendNotification);
    playButton->buttonStateChanged (playButton.get());
}
