#include "SVGIcon.h"

SVGIcon::SVGIcon() = default;
SVGIcon::~SVGIcon() = default;

void SVGIcon::addIcon (const juce::String& name, std::unique_ptr<juce::Drawable> icon)
{
    icons[name] = std::move (icon);
}

const juce::Drawable* SVGIcon::getIcon (const juce::String& name) const
{
    const auto found = icons.find (name);
    return found != icons.end() ? found->second.get() : nullptr;
}

std::unique_ptr<juce::Drawable> createSpriteDrawable (SVGIcon* sheet, const juce::String& iconName,
                                                      float size, juce::Colour colour)
{
    if (sheet == nullptr || iconName.isEmpty())
        return nullptr;

    auto* icon = sheet->getIcon (iconName);

    if (icon == nullptr)
        return nullptr;

    auto copy = icon->createCopy();
    copy->replaceColour (juce::Colours::black, colour);
    copy->setTransformToFit ({ 0.0f, 0.0f, size, size }, juce::RectanglePlacement::centred);
    return copy;
}
