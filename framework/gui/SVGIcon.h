#pragma once

#include <JuceHeader.h>
#include <map>
#include "MorvSingleton.h"

/** A sheet of vector icons read from an SVG document.

    The icons are the children of the first "g" element under the document's root: each is an
    element whose "id" is the icon name and whose "d" is SVG path data. Nothing else of the
    element or the group is read (styles, fills and transforms are ignored); every use scales
    an icon to fit, so its place and size on the sheet do not matter.

    Each icon's path data is parsed on its first use and cached; a name the sheet lacks gives
    an empty path (nothing is cached for it, and it is reported once in the log). Use it on the
    message thread: the cache has no lock.
*/
class SVGSprites
{
public:
    /** Parses the document; a text that is not XML gives an empty sheet. */
    explicit SVGSprites (const juce::String& svgText);
    virtual ~SVGSprites();

    /** A copy of the named icon's path, unscaled, as its path data gives it; an empty path
        when the sheet has no icon of that name (case-sensitive). */
    juce::Path getSpritePath (const juce::String& name);

    /** True when the sheet holds an icon of that name. */
    bool hasSprite (const juce::String& name);

    /** The names of all icons on the sheet, in the sheet's order. */
    juce::StringArray getSpriteNames() const;

    /** How many icon paths have been parsed and cached so far. */
    int getNumCachedPaths() const noexcept            { return paths.size(); }

    /** Adds an icon or replaces one, for artwork made while the program runs. */
    void setSpritePath (const juce::String& name, const juce::Path& path);

protected:
    /** Called after setSpritePath changed an icon. */
    virtual void spriteChanged (const juce::String& name);

    /** The cached path of the named icon, parsed on first use; nullptr when the sheet lacks it. */
    const juce::Path* findPath (const juce::String& name);

private:
    const juce::XmlElement* findElement (const juce::String& name) const;

    std::unique_ptr<juce::XmlElement> document;
    juce::HashMap<juce::String, juce::Path*> cache { 101 };
    juce::OwnedArray<juce::Path> paths;
    juce::StringArray reportedMissing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SVGSprites)
};

//==============================================================================
/** The program's icon sheet, compiled into the program; one instance, created on first use
    and deleted at shut-down.

    Besides paths it hands out ready-rendered images of an icon, cached by name, pixel size and
    colour, so that drawing an icon that was drawn before costs one image blit.
*/
class SVGIcon : public juce::DeletedAtShutdown,
                public SVGSprites,
                public MorvSingleton<SVGIcon>
{
public:
    SVGIcon();
    ~SVGIcon() override;

    /** The compiled-in sheet's SVG text. */
    static juce::String getSheetText();

    /** Adds an icon or replaces one with the outline of a drawable. */
    void addIcon (const juce::String& name, std::unique_ptr<juce::Drawable> icon);

    /** The icon rendered into a square image of size x size pixels, scaled to fit with its
        proportions kept and centred, filled with the colour. The same image object is
        returned for the same name, size and colour; a null image for a name the sheet lacks
        or a size below 1. */
    juce::Image getIconImage (const juce::String& name, int size, juce::Colour colour);

    /** Draws the icon into the largest square centred in the area, from the image cache, at
        the graphics' physical resolution. Draws nothing for a name the sheet lacks. */
    void drawIcon (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> area,
                   juce::Colour colour, float opacity = 1.0f);

    /** How many rendered images the cache holds. */
    int getNumCachedImages() const noexcept           { return (int) images.size(); }

    /** Forgets all rendered images (they are made again on their next use). */
    void clearImageCache()                            { images.clear(); }

    /** The most images kept; beyond it the cache starts again empty. */
    static constexpr int maximumCachedImages = 1024;

protected:
    void spriteChanged (const juce::String& name) override;

private:
    struct ImageKey
    {
        juce::String name;
        int size;
        juce::uint32 argb;

        bool operator< (const ImageKey& other) const noexcept;
    };

    std::map<ImageKey, juce::Image> images;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SVGIcon)
};

//==============================================================================
/** A copy of the named icon's path from a sheet (an empty path without a sheet). */
juce::Path getSpritePath (SVGSprites* sprites, const juce::String& iconName);

/** A new drawable of the named icon: its path scaled to fit the square (0, 0, size, size),
    proportions kept and centred, filled with the colour. nullptr for an empty name, a name
    the sheet lacks, or no sheet. */
std::unique_ptr<juce::Drawable> createSpriteDrawable (SVGSprites* sprites, const juce::String& iconName,
                                                      float size, juce::Colour colour);
