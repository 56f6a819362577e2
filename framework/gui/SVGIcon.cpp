/*
 * Turns named path data from an SVG sheet into paths, and paths into rendered images, with a cache
 * at each step. A request for an image looks in the image map first, then asks findPath, which
 * looks in the path cache and only then searches the XML and parses. Setting a path by hand runs
 * the other way: it updates the path cache and then calls spriteChanged, through which SVGIcon
 * drops the images made from the old path. The free functions at the end serve callers that hold a
 * sheet pointer which may be null.
 */
#include "SVGIcon.h"
#include "MorvIconData.h"

SVGSprites::SVGSprites (const juce::String& svgText)
    : document (juce::XmlDocument::parse (svgText))
{
    // A sheet without a document stays usable: lookups find nothing in it, while paths set by
    // setSpritePath still work.
    if (document == nullptr)
        juce::Logger::writeToLog ("icon sheet: the SVG text could not be read; no icons are drawn");
}

SVGSprites::~SVGSprites() = default;

const juce::XmlElement* SVGSprites::findElement (const juce::String& name) const
{
    if (document == nullptr)
        return nullptr;

    // Searches from the start each time, so with a duplicate id the first element wins.
    if (auto* group = document->getChildByName ("g"))
        for (auto* e : group->getChildIterator())
            if (e->getStringAttribute ("id") == name)
                return e;

    return nullptr;
}

const juce::Path* SVGSprites::findPath (const juce::String& name)
{
    if (auto* cached = cache[name])
        return cached;

    auto* element = findElement (name);

    if (element == nullptr)
    {
        // Noted by name, since a missing icon may be asked for on every repaint and would flood
        // the log.
        if (! reportedMissing.contains (name))
        {
            reportedMissing.add (name);
            juce::Logger::writeToLog ("icon sheet: no icon named \"" + name + "\"; nothing is drawn for it");
        }

        return nullptr;
    }

    // paths owns the object and cache only points to it. An element without path data is cached
    // too, as an empty path.
    auto* path = paths.add (new juce::Path (juce::Drawable::parseSVGPath (element->getStringAttribute ("d"))));
    cache.set (name, path);
    return path;
}

juce::Path SVGSprites::getSpritePath (const juce::String& name)
{
    if (auto* path = findPath (name))
        return *path;

    return {};
}

bool SVGSprites::hasSprite (const juce::String& name)
{
    // The cache is asked as well because icons set at run time have no element in the document.
    return cache.contains (name) || findElement (name) != nullptr;
}

juce::StringArray SVGSprites::getSpriteNames() const
{
    juce::StringArray names;

    if (document != nullptr)
        if (auto* group = document->getChildByName ("g"))
            for (auto* e : group->getChildIterator())
                if (e->hasAttribute ("id"))
                    names.add (e->getStringAttribute ("id"));

    // Icons set at run time follow the sheet's own, in the hash map's order rather than the order
    // they were added; parsed sheet icons are already in the list.
    for (juce::HashMap<juce::String, juce::Path*>::Iterator i (cache); i.next();)
        names.addIfNotAlreadyThere (i.getKey());

    return names;
}

void SVGSprites::setSpritePath (const juce::String& name, const juce::Path& path)
{
    // Overwritten in place, so pointers to the cached path stay valid and paths does not grow.
    if (auto* cached = cache[name])
        *cached = path;
    else
        cache.set (name, paths.add (new juce::Path (path)));

    spriteChanged (name);
}

void SVGSprites::spriteChanged (const juce::String&) {}

//==============================================================================
SVGIcon::SVGIcon()
    : SVGSprites (getSheetText())
{
}

SVGIcon::~SVGIcon() = default;

juce::String SVGIcon::getSheetText()
{
    return juce::String::fromUTF8 (MorvIconData::icons_svg, MorvIconData::icons_svgSize);
}

void SVGIcon::addIcon (const juce::String& name, std::unique_ptr<juce::Drawable> icon)
{
    jassert (icon != nullptr);

    // Only the outline is kept; the drawable's colours are lost and the drawable is deleted on
    // return.
    if (icon != nullptr)
        setSpritePath (name, icon->getOutlineAsPath());
}

bool SVGIcon::ImageKey::operator< (const ImageKey& other) const noexcept
{
    if (size != other.size)   return size < other.size;
    if (argb != other.argb)   return argb < other.argb;
    return name < other.name;
}

juce::Image SVGIcon::getIconImage (const juce::String& name, int size, juce::Colour colour)
{
    if (size < 1)
        return {};

    ImageKey key { name, size, colour.getARGB() };
    const auto found = images.find (key);

    if (found != images.end())
        return found->second;

    auto* path = findPath (name);

    if (path == nullptr || path->isEmpty())
        return {};

    // When 1024 images are held, the next new one empties the map and is then alone in it. Images
    // already handed out stay valid, as juce::Image shares its pixels by reference count.
    if ((int) images.size() >= maximumCachedImages)
        images.clear();

    juce::Image image (juce::Image::ARGB, size, size, true);

    {
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillPath (*path, path->getTransformToScaleToFit (0.0f, 0.0f, (float) size, (float) size,
                                                           true, juce::Justification::centred));
    }

    images.emplace (std::move (key), image);
    return image;
}

void SVGIcon::drawIcon (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> area,
                        juce::Colour colour, float opacity)
{
    const float side = juce::jmin (area.getWidth(), area.getHeight());
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // An area of 20 x 16 at a scale of 1.5 gives a side of 16 and an image of 24 x 24 pixels.
    const auto image = getIconImage (name, juce::roundToInt (side * scale), colour);

    if (! image.isValid())
        return;

    const auto target = juce::Rectangle<float> (side, side).withCentre (area.getCentre());
    const juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (opacity);

    // Copies pixel for pixel when nothing needs scaling and the corner is on whole coordinates.
    // With a side of 16, an area at x 10 that is 20 wide gives x 12 and qualifies; a width of 19
    // gives 11.5 and goes through the resampling call.
    if (scale == 1.0f && (float) image.getWidth() == side
         && target.getX() == std::floor (target.getX()) && target.getY() == std::floor (target.getY()))
        g.drawImageAt (image, (int) target.getX(), (int) target.getY());
    else
        g.drawImage (image, target);
}

void SVGIcon::spriteChanged (const juce::String& name)
{
    // The whole map is walked because keys are ordered by size first, which scatters the images of
    // one name.
    for (auto i = images.begin(); i != images.end();)
        i = i->first.name == name ? images.erase (i) : std::next (i);
}

//==============================================================================
juce::Path getSpritePath (SVGSprites* sprites, const juce::String& iconName)
{
    return sprites != nullptr ? sprites->getSpritePath (iconName) : juce::Path();
}

std::unique_ptr<juce::Drawable> createSpriteDrawable (SVGSprites* sprites, const juce::String& iconName,
                                                      float size, juce::Colour colour)
{
    if (sprites == nullptr || iconName.isEmpty())
        return nullptr;

    auto path = sprites->getSpritePath (iconName);

    if (path.isEmpty())
        return nullptr;

    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setPath (path);
    drawable->setFill (colour);
    // The transform is worked out from the drawable's present bounds, so the path must be set
    // before.
    drawable->setTransformToFit ({ 0.0f, 0.0f, size, size }, juce::RectanglePlacement::centred);
    return drawable;
}
