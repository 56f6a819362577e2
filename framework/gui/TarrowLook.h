#pragma once

#include <JuceHeader.h>
#include "MorvSingleton.h"
#include "TarrowLookColours.h"

namespace tarrow_detail
{
    /** Makes sure juce::Desktop exists before the look-and-feel is registered for deletion at
        shut-down, so that it is deleted after the look and the look can still leave it. */
    struct DesktopBeforeLook
    {
        DesktopBeforeLook()                                { juce::Desktop::getInstance(); }
    };
}

/** The framework's one look-and-feel.

    Flat and dark: surfaces are filled with baseColour or darkColour, raised or sunken bevels
    are drawn over them as translucent gradient shading with a one-pixel gradient outline,
    text is white and the one highlight is accentColour (accentGlowColour for hover).

    Besides JUCE's painting overrides it carries the framework's sizes and colours and four
    painters of its own (drawPanel, fillRoundedBox, drawFittedText, getScaledFont) that the
    framework's and the product's components call directly. The frame editor makes it the
    default look-and-feel of the desktop; the one instance is deleted at shut-down, and leaves
    the desktop's default first.

    All members are set in the constructor and never change, so any thread may read them;
    painting happens on the message thread.
*/
class TarrowLook : private tarrow_detail::DesktopBeforeLook,
                   public juce::LookAndFeel_V3,
                   public juce::DeletedAtShutdown,
                   public MorvSingleton<TarrowLook>
{
public:
    TarrowLook();
    ~TarrowLook() override;

    //==============================================================================
    /** The unit of rows, icons, buttons and the toolbar height (24). */
    const int unitSize = TarrowLookColours::unit;
    /** The unit of the preset bar (30). */
    const int presetUnitSize = TarrowLookColours::presetUnit;
    /** The thickness of stretchable-layout resizer bars (6). */
    const int resizerBarSize = TarrowLookColours::resizerBar;

    const juce::Colour baseColour       { TarrowLookColours::base() };
    const juce::Colour brightBaseColour { TarrowLookColours::brightBase() };
    const juce::Colour darkColour       { TarrowLookColours::dark() };
    /** The veil over disabled controls. */
    const juce::Colour shadeColour      { TarrowLookColours::shade() };
    const juce::Colour blackColour      { TarrowLookColours::black() };
    const juce::Colour lightGreyColour  { TarrowLookColours::lightGrey() };
    const juce::Colour accentColour     { TarrowLookColours::accent() };
    const juce::Colour accentGlowColour { TarrowLookColours::accentGlow() };
    const juce::Colour whiteColour      { TarrowLookColours::white() };
    const juce::Colour dimWhiteColour   { TarrowLookColours::whiteAt75() };

    /** The unit of rows, icons, buttons and the toolbar height. */
    int getUnitSize() const noexcept                     { return unitSize; }

    /** The size at which menu and list icons are drawn. */
    int getIconSize() const noexcept                     { return unitSize; }

    /** The colour of switched-on elements (a ticked option's icon). */
    juce::Colour getOnColour() const noexcept            { return accentColour; }

    /** The normal colour of icons. */
    juce::Colour getIconColour() const noexcept          { return whiteColour; }

    /** The drop-down arrow of combo boxes: a triangle pointing down, corners rounded. */
    const juce::Path& getArrowPath() const noexcept      { return arrowPath; }

    //==============================================================================
    /** A bevelled rounded panel over (x, y, w, h); its interior is not filled.

        A positive depth is raised (light from above), zero or negative sunken; the shading
        reaches |depth| pixels in (at most the height), depth 0 draws the outline only.
        A negative corner means 5; juce::Colours::transparentWhite means baseColour.
    */
    void drawPanel (juce::Graphics& g, float x, float y, float w, float h,
                    float depth = 10.0f, float corner = -1.0f,
                    juce::Colour colour = juce::Colours::transparentWhite) const;

    /** drawPanel over a rectangle. */
    void drawPanel (juce::Graphics& g, juce::Rectangle<float> area,
                    float depth = 10.0f, float corner = -1.0f,
                    juce::Colour colour = juce::Colours::transparentWhite) const;

    /** Fills the rounded rectangle (x, y, w, h) with the colour; a negative corner means 5. */
    void fillRoundedBox (juce::Graphics& g, float x, float y, float w, float h,
                         juce::Colour colour, float corner = -1.0f) const;

    /** White text fitted into the area less 2 pixels on each side.

        A minimum horizontal scale other than 1 takes getScaledFont of the smaller side; a
        font height of 0 or more then sets a plain font of that height; otherwise the
        graphics' current font is used. An area taller than wide gets the text turned a
        quarter turn clockwise (reading downwards), on one line, with an ellipsis when it
        does not fit; otherwise the text is fitted on as many lines as the height holds.
    */
    void drawFittedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                         juce::Justification justification, float minimumHorizontalScale = 0.0f,
                         float fontHeight = -1.0f) const;

    /** A plain font of height min(0.8 h, 12); h = 0 (or less) means unitSize. */
    juce::Font getScaledFont (float h = 0.0f) const;

    /** The property that makes a combo box holding a path show only the file's name (its
        text stays the whole path). */
    static constexpr const char* showsFileNameProperty = "showsFileName";

    /** True when drawFittedText, with a minimum horizontal scale of 1 and this font height,
        draws the whole text into the area: nothing cut off, squeezed or ellipsised. */
    bool fitsWhole (const juce::String& text, juce::Rectangle<float> area, float fontHeight) const;

    /** A text shortened to what can be read in an area: the text itself (its lines joined,
        heading lines starting with "+" left out), else its first line, else the first
        sentence of that, each tried at the font heights in the order given. When none fits,
        the first sentence at the first height (drawn cut off). */
    struct FittedText
    {
        juce::String text;
        float fontHeight = 12.0f;
        bool fits = false;
    };

    FittedText fitText (const juce::String& text, juce::Rectangle<float> area,
                        std::initializer_list<float> fontHeights) const;

    //==============================================================================
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize (juce::ScrollBar&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&,
                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;
    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                          bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar,
                          juce::MenuBarComponent&) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** A file chooser's row: white name (dim white size and date), the sheet's folder or
        note icon, the selected row filled with the accent. */
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File&,
                             const juce::String& filename, juce::Image* icon,
                             const juce::String& fileSizeDescription, const juce::String& fileTimeDescription,
                             bool isDirectory, bool isItemSelected, int itemIndex,
                             juce::DirectoryContentsDisplayComponent&) override;
    /** The file chooser's "up" button: a white arrow on a button. */
    juce::Button* createFileBrowserGoUpButton() override;

    void fillResizableWindowBackground (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                        juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;

    int getTabButtonSpaceAroundImage() override;
    int getTabButtonOverlap (int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;

    void drawPropertyPanelSectionHeader (juce::Graphics&, const juce::String& name, bool isOpen,
                                         int width, int height) override;
    void drawPropertyComponentBackground (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
    void drawPropertyComponentLabel (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
    juce::Rectangle<int> getPropertyComponentContentPosition (juce::PropertyComponent&) override;

    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;

    void drawStretchableLayoutResizerBar (juce::Graphics&, int w, int h, bool isVerticalBar,
                                          bool isMouseOver, bool isMouseDragging) override;

private:
    /** drawPanel over (0, 0, w, h): raised (depth 10) or sunken (-10), corner 5, baseColour. */
    void drawBevel (juce::Graphics& g, int w, int h, bool sunken = false) const;

    juce::Path arrowPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarrowLook)
};
